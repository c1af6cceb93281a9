/*
 * Checks how the builder's Inspect turns an object into console rows and how edits in those rows
 * get back to the object. Tuning supplies both halves: Reflect hands over fields by name and
 * reference, and Describe names the same fields to give them a label, a kind and an order, and
 * adds properties, reactive values and buttons through callbacks. The tests inspect it, then read
 * labels or drive the UI control behind a row. Rows are sorted by order number, so the index given
 * to Control is a place in that sorted list, not in Describe.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "game/debugconsole/DebugInspector.h"
#include "tests/game/debugconsole/ConsoleTestSupport.h"

namespace game::debugconsole {
// The gap matters: option index 1 stands for value 2, so a dropdown that wrote its index instead
// of the value would be noticed.
enum class Speed { Slow = 0, Fast = 2 };
}  // namespace game::debugconsole

// A specialization of an engine template cannot be declared inside game::debugconsole, so that
// namespace is closed before this and reopened after it. The entries must repeat the enum's names
// and values by hand.
template <>
struct engine::EnumTraits<game::debugconsole::Speed> {
  static constexpr std::array<engine::EnumEntry, 2> Entries{{{"Slow", 0}, {"Fast", 2}}};
};

namespace game::debugconsole {
namespace {

class Tuning final : public DebugInspectable {
 public:
  void Reflect(engine::Reflector& r) override {
    r.Field("m_count", m_count);
    r.Field("m_speed", m_speed);
    r.Field("m_ratio", m_ratio);
    r.Field("m_name", m_name);
    // Reflected but not named in Describe, so no row is expected for it.
    r.Field("m_hidden", m_hidden);
  }
  void Describe(DebugDescription& d) override {
    d.SetInspectable({"Tuning"});
    d.Field("m_count", DebugMemberAttribute::Range("Count", 0, 10, 2));
    d.EnumField<Speed>("m_speed", DebugMemberAttribute::Member("Speed", 1));
    // Shares order 1 with m_speed; the expected labels keep such ties in the order they are
    // described.
    d.Field("m_ratio", DebugMemberAttribute::Member("Ratio", 1));
    d.Field("m_name", DebugMemberAttribute::Button("Name", 3));  // a field with a button attribute: a value row
    // With an empty label the row takes the property's name, "Paused". The setter counts its calls
    // so that a test can see writes that leave the value unchanged.
    d.Property<bool>("Paused", DebugMemberAttribute::Member("", 4), [this] { return m_paused; }, [this](bool b) {
      m_paused = b;
      ++pausedWrites;
    });
    d.Reactive<int>("Lives", DebugMemberAttribute::Member("Lives", 5), lives);
    d.Button("Reset", DebugMemberAttribute::Button("Reset", 6), [this] { ++resets; });
    d.Button("Quiet", DebugMemberAttribute::Member("Quiet", 7), [this] { ++resets; });  // no button attribute
  }

  int m_count = 3;
  Speed m_speed = static_cast<Speed>(7);  // a value without a name
  float m_ratio = 0.1f;
  std::string m_name = "box";
  int m_hidden = 1;
  bool m_paused = true;
  int pausedWrites = 0;
  int resets = 0;
  engine::rx::ReactiveProperty<int> lives{3};
};

class Plain final : public DebugInspectable {};

class InspectorTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderrSink(false); }
  void TearDown() override { engine::Log::SetStderrSink(true); }

  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const auto& item : menu.builder->Items()) labels.push_back(item->Label());
    return labels;
  }
  template <class T>
  T* Control(size_t index) const {
    // Steps through with an iterator, so Items() need not support indexing. The index must be
    // below the number of rows.
    auto it = menu.builder->Items().begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return (*it)->template GetComponent<T>();
  }

  engine::testing::TestWorld world;
  testsupport::MenuFixture menu;
  Tuning tuning;
};

TEST_F(InspectorTest, DescribedMembersBecomeRowsInOrderOfTheirOrder) {
  auto rows = menu.builder->Inspect(&tuning);
  // The orders behind this list are 1, 1, 2, 3, 4, 5, 6. The slider row also shows its value,
  // hence "Count: 3"; m_hidden and Quiet are absent.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Speed", "Ratio", "Count: 3", "Name", "Paused", "Lives", "Reset"}));
  EXPECT_EQ(menu.root->GetTransform()->GetChild(0)->GetGameObject()->Name(), "Tuning");
  EXPECT_EQ(tuning.pausedWrites, 1);  // a toggle writes its value back once as it is made
  EXPECT_TRUE(tuning.m_paused);
  EXPECT_EQ(tuning.m_ratio, 0.1f);  // the text form reads back to the same value
  EXPECT_EQ(tuning.m_name, "box");
  Control<engine::ui::Button>(6)->OnClick().Invoke();
  EXPECT_EQ(tuning.resets, 1);
  // Disposing the returned group takes out all its rows at once, without a world step.
  rows->Dispose();
  EXPECT_TRUE(menu.builder->Items().empty());
}

TEST_F(InspectorTest, AnIntRangeFieldIsAWholeNumberSliderThatWritesTheMember) {
  auto rows = menu.builder->Inspect(&tuning);
  auto* slider = Control<engine::ui::Slider>(2);
  ASSERT_NE(slider, nullptr);
  EXPECT_TRUE(slider->WholeNumbers());
  EXPECT_EQ(tuning.m_count, 3);
  slider->SetValue(7.0f);
  EXPECT_EQ(tuning.m_count, 7);
}

TEST_F(InspectorTest, AnEnumValueWithoutANameShowsTheFirstOptionAndIsKept) {
  auto rows = menu.builder->Inspect(&tuning);
  auto* dropdown = Control<engine::ui::Dropdown>(0);
  ASSERT_NE(dropdown, nullptr);
  // The value 7 matches neither 0 nor 2, so option 0 is shown, but showing it must not write Slow
  // into the member.
  EXPECT_EQ(dropdown->Value(), 0);
  EXPECT_EQ(static_cast<int>(tuning.m_speed), 7);
  // Index 1 is looked up in the enum entries and gives 2, which is Fast.
  dropdown->SetValue(1);
  EXPECT_EQ(tuning.m_speed, Speed::Fast);
}

TEST_F(InspectorTest, TextThatDoesNotConvertLeavesTheValue) {
  auto rows = menu.builder->Inspect(&tuning);
  auto* ratio = Control<engine::ui::InputField>(1);
  auto* lives = Control<engine::ui::InputField>(5);
  ASSERT_NE(ratio, nullptr);
  EXPECT_EQ(ratio->KeyboardType(), engine::ui::TouchScreenKeyboardType::NumberPad);
  // The whole text has to convert: the valid start "0.25" is not taken when an "x" follows.
  ratio->SetText("0.25x");
  EXPECT_EQ(tuning.m_ratio, 0.1f);
  ratio->SetText("0.25");
  EXPECT_EQ(tuning.m_ratio, 0.25f);
  // Above 2147483647, the largest 32-bit int, so the conversion fails and lives stays at 3.
  lives->SetText("99999999999");
  EXPECT_EQ(tuning.lives.Value(), 3);
  lives->SetText("5");
  EXPECT_EQ(tuning.lives.Value(), 5);
  EXPECT_EQ(Control<engine::ui::InputField>(3)->KeyboardType(), engine::ui::TouchScreenKeyboardType::Default);
}

TEST_F(InspectorTest, AClassWithoutATitleIsNotInspected) {
  Plain plain;
  auto rows = menu.builder->Inspect(&plain);
  // The result is an empty group, not null, so a caller can use it without a check; a null object
  // throws instead.
  EXPECT_EQ(rows->Count(), 0);
  EXPECT_TRUE(menu.builder->Items().empty());
  EXPECT_THROW(menu.builder->Inspect(nullptr), engine::ArgumentNullException);
}

}  // namespace
}  // namespace game::debugconsole
