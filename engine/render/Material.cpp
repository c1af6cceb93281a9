/*
 * Stores a material's values in one flat list, where an entry is identified by its property id
 * together with its kind. Setters go through Slot, which finds or appends an entry; getters go
 * through Find and fall back to a default without adding anything.
 */
#include "engine/render/Material.h"

#include "engine/core/Exceptions.h"

namespace engine {

Material::Material(Shader* shader) : m_shader(shader ? shader : Shader::Get(ShaderKind::Lit)) {
  SetName("Material");
  SetColor(ShaderProperty::BaseColor(), Color::White());
}

Ref<Material> Material::Instance(const Material& source) {
  // The constructor's white base colour is replaced along with the whole list on the next line.
  // Textures are held by reference, so both materials share them.
  Ref<Material> copy = MakeObject<Material>(source.m_shader);
  copy->m_properties = source.m_properties;
  copy->m_renderQueue = source.m_renderQueue;
  copy->SetName(source.Name() + " (Instance)");
  return copy;
}

void Material::SetShader(Shader* shader) {
  if (!shader) throw ArgumentNullException("shader");
  m_shader = shader;
}

Material::Property* Material::Find(int id, Kind kind) {
  for (auto& p : m_properties) {
    // Kind is part of the match, so a colour and a float under the same id are two separate
    // entries.
    if (p.id == id && p.kind == kind) return &p;
  }
  return nullptr;
}

const Material::Property* Material::Find(int id, Kind kind) const {
  return const_cast<Material*>(this)->Find(id, kind);
}

Material::Property& Material::Slot(int id, Kind kind) {
  if (Property* p = Find(id, kind)) return *p;
  // Appending can move the list, so a returned reference holds only until the next new entry. A
  // scale set before its texture creates an entry with a null texture.
  m_properties.push_back(Property{id, kind, {}, 0, nullptr, {1, 1}, {0, 0}});
  return m_properties.back();
}

void Material::SetColor(int id, engine::Color c) { Slot(id, Kind::Color).color = c; }
engine::Color Material::GetColor(int id) const {
  const Property* p = Find(id, Kind::Color);
  return p ? p->color : engine::Color::Black().WithAlpha(0.0f);
}
void Material::SetFloat(int id, float value) { Slot(id, Kind::Float).value = value; }
float Material::GetFloat(int id) const {
  const Property* p = Find(id, Kind::Float);
  return p ? p->value : 0.0f;
}
void Material::SetTexture(int id, Texture2D* texture) { Slot(id, Kind::Texture).texture = Ref<Texture2D>(texture); }
Texture2D* Material::GetTexture(int id) const {
  const Property* p = Find(id, Kind::Texture);
  return p ? p->texture.Get() : nullptr;
}
void Material::SetTextureScale(int id, Vector2 scale) { Slot(id, Kind::Texture).scale = scale; }
Vector2 Material::GetTextureScale(int id) const {
  const Property* p = Find(id, Kind::Texture);
  return p ? p->scale : Vector2{1, 1};
}
void Material::SetTextureOffset(int id, Vector2 offset) { Slot(id, Kind::Texture).offset = offset; }
Vector2 Material::GetTextureOffset(int id) const {
  const Property* p = Find(id, Kind::Texture);
  return p ? p->offset : Vector2{0, 0};
}
bool Material::HasProperty(int id) const {
  for (const auto& p : m_properties) {
    if (p.id == id) return true;
  }
  return false;
}

int Material::RenderQueue() const {
  // Zero or more is an explicit queue and wins over the surface type; a negative value brings back
  // the derived 2000 or 3000.
  if (m_renderQueue >= 0) return m_renderQueue;
  return IsTransparent() ? 3000 : 2000;
}

}  // namespace engine
