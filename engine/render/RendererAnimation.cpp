// A renderer's material properties as animated channels: "material._Color.r" (a colour channel,
// .r .g .b .a) or "material._Smoothness" (a float). Writes go to the renderer's own material instance.

#include "engine/render/RendererAnimation.h"

#include <string>

#include "engine/core/AnimatedProperties.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

constexpr std::string_view MaterialPrefix = "material.";

float& Channel(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }

// Turns a property path into a getter and setter pair; on false, out is left untouched.
bool ResolveMaterialProperty(Component& component, std::string_view property, AnimatedFloat& out) {
  if (!property.starts_with(MaterialPrefix)) return false;
  std::string_view name = property.substr(MaterialPrefix.size());
  int channel = -1;
  // For "material._Color.r", name is "_Color.r": the dot sits second from the end, so channel
  // becomes 0 and name "_Color". Any other letter after such a dot rejects the path.
  if (name.size() > 2 && name[name.size() - 2] == '.') {
    switch (name.back()) {
      case 'r': channel = 0; break;
      case 'g': channel = 1; break;
      case 'b': channel = 2; break;
      case 'a': channel = 3; break;
      default: return false;
    }
    name.remove_suffix(2);
  }
  if (name.empty()) return false;
  Ref<Renderer> renderer(static_cast<Renderer*>(&component));
  const int id = Shader::PropertyToID(name);
  if (channel < 0) {
    // GetMaterial is called on each access, not once here, so the animation follows a material
    // replaced later. Even a read can therefore create the instance.
    out.get = [renderer, id] { return renderer ? renderer->GetMaterial()->GetFloat(id) : 0.0f; };
    out.set = [renderer, id](float v) {
      if (renderer) renderer->GetMaterial()->SetFloat(id, v);
    };
  } else {
    out.get = [renderer, id, channel] {
      if (!renderer) return 0.0f;
      Color c = renderer->GetMaterial()->GetColor(id);
      return Channel(c, channel);
    };
    // SetColor takes a whole colour, so the current one is read first and one channel changed; the
    // other three keep their values.
    out.set = [renderer, id, channel](float v) {
      if (!renderer) return;
      Material* m = renderer->GetMaterial();
      Color c = m->GetColor(id);
      Channel(c, channel) = v;
      m->SetColor(id, c);
    };
  }
  return true;
}

}  // namespace

// Registering for Renderer is what the static_cast in ResolveMaterialProperty relies on.
void RegisterRendererAnimation() { AnimatedProperties::Register<Renderer>(&ResolveMaterialProperty); }

}  // namespace engine
