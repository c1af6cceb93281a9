#pragma once
// Material: a shader with property values by id (colours, floats, textures with scale and offset).
// Renderers share materials; Renderer::GetMaterial() makes a per-renderer instance on first use, so a
// change through it shows on that renderer only. Materials are also assets (JSON, see MaterialLoader).

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Material final : public Object {
 public:
  // A material of the given shader (null: Lit) with white colour, no texture, opaque.
  explicit Material(Shader* shader = nullptr);
  // A copy of source (shader and every property); its name is source's followed by " (Instance)".
  static Ref<Material> Instance(const Material& source);
  std::string_view TypeName() const override { return "Material"; }

  Shader* GetShader() const noexcept { return m_shader; }
  void SetShader(Shader* shader);

  // "_BaseColor" (alias "_Color").
  engine::Color Color() const { return GetColor(ShaderProperty::BaseColor()); }
  void SetColor(engine::Color c) { SetColor(ShaderProperty::BaseColor(), c); }
  // "_MainTex" (alias "_BaseMap").
  Texture2D* MainTexture() const { return GetTexture(ShaderProperty::MainTex()); }
  void SetMainTexture(Texture2D* texture) { SetTexture(ShaderProperty::MainTex(), texture); }

  // Property access by id (Shader::PropertyToID) or by name; a missing colour reads as black, a
  // missing float as 0, a missing texture as null, a missing scale as (1, 1) and offset as (0, 0).
  void SetColor(int id, engine::Color c);
  engine::Color GetColor(int id) const;
  void SetColor(std::string_view name, engine::Color c) { SetColor(Shader::PropertyToID(name), c); }
  engine::Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  void SetFloat(int id, float value);
  float GetFloat(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  void SetTexture(int id, Texture2D* texture);
  Texture2D* GetTexture(int id) const;
  void SetTextureScale(int id, Vector2 scale);
  Vector2 GetTextureScale(int id) const;
  void SetTextureOffset(int id, Vector2 offset);
  Vector2 GetTextureOffset(int id) const;
  void SetTextureScale(std::string_view name, Vector2 s) { SetTextureScale(Shader::PropertyToID(name), s); }
  void SetTextureOffset(std::string_view name, Vector2 o) { SetTextureOffset(Shader::PropertyToID(name), o); }
  // True when the material holds a value of any kind for the id.
  bool HasProperty(int id) const;

  // Alpha blended ("_Surface" 1) rather than opaque.
  bool IsTransparent() const { return GetFloat(ShaderProperty::Surface()) >= 0.5f; }
  // Draw order among transparent renderers (2000 opaque geometry, 3000 transparent by default).
  int RenderQueue() const;
  void SetRenderQueue(int queue) { m_renderQueue = queue; }

 private:
  enum class Kind : uint8_t { Color, Float, Texture };
  struct Property {
    int id;
    Kind kind;
    engine::Color color;
    float value = 0;
    Ref<Texture2D> texture;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
  };
  Property* Find(int id, Kind kind);
  const Property* Find(int id, Kind kind) const;
  Property& Slot(int id, Kind kind);

  Shader* m_shader;
  int m_renderQueue = -1;  // -1: from the surface type
  std::vector<Property> m_properties;  // few per material: a flat list beats a map
};

}  // namespace engine
