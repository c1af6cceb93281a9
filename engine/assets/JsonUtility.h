#pragma once
// JsonUtility: the JSON form of plain data. ToJson writes one
// object with the fields in declaration order, compact unless pretty printing is asked for;
// FromJson reads into a new value; FromJsonOverwrite reads into an existing one and leaves every
// field the text does not mention unchanged. Members the type does not have are ignored. Serialisation
// callbacks run: OnBeforeSerialize before writing, OnAfterDeserialize after reading (on the value
// and on every nested struct). References to engine objects are written as {"instanceID": n} and
// only a null one is read back; asset references as their key.
// Works for structs with a Reflect and for engine objects (data assets, components).
// Malformed text, a top-level value that is not an object, or a member of the wrong type throws
// ArgumentException naming the position; the target may then be partly overwritten.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Reflector.h"

namespace engine {

class JsonUtility {
 public:
  // The JSON text of value's fields.
  template <class T>
  static std::string ToJson(const T& value, bool prettyPrint = false);
  // A new T read from text.
  template <class T>
    requires std::is_default_constructible_v<T>
  static T FromJson(std::string_view text);
  // Reads text into value; fields absent from the text keep their values.
  template <class T>
  static void FromJsonOverwrite(std::string_view text, T& value);

 private:
  using ReflectFn = std::function<void(Reflector&)>;
  static std::string Write(const ReflectFn& reflect, bool prettyPrint);
  static void Read(std::string_view text, const ReflectFn& reflect);

  template <class T>
  static void Before(T& value) {
    if constexpr (std::is_base_of_v<Object, T>) {
      NotifyBeforeSerialize(value);
    } else if constexpr (detail::HasSerializationCallbacks<T>) {
      value.OnBeforeSerialize();
    }
  }
  template <class T>
  static void After(T& value) {
    if constexpr (std::is_base_of_v<Object, T>) {
      NotifyAfterDeserialize(value);
    } else if constexpr (detail::HasSerializationCallbacks<T>) {
      value.OnAfterDeserialize();
    }
  }
};

template <class T>
std::string JsonUtility::ToJson(const T& value, bool prettyPrint) {
  static_assert(detail::Reflectable<T>, "JsonUtility::ToJson needs a type with Reflect(Reflector&)");
  // OnBeforeSerialize runs first, so that it may refresh mirror fields.
  T& v = const_cast<T&>(value);
  Before(v);
  return Write([&v](Reflector& r) { v.Reflect(r); }, prettyPrint);
}

template <class T>
  requires std::is_default_constructible_v<T>
T JsonUtility::FromJson(std::string_view text) {
  T value{};
  FromJsonOverwrite(text, value);
  return value;
}

template <class T>
void JsonUtility::FromJsonOverwrite(std::string_view text, T& value) {
  static_assert(detail::Reflectable<T>, "JsonUtility::FromJsonOverwrite needs a type with Reflect(Reflector&)");
  Read(text, [&value](Reflector& r) { value.Reflect(r); });
  After(value);
}

}  // namespace engine
