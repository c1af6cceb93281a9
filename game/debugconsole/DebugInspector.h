#pragma once
// The object inspector's description of a class. A class opts in by deriving from DebugInspectable
// and describing itself: its title (without one it is not inspected), which reflected fields show
// and how (DebugMemberAttribute by reflected field name), getter/setter properties, reactive
// properties, nested inspectable members, and buttons on no-argument member functions. Values are read
// and written through the class's Reflect fields or the given accessors; edited text is converted to
// the member's type (never evaluated), and nothing is called by a name given at run time.
//
//   void Describe(DebugDescription& d) override {
//     d.SetInspectable({"Tuning"});
//     d.Field("m_speed", DebugMemberAttribute::Range("Speed", 0, 10));
//     d.EnumField<Mode>("m_mode", DebugMemberAttribute::Member("Mode"));
//     d.Property<bool>("Paused", DebugMemberAttribute::Member(), [this] { return m_paused; },
//                      [this](bool b) { m_paused = b; });
//     d.Button("Reset", DebugMemberAttribute::Button("Reset"), [this] { Reset(); });
//   }
//
// Rows (DebugMenuBuilder::Inspect) are sorted by Order (stable). A nested inspectable member becomes a
// group; a range attribute a slider (whole numbers for 32- and 64-bit integers); bool a toggle; an
// enum a dropdown of its names; anything else a text row (number pad for numbers). Toggle and text
// rows write their value back once as they are made; the text form round-trips, so that write keeps the
// value, and an enum value without a name is shown at option 0 but not written.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/EnumTraits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/rx/ReactiveProperty.h"

namespace game::debugconsole {

struct DebugInspectableAttribute {
  std::string Title;
};

struct DebugMemberAttribute {
  enum class Kind { Member, Button, Range };
  Kind kind = Kind::Member;
  std::string Label;  // the member's name when empty
  int Order = 0;
  float Min = 0.0f, Max = 0.0f;

  static DebugMemberAttribute Member(std::string label = "", int order = 0) { return {Kind::Member, std::move(label), order}; }
  static DebugMemberAttribute Button(std::string label = "", int order = 0) { return {Kind::Button, std::move(label), order}; }
  static DebugMemberAttribute Range(float min, float max, int order = 0) { return {Kind::Range, "", order, min, max}; }
  static DebugMemberAttribute Range(std::string label, float min, float max, int order = 0) {
    return {Kind::Range, std::move(label), order, min, max};
  }
};

class DebugInspectable;

// A member's value as the inspector sees it.
struct DebugValue {
  enum class Type { Bool, Integer, Float, Double, String, Enum, Nested };
  Type type = Type::String;
  int integerBits = 32;  // for Integer
  bool isSigned = true;  // for Integer
  std::span<const engine::EnumEntry> entries;  // for Enum
  // The value's text form (numbers in a form that reads back to the same value).
  std::function<std::string()> getText;
  // Converts text to the member's type and writes it; FormatException for text
  // the type cannot take, InvalidOperationException for a member that cannot be written.
  std::function<void(const std::string&)> setText;
  std::function<bool()> getBool;
  std::function<void(bool)> setBool;
  std::function<int64_t()> getEnum;
  std::function<void(int64_t)> setEnum;
  std::function<DebugInspectable*()> getNested;
};

// What one class shows; filled by DebugInspectable::Describe.
class DebugDescription {
 public:
  struct Member {
    std::string name;
    DebugMemberAttribute attribute;
    enum class Source { ReflectedField, Value, Method } source = Source::ReflectedField;
    std::function<DebugValue()> value;  // for Value
    std::function<void()> method;       // for Method
    std::span<const engine::EnumEntry> enumEntries;  // for an enum ReflectedField
  };

  void SetInspectable(DebugInspectableAttribute attribute) { m_inspectable = std::move(attribute); }
  const std::optional<DebugInspectableAttribute>& Inspectable() const noexcept { return m_inspectable; }

  // A field listed by the class's Reflect under name (a plain value field).
  void Field(std::string name, DebugMemberAttribute attribute);
  // An enum field listed by Reflect, shown by the names of E.
  template <engine::HasEnumTraits E>
  void EnumField(std::string name, DebugMemberAttribute attribute) {
    Add({std::move(name), std::move(attribute), Member::Source::ReflectedField, {}, {}, engine::EnumEntries<E>()});
  }
  // A property; a null set makes writes fail.
  template <class T>
  void Property(std::string name, DebugMemberAttribute attribute, std::function<T()> get, std::function<void(T)> set);
  // A reactive property: its value is shown, and written into the property.
  template <class T>
  void Reactive(std::string name, DebugMemberAttribute attribute, engine::rx::ReactiveProperty<T>& property) {
    engine::rx::ReactiveProperty<T>* p = &property;
    Property<T>(std::move(name), std::move(attribute), [p] { return p->Value(); }, [p](T v) { p->SetValue(std::move(v)); });
  }
  // A member holding an inspectable object (null is a failure of that member).
  template <class T>
    requires std::is_base_of_v<DebugInspectable, T>
  void Nested(std::string name, DebugMemberAttribute attribute, std::function<T*()> get) {
    Add({std::move(name), std::move(attribute), Member::Source::Value,
         [get] {
           DebugValue v;
           v.type = DebugValue::Type::Nested;
           v.getNested = [get]() -> DebugInspectable* { return get(); };
           return v;
         },
         {}, {}});
  }
  // A no-argument member function; it shows only with a button attribute.
  void Button(std::string name, DebugMemberAttribute attribute, std::function<void()> method) {
    Add({std::move(name), std::move(attribute), Member::Source::Method, {}, std::move(method), {}});
  }

  const std::vector<Member>& Members() const noexcept { return m_members; }

 private:
  // A name described twice is ambiguous: ArgumentException.
  void Add(Member member);

  std::optional<DebugInspectableAttribute> m_inspectable;
  std::vector<Member> m_members;
};

class DebugInspectable {
 public:
  virtual ~DebugInspectable() = default;
  // The class's fields, as for saving and loading.
  virtual void Reflect(engine::Reflector& r) { (void)r; }
  // What the inspector shows; a derived class calls its base's first to keep the base's members.
  virtual void Describe(DebugDescription& d) { (void)d; }
  // The group title when neither the caller nor the class gives one.
  virtual std::string ToString() const;
};

namespace detail {
std::string FormatNumber(int64_t v);
std::string FormatNumber(uint64_t v);
std::string FormatNumber(double v);
std::string FormatNumber(float v);
// Converters: strict (the whole text, within the type's range), else FormatException.
int64_t ParseSigned(const std::string& text, int bits);
uint64_t ParseUnsigned(const std::string& text, int bits);
double ParseDouble(const std::string& text);
float ParseFloat(const std::string& text);

template <class T>
DebugValue MakeValue(std::function<T()> get, std::function<void(T)> set) {
  DebugValue v;
  auto write = [set](T value) {
    if (!set) throw engine::InvalidOperationException("the member cannot be written");
    set(std::move(value));
  };
  if constexpr (std::is_same_v<T, bool>) {
    v.type = DebugValue::Type::Bool;
    v.getBool = get;
    v.setBool = write;
    v.getText = [get] { return std::string(get() ? "True" : "False"); };
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(engine::HasEnumTraits<T>, "an enum property needs EnumTraits");
    v.type = DebugValue::Type::Enum;
    v.entries = engine::EnumEntries<T>();
    v.getEnum = [get] { return static_cast<int64_t>(get()); };
    v.setEnum = [write](int64_t e) { write(static_cast<T>(e)); };
    v.getText = [get] { return FormatNumber(static_cast<int64_t>(get())); };
  } else if constexpr (std::is_integral_v<T>) {
    v.type = DebugValue::Type::Integer;
    v.integerBits = static_cast<int>(sizeof(T) * 8);
    v.isSigned = std::is_signed_v<T>;
    if constexpr (std::is_signed_v<T>) {
      v.getText = [get] { return FormatNumber(static_cast<int64_t>(get())); };
      v.setText = [write](const std::string& t) { write(static_cast<T>(ParseSigned(t, sizeof(T) * 8))); };
    } else {
      v.getText = [get] { return FormatNumber(static_cast<uint64_t>(get())); };
      v.setText = [write](const std::string& t) { write(static_cast<T>(ParseUnsigned(t, sizeof(T) * 8))); };
    }
  } else if constexpr (std::is_same_v<T, float>) {
    v.type = DebugValue::Type::Float;
    v.getText = [get] { return FormatNumber(get()); };
    v.setText = [write](const std::string& t) { write(ParseFloat(t)); };
  } else if constexpr (std::is_same_v<T, double>) {
    v.type = DebugValue::Type::Double;
    v.getText = [get] { return FormatNumber(get()); };
    v.setText = [write](const std::string& t) { write(ParseDouble(t)); };
  } else if constexpr (std::is_same_v<T, std::string>) {
    v.type = DebugValue::Type::String;
    v.getText = get;
    v.setText = [write](const std::string& t) { write(t); };
  } else {
    static_assert(sizeof(T) == 0, "the inspector shows bool, integers, float, double, strings and enums");
  }
  return v;
}
}  // namespace detail

template <class T>
void DebugDescription::Property(std::string name, DebugMemberAttribute attribute, std::function<T()> get,
                                std::function<void(T)> set) {
  Add({std::move(name), std::move(attribute), Member::Source::Value,
       [get, set] { return detail::MakeValue<T>(get, set); }, {}, {}});
}

}  // namespace game::debugconsole
