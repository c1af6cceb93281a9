#pragma once
// Reflection: every serialisable class lists its fields in declaration order with
//   void Reflect(engine::Reflector& r) { r.Field("m_force", m_force); ... }
// One mechanism serves scene loading, cloning, the JSON form of plain data, clearing references
// on destruction, and the developer console's inspector: each of those is a Reflector subclass
// that overrides the hooks it needs. Field kinds: bool, integers, float, double, string, enums,
// math types, Ref<T> to engine objects, AssetRef<T> (assets by key), arrays and vectors, nested
// structs with a Reflect, and std::shared_ptr<T> of any of those (a loaded value is a new T, so a
// list or record that callers hold keeps its identity until the holder is replaced). A reflector that writes or reads data says so through Purpose(),
// and the serialisation callbacks of nested structs run around it (ISerializationCallbackReceiver.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/ISerializationCallbackReceiver.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

class Object;

// The kind of a plain value field.
enum class FieldKind : uint8_t {
  Bool,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Float,
  Double,
  String,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Color32,
  Rect,
  Bounds,
};

// A plain value field: its kind and where it lives.
struct ValueField {
  FieldKind kind;
  void* data;
};

// An enum field, read and written through its underlying integer.
struct EnumField {
  const std::type_info* type;
  void* data;
  size_t size;
  bool isSigned;
  int64_t Get() const;
  void Set(int64_t value) const;
};

// A Ref<T> field, type-erased.
struct RefField {
  const std::type_info* type;  // typeid(T)
  void* ref;                   // the Ref<T>
  Object* (*get)(void* ref);   // the referenced object even when destroyed (may be null)
  bool (*set)(void* ref, Object* value);  // false when value is not a T (nothing changed)
  Object* Get() const { return get(ref); }
  bool Set(Object* value) const { return set(ref, value); }
};

// An AssetRef<T> field, type-erased: its key and its resolved asset.
struct AssetField {
  const std::type_info* type;  // typeid(T)
  std::string* key;
  RefField asset;  // the AssetRef's resolved Ref<T>
};

class Reflector;

// A std::shared_ptr<T> field, type-erased.
struct SharedField {
  void* ptr;  // the std::shared_ptr<T>
  bool (*isNull)(void* ptr);
  void (*renew)(void* ptr);  // points it at a new default T
  void (*reflect)(void* ptr, const char* name, Reflector& r);  // r.Field(name, *pointee)
  void (*reflectDefault)(const char* name, Reflector& r);      // r.Field(name, a temporary default T)
  bool IsNull() const { return isNull(ptr); }
  void Renew() const { renew(ptr); }
  void Reflect(const char* name, Reflector& r) const { reflect(ptr, name, r); }
};

// A std::vector or std::array field, type-erased.
struct ArrayField {
  void* data;
  size_t (*size)(void* data);
  bool (*resize)(void* data, size_t count);  // false for fixed-size arrays of another size
  void (*element)(void* data, size_t index, Reflector& r);  // reflects element `index` as field ""
  size_t Size() const { return size(data); }
  bool Resize(size_t count) const { return resize(data, count); }
  void Element(size_t index, Reflector& r) const { element(data, index, r); }
};

// What a reflector does with the fields: serialisation callbacks run only for Save and Load.
enum class ReflectPurpose : uint8_t {
  Visit,  // inspection, clearing references
  Save,   // fields are read out to be written (OnBeforeSerialize runs first)
  Load,   // fields are written from data (OnAfterDeserialize runs after)
};

class Reflector {
 public:
  virtual ~Reflector() = default;

  // Visit unless overridden.
  virtual ReflectPurpose Purpose() const { return ReflectPurpose::Visit; }

  // Visits one field. Names are the serialised names ("m_force").
  template <class T>
  void Field(const char* name, T& value);

  // Hooks, one per field kind; the defaults do nothing (structs and arrays recurse).
  virtual void OnValue(const char* name, const ValueField& field) { (void)name, (void)field; }
  virtual void OnEnum(const char* name, const EnumField& field) { (void)name, (void)field; }
  virtual void OnRef(const char* name, const RefField& field) { (void)name, (void)field; }
  virtual void OnAsset(const char* name, const AssetField& field) { (void)name, (void)field; }
  // Returns whether to visit the struct's fields; EndStruct follows only when it returned true.
  virtual bool BeginStruct(const char* name) { (void)name; return true; }
  virtual void EndStruct() {}
  // The default visits every element in order.
  virtual void OnArray(const char* name, const ArrayField& field);
  // The default visits the pointee as field `name` (nothing when null). Readers renew it first.
  virtual void OnShared(const char* name, const SharedField& field);
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Element = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {
  using Element = T;
};

template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
  using Element = T;
};

template <class T>
concept Reflectable = requires(T& t, Reflector& r) { t.Reflect(r); };

template <class T>
concept HasSerializationCallbacks = requires(T& t) {
  t.OnBeforeSerialize();
  t.OnAfterDeserialize();
};

template <class T>
RefField MakeRefField(Ref<T>& value) {
  using R = Ref<T>;
  return RefField{&typeid(T), &value,
                  [](void* r) -> Object* { return static_cast<Object*>(static_cast<R*>(r)->Raw()); },
                  [](void* r, Object* o) -> bool {
                    if (o == nullptr) {
                      *static_cast<R*>(r) = nullptr;
                      return true;
                    }
                    T* typed = dynamic_cast<T*>(o);
                    if (!typed) return false;
                    *static_cast<R*>(r) = Ref<T>(typed);
                    return true;
                  }};
}

// The AssetRef's key and resolved Ref, for the type-erased field.
template <class T>
struct AssetRefAccess {
  static std::string& Key(AssetRef<T>& a) { return a.m_key; }
  static Ref<T>& Resolved(AssetRef<T>& a) { return a.m_asset; }
};

template <class T>
constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
  else if constexpr (std::is_same_v<T, int8_t>) return FieldKind::Int8;
  else if constexpr (std::is_same_v<T, uint8_t>) return FieldKind::UInt8;
  else if constexpr (std::is_same_v<T, int16_t>) return FieldKind::Int16;
  else if constexpr (std::is_same_v<T, uint16_t>) return FieldKind::UInt16;
  else if constexpr (std::is_same_v<T, int32_t>) return FieldKind::Int32;
  else if constexpr (std::is_same_v<T, uint32_t>) return FieldKind::UInt32;
  else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, long long>) return FieldKind::Int64;
  else if constexpr (std::is_same_v<T, uint64_t> || std::is_same_v<T, unsigned long long>) return FieldKind::UInt64;
  else if constexpr (std::is_same_v<T, float>) return FieldKind::Float;
  else if constexpr (std::is_same_v<T, double>) return FieldKind::Double;
  else if constexpr (std::is_same_v<T, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<T, Vector2>) return FieldKind::Vector2;
  else if constexpr (std::is_same_v<T, Vector3>) return FieldKind::Vector3;
  else if constexpr (std::is_same_v<T, Vector4>) return FieldKind::Vector4;
  else if constexpr (std::is_same_v<T, Quaternion>) return FieldKind::Quaternion;
  else if constexpr (std::is_same_v<T, Color>) return FieldKind::Color;
  else if constexpr (std::is_same_v<T, Color32>) return FieldKind::Color32;
  else if constexpr (std::is_same_v<T, Rect>) return FieldKind::Rect;
  else if constexpr (std::is_same_v<T, Bounds>) return FieldKind::Bounds;
  else static_assert(sizeof(T) == 0, "unsupported reflected field type");
}

template <class T>
constexpr bool IsValueKind = std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                             std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                             std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> ||
                             std::is_same_v<T, Color> || std::is_same_v<T, Color32> ||
                             std::is_same_v<T, Rect> || std::is_same_v<T, Bounds>;

}  // namespace detail

template <class T>
void Reflector::Field(const char* name, T& value) {
  if constexpr (detail::IsValueKind<T>) {
    OnValue(name, ValueField{detail::KindOf<T>(), &value});
  } else if constexpr (std::is_enum_v<T>) {
    OnEnum(name, EnumField{&typeid(T), &value, sizeof(T), std::is_signed_v<std::underlying_type_t<T>>});
  } else if constexpr (detail::IsRef<T>::value) {
    OnRef(name, detail::MakeRefField(value));
  } else if constexpr (detail::IsAssetRef<T>::value) {
    using E = typename detail::IsAssetRef<T>::Element;
    OnAsset(name, AssetField{&typeid(E), &detail::AssetRefAccess<E>::Key(value),
                             detail::MakeRefField(detail::AssetRefAccess<E>::Resolved(value))});
  } else if constexpr (detail::IsVector<T>::value) {
    OnArray(name, ArrayField{
                      &value, [](void* d) { return static_cast<T*>(d)->size(); },
                      [](void* d, size_t n) {
                        static_cast<T*>(d)->resize(n);
                        return true;
                      },
                      [](void* d, size_t i, Reflector& r) { r.Field("", (*static_cast<T*>(d))[i]); }});
  } else if constexpr (detail::IsSharedPtr<T>::value) {
    using E = typename detail::IsSharedPtr<T>::Element;
    OnShared(name, SharedField{&value, [](void* p) { return !*static_cast<T*>(p); },
                               [](void* p) { *static_cast<T*>(p) = std::make_shared<E>(); },
                               [](void* p, const char* n, Reflector& r) { r.Field(n, **static_cast<T*>(p)); },
                               [](const char* n, Reflector& r) {
                                 E temporary{};
                                 r.Field(n, temporary);
                               }});
  } else if constexpr (detail::IsStdArray<T>::value) {
    OnArray(name, ArrayField{&value, [](void* d) { return static_cast<T*>(d)->size(); },
                             [](void* d, size_t n) { return n == static_cast<T*>(d)->size(); },
                             [](void* d, size_t i, Reflector& r) { r.Field("", (*static_cast<T*>(d))[i]); }});
  } else if constexpr (detail::Reflectable<T>) {
    if constexpr (detail::HasSerializationCallbacks<T>) {
      if (Purpose() == ReflectPurpose::Save) value.OnBeforeSerialize();
    }
    if (BeginStruct(name)) {
      value.Reflect(*this);
      EndStruct();
      if constexpr (detail::HasSerializationCallbacks<T>) {
        if (Purpose() == ReflectPurpose::Load) value.OnAfterDeserialize();
      }
    }
  } else {
    static_assert(sizeof(T) == 0, "unsupported reflected field type: give it a Reflect(Reflector&)");
  }
}

// Sets every Ref field reachable through obj's Reflect to null (used on destruction).
void ClearReflectedRefs(Object& obj);

// Runs obj's OnBeforeSerialize when it implements ISerializationCallbackReceiver.
void NotifyBeforeSerialize(Object& obj);
// Runs obj's OnAfterDeserialize when it implements ISerializationCallbackReceiver.
void NotifyAfterDeserialize(Object& obj);

}  // namespace engine
