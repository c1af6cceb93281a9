#pragma once
// The JSON form of reflected fields, shared by scene and prefab files, data assets and JsonUtility.
// One JSON object per struct with one member per field in declaration order (ordered_json keeps
// it); arrays and vectors are JSON arrays; enums are their integer values; math types are objects:
// Vector2 {x,y}, Vector3 {x,y,z}, Vector4 and Quaternion {x,y,z,w}, Color and Color32 {r,g,b,a},
// Rect {x,y,width,height}, Bounds {m_Center,m_Extent}. A shared_ptr is written as its pointee (a
// null one as a default value) and read into a new object when its member is present. Floats are written in their shortest
// round-trip form ("0.1", "1920.0"). References and asset keys are written and read by hooks,
// since their form depends on the file (local ids in scenes, instance ids in plain JSON).
//
// Reading leaves every field that the JSON does not mention unchanged. A member of the wrong type
// or out of range fails with JsonFieldError naming its JSON pointer; unknown members fail too when
// the reader is strict (scene, prefab and asset files) and are ignored otherwise (JsonUtility).

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"

namespace engine {

using Json = nlohmann::ordered_json;

// A field that cannot be read: where (a JSON pointer such as "/objects/2/fields/m_speed") and why.
class JsonFieldError : public ArgumentException {
 public:
  JsonFieldError(std::string pointer, std::string problem);
  const std::string& Pointer() const noexcept { return m_pointer; }
  const std::string& Problem() const noexcept { return m_problem; }

 private:
  std::string m_pointer;
  std::string m_problem;
};

// The JSON pointer of member `name` below `pointer` ("~" and "/" escaped).
std::string JsonPointerAppend(const std::string& pointer, std::string_view name);
std::string JsonPointerAppend(const std::string& pointer, size_t index);

// A JSON number as a float; JsonFieldError at pointer when it is not a number or is beyond a float's
// range (it would read as infinity).
float ReadJsonFloat(const Json& v, const std::string& pointer);

// Writes the fields it visits into a JSON object (Purpose Save: OnBeforeSerialize runs).
class JsonFieldWriter final : public Reflector {
 public:
  using RefHook = std::function<Json(const RefField& field)>;
  using AssetHook = std::function<Json(const AssetField& field)>;
  // out becomes an object holding the fields; refs and assets are written by the hooks.
  JsonFieldWriter(Json& out, RefHook refHook, AssetHook assetHook);

  ReflectPurpose Purpose() const override { return ReflectPurpose::Save; }
  void OnValue(const char* name, const ValueField& field) override;
  void OnEnum(const char* name, const EnumField& field) override;
  void OnRef(const char* name, const RefField& field) override;
  void OnAsset(const char* name, const AssetField& field) override;
  bool BeginStruct(const char* name) override;
  void EndStruct() override;
  void OnArray(const char* name, const ArrayField& field) override;
  void OnShared(const char* name, const SharedField& field) override;

  // The JSON of one plain value field.
  static Json ValueToJson(const ValueField& field);

 private:
  Json& Put(const char* name, Json value);
  std::vector<Json*> m_stack;  // object or array being filled
  RefHook m_refHook;
  AssetHook m_assetHook;
};

// Reads the fields it visits from a JSON object (Purpose Load: OnAfterDeserialize runs).
class JsonFieldReader final : public Reflector {
 public:
  using RefHook = std::function<void(const Json& value, const RefField& field, const std::string& pointer)>;
  using AssetHook = std::function<void(const Json& value, const AssetField& field, const std::string& pointer)>;
  struct Options {
    bool rejectUnknownMembers = false;
    RefHook refHook;      // null: reference members are ignored
    AssetHook assetHook;  // null: the key is read from a string
  };
  // object must be a JSON object; pointer is its position, for error texts.
  JsonFieldReader(const Json& object, std::string pointer, Options options);

  ReflectPurpose Purpose() const override { return ReflectPurpose::Load; }
  void OnValue(const char* name, const ValueField& field) override;
  void OnEnum(const char* name, const EnumField& field) override;
  void OnRef(const char* name, const RefField& field) override;
  void OnAsset(const char* name, const AssetField& field) override;
  bool BeginStruct(const char* name) override;
  void EndStruct() override;
  void OnArray(const char* name, const ArrayField& field) override;
  void OnShared(const char* name, const SharedField& field) override;

  // After the root's Reflect: fails on members no field claimed (strict readers only).
  void Finish();

  // Sets a plain value field from JSON; throws JsonFieldError at pointer on a wrong type or range.
  static void JsonToValue(const Json& value, const ValueField& field, const std::string& pointer);

 private:
  struct Frame {
    const Json* node;
    std::string pointer;
    std::vector<std::string> seen;
  };
  // The member for a field (the current array element for ""), or null when absent.
  const Json* Lookup(const char* name, std::string& pointer);
  void CheckUnknown(const Frame& frame) const;

  std::vector<Frame> m_stack;
  const Json* m_element = nullptr;
  std::string m_elementPointer;
  Options m_options;
};

}  // namespace engine
