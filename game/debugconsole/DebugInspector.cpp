// The object inspector: DebugMenuBuilder::Inspect and the description of inspectable classes.

#include "game/debugconsole/DebugInspector.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "game/debugconsole/DebugMenuBuilder.h"

namespace game::debugconsole {

// [SECTION] Description

void DebugDescription::Field(std::string name, DebugMemberAttribute attribute) {
  // Passes no enum names, so an enum field described this way is refused by ReflectedValue;
  // EnumField supplies them.
  Add({std::move(name), std::move(attribute), Member::Source::ReflectedField, {}, {}, {}});
}

// Names must be unique across fields, properties and buttons alike. The exception leaves Describe
// before Inspect has begun a group, so no half-built group remains.
void DebugDescription::Add(Member member) {
  for (const Member& m : m_members) {
    if (m.name == member.name) throw engine::ArgumentException("The member '" + member.name + "' is described more than once");
  }
  m_members.push_back(std::move(member));
}

// typeid on the dereferenced object gives its run-time class, so a derived class is titled with
// its own name.
std::string DebugInspectable::ToString() const { return engine::DemangleTypeName(typeid(*this).name()); }

// [SECTION] Text forms

namespace detail {

std::string FormatNumber(int64_t v) { return fmt::format("{}", v); }
std::string FormatNumber(uint64_t v) { return fmt::format("{}", v); }
std::string FormatNumber(double v) { return fmt::format("{}", v); }
// Float has its own overload because widening would lengthen the text: 0.1f gives "0.1" here, but
// 0.10000000149011612 as a double.
std::string FormatNumber(float v) { return fmt::format("{}", v); }

namespace {
// from_chars takes no leading plus sign, so one is skipped first. It also stops quietly at the
// first character it cannot use, so the end position is compared: "+5" gives 5, while "5x", " 5"
// and empty text are refused.
template <class T>
T ParseWhole(const std::string& text) {
  T value{};
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto [at, error] = std::from_chars(begin, end, value);
  if (error == std::errc::result_out_of_range) throw engine::FormatException("'" + text + "' is outside the member's range");
  if (error != std::errc() || at != end || begin == end) throw engine::FormatException("'" + text + "' is not a number");
  return value;
}
}  // namespace

// Parses at 64 bits, then narrows the range: for 8 bits the limit is 128, so -128 to 127 pass and
// 128 is refused. The callers' casts to the smaller type therefore lose nothing.
int64_t ParseSigned(const std::string& text, int bits) {
  const int64_t v = ParseWhole<int64_t>(text);
  if (bits < 64) {
    const int64_t limit = int64_t{1} << (bits - 1);
    if (v < -limit || v >= limit) throw engine::FormatException("'" + text + "' is outside the member's range");
  }
  return v;
}

uint64_t ParseUnsigned(const std::string& text, int bits) {
  // Caught here so that a negative number is reported as out of range; from_chars would not
  // recognize the minus sign for an unsigned type.
  if (!text.empty() && text[0] == '-') throw engine::FormatException("'" + text + "' is outside the member's range");
  const uint64_t v = ParseWhole<uint64_t>(text);
  // The width test comes first because shifting a 64-bit value by 64 is undefined. For 8 bits, 255
  // passes and 256 is refused.
  if (bits < 64 && v >= (uint64_t{1} << bits)) throw engine::FormatException("'" + text + "' is outside the member's range");
  return v;
}

double ParseDouble(const std::string& text) { return ParseWhole<double>(text); }
float ParseFloat(const std::string& text) { return ParseWhole<float>(text); }

}  // namespace detail

// [SECTION] Reflected fields

namespace {

// Finds one reflected field of the target by name.
class FieldFinder final : public engine::Reflector {
 public:
  explicit FieldFinder(std::string name) : m_name(std::move(name)) {}
  void OnValue(const char* name, const engine::ValueField& field) override {
    // Only fields at the outermost level count, and the first match wins; a field of the same name
    // inside a struct is passed over because m_depth is then above 0.
    if (m_depth == 0 && !found && m_name == name) value = field, found = true;
  }
  void OnEnum(const char* name, const engine::EnumField& field) override {
    if (m_depth == 0 && !found && m_name == name) enumField = field, found = true;
  }
  bool BeginStruct(const char*) override {
    ++m_depth;
    return true;
  }
  void EndStruct() override { --m_depth; }
  // Arrays are ignored, so a description that names one ends in the "no reflected field"
  // exception.
  void OnArray(const char*, const engine::ArrayField&) override {}

  std::optional<engine::ValueField> value;
  std::optional<engine::EnumField> enumField;
  bool found = false;

 private:
  std::string m_name;
  int m_depth = 0;
};

template <class T>
DebugValue FieldValue(void* data) {
  // The accessors hold a raw pointer into the target, so they read and write the live field, and
  // the target must outlive whatever row uses them.
  T* p = static_cast<T*>(data);
  return detail::MakeValue<T>([p] { return *p; }, [p](T v) { *p = std::move(v); });
}

// Runs the target's own Reflect with a finder to turn a described name into live accessors. Its
// exceptions are caught in Inspect, where they cost just this member's row.
DebugValue ReflectedValue(DebugInspectable& target, const DebugDescription::Member& member) {
  FieldFinder finder(member.name);
  target.Reflect(finder);
  if (!finder.found) throw engine::ArgumentException("the class has no reflected field '" + member.name + "'");
  if (finder.enumField) {
    if (member.enumEntries.empty()) throw engine::ArgumentException("the enum field '" + member.name + "' has no names");
    const engine::EnumField field = *finder.enumField;
    DebugValue v;
    v.type = DebugValue::Type::Enum;
    v.entries = member.enumEntries;
    v.getEnum = [field] { return field.Get(); };
    v.setEnum = [field](int64_t e) { field.Set(e); };
    v.getText = [field] { return detail::FormatNumber(field.Get()); };
    return v;
  }
  using engine::FieldKind;
  const engine::ValueField f = *finder.value;
  switch (f.kind) {
    case FieldKind::Bool: return FieldValue<bool>(f.data);
    case FieldKind::Int8: return FieldValue<int8_t>(f.data);
    case FieldKind::UInt8: return FieldValue<uint8_t>(f.data);
    case FieldKind::Int16: return FieldValue<int16_t>(f.data);
    case FieldKind::UInt16: return FieldValue<uint16_t>(f.data);
    case FieldKind::Int32: return FieldValue<int32_t>(f.data);
    case FieldKind::UInt32: return FieldValue<uint32_t>(f.data);
    case FieldKind::Int64: return FieldValue<int64_t>(f.data);
    case FieldKind::UInt64: return FieldValue<uint64_t>(f.data);
    case FieldKind::Float: return FieldValue<float>(f.data);
    case FieldKind::Double: return FieldValue<double>(f.data);
    case FieldKind::String: return FieldValue<std::string>(f.data);
    default: throw engine::ArgumentException("the inspector has no text form for the field '" + member.name + "'");
  }
}

}  // namespace

// [SECTION] Rows

namespace {

// Picks the row by value type, except that a Range attribute takes precedence for anything but a
// nested object. A Button attribute on a value has no influence here.
engine::rx::DisposablePtr ValueRow(DebugMenuBuilder& builder, const std::string& label,
                                   const DebugMemberAttribute& attribute, const DebugValue& value) {
  using Type = DebugValue::Type;
  if (value.type == Type::Nested) {
    DebugInspectable* nested = value.getNested ? value.getNested() : nullptr;
    if (!nested) throw engine::NullReferenceException("the member '" + label + "' holds no object");
    return builder.Inspect(nested, label);
  }
  if (attribute.kind == DebugMemberAttribute::Kind::Range) {
    // Bool and enum values carry setBool or setEnum instead of setText, so they are turned away
    // here.
    if (!value.setText) throw engine::ArgumentException("the member '" + label + "' is not a number");
    const bool whole = value.type == Type::Integer && value.isSigned && (value.integerBits == 32 || value.integerBits == 64);
    // Stays the starting position when the current text does not parse as a float.
    float start = 0.0f;
    try {
      start = detail::ParseFloat(value.getText());
    } catch (const engine::FormatException&) {
    }
    // Copied, as the callback runs after the caller's DebugValue is gone.
    auto set = value.setText;
    return builder.AddSlider(label, start, attribute.Min, attribute.Max, whole,
                             [set](float v) { set(detail::FormatNumber(v)); });
  }
  if (value.type == Type::Bool) {
    auto set = value.setBool;
    return builder.AddToggle(label, value.getBool(), [set](bool b) { set(b); });
  }
  if (value.type == Type::Enum) {
    std::vector<std::string> names;
    for (const auto& e : value.entries) names.emplace_back(e.name);
    const int index = engine::EnumIndexOf(value.entries, value.getEnum());
    auto entries = value.entries;
    auto set = value.setEnum;
    // A value without a name shows option 0; the report made as the row is built leaves it as it is.
    auto skipFirst = std::make_shared<bool>(index < 0);
    // The flag is shared because copies of a std::function copy its captures; whichever copy runs
    // first clears it for all. The option index is then mapped to the entry's value: with values
    // 10 and 20, index 1 writes 20.
    return builder.AddDropdown(label, index, names, [entries, set, skipFirst](int i) {
      if (std::exchange(*skipFirst, false)) return;
      if (i >= 0 && i < static_cast<int>(entries.size())) set(entries[static_cast<size_t>(i)].value);
    });
  }
  const auto keyboard = value.type == Type::String ? engine::ui::TouchScreenKeyboardType::Default
                                                   : engine::ui::TouchScreenKeyboardType::NumberPad;
  auto set = value.setText;
  // Numbers and strings end up here. Text that cannot be converted throws before the write, so the
  // member keeps its value.
  return builder.AddInputField(label, [set](const std::string& t) { set(t); }, value.getText(), keyboard);
}

}  // namespace

std::shared_ptr<engine::rx::CompositeDisposable> DebugMenuBuilder::Inspect(DebugInspectable* target,
                                                                           const std::string& title) {
  if (!target) throw engine::ArgumentNullException("target");
  auto result = std::make_shared<engine::rx::CompositeDisposable>();
  DebugDescription description;
  // Describe runs before BeginGroup, so an exception from it leaves the builder's groups balanced,
  // also when this call comes from ValueRow for a nested member.
  target->Describe(description);
  // A class without a title attribute gives an empty result, not null, and no group.
  if (!description.Inspectable()) return result;
  std::string groupTitle = title;
  if (groupTitle.empty()) groupTitle = description.Inspectable()->Title;
  if (groupTitle.empty()) groupTitle = target->ToString();
  BeginGroup(groupTitle);
  std::vector<const DebugDescription::Member*> members;
  // Pointers are sorted instead of the members themselves; they stay valid because the description
  // is not changed after this.
  for (const auto& m : description.Members()) members.push_back(&m);
  // Equal orders keep the order of description: A, B, C with orders 1, 0, 0 show as B, C, A.
  std::stable_sort(members.begin(), members.end(),
                   [](const auto* a, const auto* b) { return a->attribute.Order < b->attribute.Order; });
  for (const DebugDescription::Member* member : members) {
    const std::string label = member->attribute.Label.empty() ? member->name : member->attribute.Label;
    // Each member has its own try, so one that fails, such as a nested member holding null, is
    // logged and left out while the loop goes on to the others and then to EndGroup.
    try {
      using Source = DebugDescription::Member::Source;
      if (member->source == Source::Method) {
        // A member function shows only as a button.
        if (member->attribute.kind == DebugMemberAttribute::Kind::Button && member->method) {
          result->Add(AddButton(label, member->method));
        }
        continue;
      }
      const DebugValue value = member->source == Source::ReflectedField ? ReflectedValue(*target, *member) : member->value();
      // A nested member returns its whole group's disposable here, so disposing the outer result
      // disposes the inner rows too.
      result->Add(ValueRow(*this, label, member->attribute, value));
    } catch (const std::exception& e) {
      engine::Log::Exception(e);
      engine::Log::Warning("The inspector could not show " + label);
    }
  }
  EndGroup();
  return result;
}

}  // namespace game::debugconsole
