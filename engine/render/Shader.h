#pragma once
// Shader: the built-in shaders materials draw with, and material property ids.
// "Lit" shades with the scene's lights, ambient light and fog; "Unlit" shows the colour and texture as is.

#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

enum class ShaderKind { Lit, Unlit, Skybox };

class Shader final : public Object {
 public:
  std::string_view TypeName() const override { return "Shader"; }
  ShaderKind Kind() const noexcept { return m_kind; }

  // The built-in shader of that name ("Lit", "Unlit", "Skybox"), or null when there is none.
  static Shader* Find(std::string_view name);
  // The built-in shader of a kind.
  static Shader* Get(ShaderKind kind);
  // A stable id for a property name; the same name always gives the same id within the process.
  static int PropertyToID(std::string_view name);
  // The name of a property id, or empty when the id was never handed out.
  static const std::string& PropertyName(int id);

 private:
  Shader(std::string name, ShaderKind kind);
  ShaderKind m_kind;
};

// Property ids the renderer reads.
namespace ShaderProperty {
int BaseColor();       // "_BaseColor" (also reachable as "_Color")
int MainTex();         // "_MainTex" (also reachable as "_BaseMap")
int EmissionColor();   // "_EmissionColor": added to the shaded colour
int Fade();            // "_Fade": multiplies the drawn alpha; 1 when a material has none
int Surface();         // "_Surface": 0 opaque, 1 transparent (alpha blended)
int SkyColor();        // "_SkyColor": top of a gradient skybox
int EquatorColor();    // "_EquatorColor"
int GroundColor();     // "_GroundColor"
}  // namespace ShaderProperty

}  // namespace engine
