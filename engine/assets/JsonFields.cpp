#include "engine/assets/JsonFields.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace engine {
namespace {

// The double whose shortest text is the float's shortest text, so 0.1f is written "0.1".
double ShortestDouble(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  const std::string text = fmt::format("{}", f);
  return std::strtod(text.c_str(), nullptr);
}

Json Vec(std::initializer_list<std::pair<const char*, float>> members) {
  Json j = Json::object();
  for (const auto& [k, v] : members) j[k] = ShortestDouble(v);
  return j;
}

std::string TypeText(const Json& j) { return j.type_name(); }

[[noreturn]] void Wrong(const std::string& pointer, std::string_view expected, const Json& got) {
  throw JsonFieldError(pointer, fmt::format("wrong field type: expected {}, found {}", expected, TypeText(got)));
}

template <class I>
I ReadInteger(const Json& v, const std::string& pointer) {
  if (!v.is_number_integer()) Wrong(pointer, "an integer", v);
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) {
      throw JsonFieldError(pointer, fmt::format("value {} out of range", u));
    }
    return static_cast<I>(u);
  }
  const auto s = v.get<int64_t>();
  if constexpr (std::is_signed_v<I>) {
    if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) || s > static_cast<int64_t>(std::numeric_limits<I>::max())) {
      throw JsonFieldError(pointer, fmt::format("value {} out of range", s));
    }
  } else {
    if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<I>::max())) {
      throw JsonFieldError(pointer, fmt::format("value {} out of range", s));
    }
  }
  return static_cast<I>(s);
}

double ReadNumber(const Json& v, const std::string& pointer) {
  if (!v.is_number()) Wrong(pointer, "a number", v);
  return v.get<double>();
}

}  // namespace

float ReadJsonFloat(const Json& v, const std::string& pointer) {
  const double d = ReadNumber(v, pointer);
  if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    throw JsonFieldError(pointer, fmt::format("value {} out of range for a float", v.dump()));
  }
  return static_cast<float>(d);
}

namespace {

// Reads the listed float members of an object; absent members keep their value.
void ReadFloats(const Json& v, const std::string& pointer, std::initializer_list<std::pair<const char*, float*>> members) {
  if (!v.is_object()) Wrong(pointer, "an object", v);
  for (const auto& [k, target] : members) {
    auto it = v.find(k);
    if (it != v.end()) *target = ReadJsonFloat(*it, JsonPointerAppend(pointer, k));
  }
  for (auto it = v.begin(); it != v.end(); ++it) {
    bool known = false;
    for (const auto& m : members) known = known || it.key() == m.first;
    if (!known) throw JsonFieldError(JsonPointerAppend(pointer, it.key()), "unknown field '" + it.key() + "'");
  }
}

}  // namespace

JsonFieldError::JsonFieldError(std::string pointer, std::string problem)
    : ArgumentException(fmt::format("{}: {}", pointer.empty() ? "/" : pointer, problem)),
      m_pointer(std::move(pointer)),
      m_problem(std::move(problem)) {}

std::string JsonPointerAppend(const std::string& pointer, std::string_view name) {
  std::string out = pointer + "/";
  for (char c : name) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string JsonPointerAppend(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

// [SECTION] Writer

JsonFieldWriter::JsonFieldWriter(Json& out, RefHook refHook, AssetHook assetHook)
    : m_refHook(std::move(refHook)), m_assetHook(std::move(assetHook)) {
  if (!out.is_object()) out = Json::object();
  m_stack.push_back(&out);
}

Json JsonFieldWriter::ValueToJson(const ValueField& field) {
  const void* d = field.data;
  switch (field.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(d);
    case FieldKind::Int8: return *static_cast<const int8_t*>(d);
    case FieldKind::UInt8: return *static_cast<const uint8_t*>(d);
    case FieldKind::Int16: return *static_cast<const int16_t*>(d);
    case FieldKind::UInt16: return *static_cast<const uint16_t*>(d);
    case FieldKind::Int32: return *static_cast<const int32_t*>(d);
    case FieldKind::UInt32: return *static_cast<const uint32_t*>(d);
    case FieldKind::Int64: return *static_cast<const int64_t*>(d);
    case FieldKind::UInt64: return *static_cast<const uint64_t*>(d);
    case FieldKind::Float: return ShortestDouble(*static_cast<const float*>(d));
    case FieldKind::Double: return *static_cast<const double*>(d);
    case FieldKind::String: return *static_cast<const std::string*>(d);
    case FieldKind::Vector2: {
      const auto& v = *static_cast<const Vector2*>(d);
      return Vec({{"x", v.x}, {"y", v.y}});
    }
    case FieldKind::Vector3: {
      const auto& v = *static_cast<const Vector3*>(d);
      return Vec({{"x", v.x}, {"y", v.y}, {"z", v.z}});
    }
    case FieldKind::Vector4: {
      const auto& v = *static_cast<const Vector4*>(d);
      return Vec({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
    }
    case FieldKind::Quaternion: {
      const auto& v = *static_cast<const Quaternion*>(d);
      return Vec({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
    }
    case FieldKind::Color: {
      const auto& v = *static_cast<const Color*>(d);
      return Vec({{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
    }
    case FieldKind::Color32: {
      const auto& v = *static_cast<const Color32*>(d);
      Json j = Json::object();
      j["r"] = v.r;
      j["g"] = v.g;
      j["b"] = v.b;
      j["a"] = v.a;
      return j;
    }
    case FieldKind::Rect: {
      const auto& v = *static_cast<const Rect*>(d);
      return Vec({{"x", v.x}, {"y", v.y}, {"width", v.width}, {"height", v.height}});
    }
    case FieldKind::Bounds: {
      const auto& v = *static_cast<const Bounds*>(d);
      Json j = Json::object();
      j["m_Center"] = Vec({{"x", v.center.x}, {"y", v.center.y}, {"z", v.center.z}});
      j["m_Extent"] = Vec({{"x", v.extents.x}, {"y", v.extents.y}, {"z", v.extents.z}});
      return j;
    }
  }
  return nullptr;
}

Json& JsonFieldWriter::Put(const char* name, Json value) {
  Json& top = *m_stack.back();
  if (top.is_array()) {
    top.push_back(std::move(value));
    return top.back();
  }
  top[name] = std::move(value);
  return top[name];
}

void JsonFieldWriter::OnValue(const char* name, const ValueField& field) { Put(name, ValueToJson(field)); }

void JsonFieldWriter::OnEnum(const char* name, const EnumField& field) { Put(name, field.Get()); }

void JsonFieldWriter::OnRef(const char* name, const RefField& field) {
  Put(name, m_refHook ? m_refHook(field) : Json(nullptr));
}

void JsonFieldWriter::OnAsset(const char* name, const AssetField& field) {
  Put(name, m_assetHook ? m_assetHook(field) : Json(*field.key));
}

bool JsonFieldWriter::BeginStruct(const char* name) {
  m_stack.push_back(&Put(name, Json::object()));
  return true;
}

void JsonFieldWriter::EndStruct() { m_stack.pop_back(); }

void JsonFieldWriter::OnArray(const char* name, const ArrayField& field) {
  m_stack.push_back(&Put(name, Json::array()));
  Reflector::OnArray(name, field);
  m_stack.pop_back();
}

void JsonFieldWriter::OnShared(const char* name, const SharedField& field) {
  if (field.IsNull()) {
    field.reflectDefault(name, *this);
  } else {
    field.Reflect(name, *this);
  }
}

// [SECTION] Reader

JsonFieldReader::JsonFieldReader(const Json& object, std::string pointer, Options options)
    : m_options(std::move(options)) {
  if (!object.is_object()) Wrong(pointer, "an object", object);
  m_stack.push_back(Frame{&object, std::move(pointer), {}});
}

const Json* JsonFieldReader::Lookup(const char* name, std::string& pointer) {
  if (name[0] == '\0') {
    const Json* element = m_element;
    pointer = m_elementPointer;
    m_element = nullptr;
    return element;
  }
  Frame& f = m_stack.back();
  f.seen.emplace_back(name);
  auto it = f.node->find(name);
  if (it == f.node->end()) return nullptr;
  pointer = JsonPointerAppend(f.pointer, name);
  return &*it;
}

void JsonFieldReader::JsonToValue(const Json& v, const ValueField& field, const std::string& pointer) {
  void* d = field.data;
  switch (field.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) Wrong(pointer, "a boolean", v);
      *static_cast<bool*>(d) = v.get<bool>();
      return;
    case FieldKind::Int8: *static_cast<int8_t*>(d) = ReadInteger<int8_t>(v, pointer); return;
    case FieldKind::UInt8: *static_cast<uint8_t*>(d) = ReadInteger<uint8_t>(v, pointer); return;
    case FieldKind::Int16: *static_cast<int16_t*>(d) = ReadInteger<int16_t>(v, pointer); return;
    case FieldKind::UInt16: *static_cast<uint16_t*>(d) = ReadInteger<uint16_t>(v, pointer); return;
    case FieldKind::Int32: *static_cast<int32_t*>(d) = ReadInteger<int32_t>(v, pointer); return;
    case FieldKind::UInt32: *static_cast<uint32_t*>(d) = ReadInteger<uint32_t>(v, pointer); return;
    case FieldKind::Int64: *static_cast<int64_t*>(d) = ReadInteger<int64_t>(v, pointer); return;
    case FieldKind::UInt64: *static_cast<uint64_t*>(d) = ReadInteger<uint64_t>(v, pointer); return;
    case FieldKind::Float: *static_cast<float*>(d) = ReadJsonFloat(v, pointer); return;
    case FieldKind::Double: *static_cast<double*>(d) = ReadNumber(v, pointer); return;
    case FieldKind::String:
      if (!v.is_string()) Wrong(pointer, "a string", v);
      *static_cast<std::string*>(d) = v.get<std::string>();
      return;
    case FieldKind::Vector2: {
      auto& t = *static_cast<Vector2*>(d);
      ReadFloats(v, pointer, {{"x", &t.x}, {"y", &t.y}});
      return;
    }
    case FieldKind::Vector3: {
      auto& t = *static_cast<Vector3*>(d);
      ReadFloats(v, pointer, {{"x", &t.x}, {"y", &t.y}, {"z", &t.z}});
      return;
    }
    case FieldKind::Vector4: {
      auto& t = *static_cast<Vector4*>(d);
      ReadFloats(v, pointer, {{"x", &t.x}, {"y", &t.y}, {"z", &t.z}, {"w", &t.w}});
      return;
    }
    case FieldKind::Quaternion: {
      auto& t = *static_cast<Quaternion*>(d);
      ReadFloats(v, pointer, {{"x", &t.x}, {"y", &t.y}, {"z", &t.z}, {"w", &t.w}});
      return;
    }
    case FieldKind::Color: {
      auto& t = *static_cast<Color*>(d);
      ReadFloats(v, pointer, {{"r", &t.r}, {"g", &t.g}, {"b", &t.b}, {"a", &t.a}});
      return;
    }
    case FieldKind::Color32: {
      auto& t = *static_cast<Color32*>(d);
      if (!v.is_object()) Wrong(pointer, "an object", v);
      for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string p = JsonPointerAppend(pointer, it.key());
        const std::string& k = it.key();
        uint8_t* target = k == "r" ? &t.r : k == "g" ? &t.g : k == "b" ? &t.b : k == "a" ? &t.a : nullptr;
        if (!target) throw JsonFieldError(p, "unknown field '" + k + "'");
        *target = ReadInteger<uint8_t>(*it, p);
      }
      return;
    }
    case FieldKind::Rect: {
      auto& t = *static_cast<Rect*>(d);
      ReadFloats(v, pointer, {{"x", &t.x}, {"y", &t.y}, {"width", &t.width}, {"height", &t.height}});
      return;
    }
    case FieldKind::Bounds: {
      auto& t = *static_cast<Bounds*>(d);
      if (!v.is_object()) Wrong(pointer, "an object", v);
      for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string p = JsonPointerAppend(pointer, it.key());
        Vector3* target = it.key() == "m_Center" ? &t.center : it.key() == "m_Extent" ? &t.extents : nullptr;
        if (!target) throw JsonFieldError(p, "unknown field '" + it.key() + "'");
        ReadFloats(*it, p, {{"x", &target->x}, {"y", &target->y}, {"z", &target->z}});
      }
      return;
    }
  }
}

void JsonFieldReader::OnValue(const char* name, const ValueField& field) {
  std::string pointer;
  if (const Json* v = Lookup(name, pointer)) JsonToValue(*v, field, pointer);
}

void JsonFieldReader::OnEnum(const char* name, const EnumField& field) {
  std::string pointer;
  const Json* v = Lookup(name, pointer);
  if (!v) return;
  if (!v->is_number_integer()) Wrong(pointer, "an integer (enum value)", *v);
  field.Set(v->is_number_unsigned() ? static_cast<int64_t>(v->get<uint64_t>()) : v->get<int64_t>());
}

void JsonFieldReader::OnRef(const char* name, const RefField& field) {
  std::string pointer;
  const Json* v = Lookup(name, pointer);
  if (v && m_options.refHook) m_options.refHook(*v, field, pointer);
}

void JsonFieldReader::OnAsset(const char* name, const AssetField& field) {
  std::string pointer;
  const Json* v = Lookup(name, pointer);
  if (!v) return;
  if (m_options.assetHook) {
    m_options.assetHook(*v, field, pointer);
    return;
  }
  if (v->is_null()) {
    field.key->clear();
  } else if (v->is_string()) {
    *field.key = v->get<std::string>();
  } else {
    Wrong(pointer, "an asset key (string)", *v);
  }
  field.asset.Set(nullptr);
}

bool JsonFieldReader::BeginStruct(const char* name) {
  std::string pointer;
  const Json* v = Lookup(name, pointer);
  if (!v) return false;
  if (!v->is_object()) Wrong(pointer, "an object", *v);
  m_stack.push_back(Frame{v, pointer, {}});
  return true;
}

void JsonFieldReader::EndStruct() {
  CheckUnknown(m_stack.back());
  m_stack.pop_back();
}

void JsonFieldReader::OnArray(const char* name, const ArrayField& field) {
  std::string pointer;
  const Json* v = Lookup(name, pointer);
  if (!v) return;
  if (!v->is_array()) Wrong(pointer, "an array", *v);
  if (!field.Resize(v->size())) {
    throw JsonFieldError(pointer, fmt::format("wrong field type: expected an array of {} elements, found {}",
                                              field.Size(), v->size()));
  }
  for (size_t i = 0; i < v->size(); ++i) {
    m_element = &(*v)[i];
    m_elementPointer = JsonPointerAppend(pointer, i);
    field.Element(i, *this);
  }
  m_element = nullptr;
}

void JsonFieldReader::OnShared(const char* name, const SharedField& field) {
  // Peek without consuming: the pointee's own field visit looks the member up.
  const bool present = name[0] == '\0' ? m_element != nullptr : m_stack.back().node->contains(name);
  if (!present) {
    if (name[0] != '\0') m_stack.back().seen.emplace_back(name);
    return;
  }
  field.Renew();
  field.Reflect(name, *this);
}

void JsonFieldReader::CheckUnknown(const Frame& frame) const {
  if (!m_options.rejectUnknownMembers) return;
  for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
    bool known = false;
    for (const auto& s : frame.seen) known = known || s == it.key();
    if (!known) throw JsonFieldError(JsonPointerAppend(frame.pointer, it.key()), "unknown field '" + it.key() + "'");
  }
}

void JsonFieldReader::Finish() { CheckUnknown(m_stack.front()); }

}  // namespace engine
