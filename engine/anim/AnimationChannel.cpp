/*
 * Turns the path, type and property of a clip curve into a direct way to read and write one float.
 * Resolve runs once per binding and stores either a pointer into the component or the kind of
 * setter to call; Get and Set then work without any lookup by name. Fields are found by letting
 * the component reflect itself into a FieldFinder. The stored pointer is good only while the owner
 * lives, so Get and Set test the owner first.
 */
#include "engine/anim/AnimationChannel.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Finds a reflected value field by its dotted name ("m_color", "m_settings.m_speed").
class FieldFinder final : public Reflector {
 public:
  // Keeps only a view of the name, so the string must outlive the finder.
  explicit FieldFinder(std::string_view name) : m_name(name) {}
  void OnValue(const char* name, const ValueField& field) override {
    // The first field with the full path wins; later ones are ignored.
    if (!m_found && Path(name) == m_name) {
      m_found = true;
      m_field = field;
    }
  }
  bool BeginStruct(const char* name) override {
    // Open structs form the prefix of the path: inside m_settings the field m_speed is compared as
    // "m_settings.m_speed". Each push needs the pop in EndStruct, or later names would get a wrong
    // prefix.
    m_stack.emplace_back(name);
    return true;
  }
  void EndStruct() override { m_stack.pop_back(); }
  void OnArray(const char*, const ArrayField&) override {}  // array elements are not animated

  bool Found() const noexcept { return m_found; }
  const ValueField& Field() const noexcept { return m_field; }

 private:
  std::string Path(const char* name) const {
    std::string path;
    for (const auto& s : m_stack) path += s + ".";
    return path + name;
  }
  std::string_view m_name;
  std::vector<std::string> m_stack;
  bool m_found = false;
  ValueField m_field{FieldKind::Float, nullptr};
};

// The float inside a math value for a component letter, or null.
float* MathComponent(const ValueField& field, char letter) {
  // A letter the kind does not have gives null, such as 'w' on a Vector3 or 'r' on a Vector4.
  switch (field.kind) {
    case FieldKind::Vector2: {
      auto* v = static_cast<Vector2*>(field.data);
      return letter == 'x' ? &v->x : letter == 'y' ? &v->y : nullptr;
    }
    case FieldKind::Vector3: {
      auto* v = static_cast<Vector3*>(field.data);
      return letter == 'x' ? &v->x : letter == 'y' ? &v->y : letter == 'z' ? &v->z : nullptr;
    }
    case FieldKind::Vector4: {
      auto* v = static_cast<Vector4*>(field.data);
      return letter == 'x' ? &v->x : letter == 'y' ? &v->y : letter == 'z' ? &v->z : letter == 'w' ? &v->w : nullptr;
    }
    case FieldKind::Quaternion: {
      auto* q = static_cast<Quaternion*>(field.data);
      return letter == 'x' ? &q->x : letter == 'y' ? &q->y : letter == 'z' ? &q->z : letter == 'w' ? &q->w : nullptr;
    }
    case FieldKind::Color: {
      auto* c = static_cast<Color*>(field.data);
      return letter == 'r' ? &c->r : letter == 'g' ? &c->g : letter == 'b' ? &c->b : letter == 'a' ? &c->a : nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Tries the bindings in a fixed order: active flag, enabled flag, custom property, whole field,
// part of a math field. Once the object is found, out is reset, so its content means nothing when
// the result is false.
bool AnimationChannel::Resolve(Transform& root, const std::string& path, const std::string& type,
                               const std::string& property, AnimationChannel& out, std::string& error) {
  Transform* t = path.empty() ? &root : root.Find(path);
  if (!t) {
    error = fmt::format("no object at path '{}'", path);
    return false;
  }
  out = AnimationChannel();
  out.m_property = property;
  GameObject* go = t->GetGameObject();
  if (type == "GameObject") {
    if (property != "m_IsActive") {
      error = fmt::format("a game object animates m_IsActive only, not '{}'", property);
      return false;
    }
    out.m_kind = Kind::Active;
    out.m_owner = Ref<Object>(go);
    return true;
  }
  engine::Component* component = nullptr;
  // A transform is taken directly and not by its type name, so "Transform" also binds an object
  // whose transform is a subclass such as RectTransform.
  if (type == "Transform") {
    component = t;
  } else {
    for (const auto& c : go->Components()) {
      // Destroyed components may still be listed and are skipped. The first live one of the type
      // wins, so a second of the same type cannot be bound.
      if (!c->IsDestroyed() && c->TypeName() == type) {
        component = c.Raw();
        break;
      }
    }
  }
  if (!component) {
    error = fmt::format("no {} at path '{}'", type, path);
    return false;
  }
  out.m_owner = Ref<Object>(component);
  // Tested before the fields are reflected, so enabling goes through SetEnabled and not through a
  // raw write.
  if (auto* b = dynamic_cast<Behaviour*>(component); b && property == "m_Enabled") {
    out.m_kind = Kind::Enabled;
    return true;
  }
  // A custom property takes precedence over a reflected field of the same name.
  if (AnimatedFloat custom = AnimatedProperties::Resolve(*component, property)) {
    out.m_kind = Kind::Custom;
    out.m_custom = std::move(custom);
    return true;
  }
  // A whole field ("m_intensity"), or one component of a math field ("m_color.r").
  FieldFinder whole(property);
  component->Reflect(whole);
  // Only floats and bools can be animated whole; a field of another kind falls through to the
  // component form below.
  if (whole.Found() && (whole.Field().kind == FieldKind::Float || whole.Field().kind == FieldKind::Bool)) {
    out.m_kind = whole.Field().kind == FieldKind::Float ? Kind::Float : Kind::Bool;
    out.m_data = whole.Field().data;
    return true;
  }
  const size_t dot = property.rfind('.');
  // Exactly one character must follow the last dot: "m_color.r" has its dot at 7 and size 9, so it
  // passes, while "m_settings.m_speed" does not.
  if (dot != std::string::npos && dot + 2 == property.size()) {
    FieldFinder part(std::string_view(property).substr(0, dot));
    component->Reflect(part);
    if (part.Found()) {
      if (float* f = MathComponent(part.Field(), property.back())) {
        out.m_kind = Kind::Float;
        out.m_data = f;
        // The four parts of a rotation are written one at a time, so the animator needs the
        // transform to set the complete rotation afterwards.
        if (part.Field().kind == FieldKind::Quaternion && type == "Transform") out.m_rotationOwner = t;
        return true;
      }
    }
  }
  error = fmt::format("{} has no animatable property '{}'", type, property);
  return false;
}

float AnimationChannel::Get() const {
  // A channel whose object is gone reads as 0 and ignores writes.
  if (!m_owner) return 0;
  switch (m_kind) {
    case Kind::Float: return *static_cast<float*>(m_data);
    case Kind::Bool: return *static_cast<bool*>(m_data) ? 1.0f : 0.0f;
    case Kind::Active: return static_cast<GameObject*>(m_owner.Raw())->ActiveSelf() ? 1.0f : 0.0f;
    case Kind::Enabled: return static_cast<Behaviour*>(m_owner.Raw())->Enabled() ? 1.0f : 0.0f;
    case Kind::Custom: return m_custom.get();
  }
  return 0;
}

void AnimationChannel::Set(float value) const {
  if (!m_owner) return;
  switch (m_kind) {
    case Kind::Float: *static_cast<float*>(m_data) = value; break;
    // Flags are on above 0.5, so a value of exactly 0.5 is off.
    case Kind::Bool: *static_cast<bool*>(m_data) = value > 0.5f; break;
    case Kind::Active: {
      auto* go = static_cast<GameObject*>(m_owner.Raw());
      // The setter runs only on a real change, so holding a value does not call SetActive every
      // frame.
      if (go->ActiveSelf() != (value > 0.5f)) go->SetActive(value > 0.5f);
      break;
    }
    case Kind::Enabled: {
      auto* b = static_cast<Behaviour*>(m_owner.Raw());
      if (b->Enabled() != (value > 0.5f)) b->SetEnabled(value > 0.5f);
      break;
    }
    case Kind::Custom: m_custom.set(value); break;
  }
}

bool AnimationChannel::SameTarget(const AnimationChannel& other) const noexcept {
  if (m_owner.Raw() != other.m_owner.Raw() || m_kind != other.m_kind) return false;
  // One component can have many animated fields, so the address tells them apart; custom accessors
  // have no address and are compared by name.
  if (m_kind == Kind::Float || m_kind == Kind::Bool) return m_data == other.m_data;
  if (m_kind == Kind::Custom) return m_property == other.m_property;
  return true;
}

}  // namespace engine
