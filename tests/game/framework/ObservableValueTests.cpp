// Observable values: every write runs both hooks and publishes the object on its type's channel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/ObservableFlag.h"

using game::MessageChannel;
using game::ObservableFlag;

namespace {

struct Heard {
  std::vector<std::pair<const ObservableFlag*, bool>> seen;
  static void OnFlag(ObservableFlag* flag, Heard* self) { self->seen.emplace_back(flag, flag->Value()); }
};

TEST(ObservableValueTest, EveryWriteOfAnyFlagReachesTheFlagChannelWithTheNewValue) {
  engine::testing::TestWorld world;
  Heard heard;
  auto listener = MessageChannel<ObservableFlag>::Subscribe(&heard, &Heard::OnFlag);
  ObservableFlag first, second;
  first.SetValue(true);
  first.SetValue(true);  // no comparison: the same value publishes again
  second.SetValue(false);
  using Seen = std::vector<std::pair<const ObservableFlag*, bool>>;
  EXPECT_EQ(heard.seen, (Seen{{&first, true}, {&first, true}, {&second, false}}));
  listener.Dispose();
}

// A subclass with its own hooks: the before-hook sees the old value, the after-hook the new one.
class Score : public game::ObservableValue<Score, int> {
 public:
  std::vector<std::string> hooks;

 protected:
  void OnValueChanging(const int& value) override {
    hooks.push_back("changing " + std::to_string(Value()) + "->" + std::to_string(value));
  }
  void OnValueChanged(const int& value) override {
    hooks.push_back("changed " + std::to_string(value));
    ObservableValue::OnValueChanged(value);
  }
};

// Publishes as a type it is not: the channel's checked conversion refuses it.
class Mislabelled : public game::ObservableValue<Score, int> {};

TEST(ObservableValueTest, HooksRunAroundTheStoreAndAMislabelledTypeIsRefused) {
  engine::testing::TestWorld world;
  Score score;
  score.SetValue(3);
  EXPECT_EQ(score.hooks, (std::vector<std::string>{"changing 0->3", "changed 3"}));

  Mislabelled wrong;
  EXPECT_THROW(wrong.SetValue(5), engine::InvalidCastException);
  EXPECT_EQ(wrong.Value(), 5);  // stored before the publish failed
}

// Notes the value its after-change hook was handed once the publish has returned.
class Level : public game::ObservableValue<Level, int> {
 public:
  std::vector<int> handed;

 protected:
  void OnValueChanged(const int& value) override {
    ObservableValue::OnValueChanged(value);
    handed.push_back(value);
  }
};

// A subscriber that writes again during the publish: each hook is handed the value of its own
// write, the inner one finishing first.
TEST(ObservableValueTest, ASubscriberWritingANewValueDoesNotChangeWhatTheOuterHookIsHanded) {
  engine::testing::TestWorld world;
  const struct Case {
    int first;
    int rewrite;
  } cases[] = {{1, 2}, {5, 0}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    Level level;
    struct Rewriter {
      int from, to;
      static void OnLevel(Level* changed, Rewriter* self) {
        if (changed->Value() == self->from && self->from != self->to) changed->SetValue(self->to);
        self->from = -1;  // once
      }
    } rewriter{c.first, c.rewrite};
    auto listener = MessageChannel<Level>::Subscribe(&rewriter, &Rewriter::OnLevel);
    level.SetValue(c.first);
    const std::vector<int> expected =
        c.first == c.rewrite ? std::vector<int>{c.first} : std::vector<int>{c.rewrite, c.first};
    EXPECT_EQ(level.handed, expected);
    EXPECT_EQ(level.Value(), c.rewrite);
    listener.Dispose();
  }
}

TEST(ObservableValueTest, OutsidePlayTheValueIsStoredAndNothingPublishes) {
  ObservableFlag flag;
  flag.SetValue(true);
  EXPECT_TRUE(flag.Value());
}

}  // namespace
