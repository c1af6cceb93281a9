// Control value streams (the current value first, then changes) and one object's handler of a kind.

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/TestWorld.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiObservables.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using namespace testsupport;

// Subscribing delivers the present value at once, so each vector already has one entry before a
// setter runs: the toggle starts on, the slider at 0 and the dropdown at index 0.
TEST(UiObservables, ValueStreamsGiveTheCurrentValueFirstThenEachChange) {
  testing::TestWorld world;
  GameObject* canvas = MakeCanvas()->GetGameObject();
  auto* toggle = MakeUi("Toggle", canvas)->AddComponent<Toggle>();
  auto* slider = MakeUi("Slider", canvas)->AddComponent<Slider>();
  auto* dropdown = MakeUi("Dropdown", canvas)->AddComponent<Dropdown>();
  // Two options, so that index 1 can be chosen below.
  dropdown->AddOptions({"a", "b"});
  std::vector<bool> toggled;
  std::vector<float> slid;
  std::vector<int> chosen;
  auto t = OnValueChangedAsObservable(*toggle).Subscribe([&](const bool& b) { toggled.push_back(b); });
  auto s = OnValueChangedAsObservable(*slider).Subscribe([&](const float& v) { slid.push_back(v); });
  auto d = OnValueChangedAsObservable(*dropdown).Subscribe([&](const int& i) { chosen.push_back(i); });
  toggle->SetIsOn(false);
  slider->SetValue(0.5f);
  dropdown->SetValue(1);
  EXPECT_EQ(toggled, (std::vector<bool>{true, false}));
  EXPECT_EQ(slid, (std::vector<float>{0.0f, 0.5f}));
  EXPECT_EQ(chosen, (std::vector<int>{0, 1}));

  // The single listener is the one the stream added on subscription, and disposing of the
  // subscription has to take it off the control again.
  EXPECT_EQ(toggle->OnValueChanged().RuntimeListenerCount(), 1);
  t->Dispose();
  EXPECT_EQ(toggle->OnValueChanged().RuntimeListenerCount(), 0);
  // Taken before the object is destroyed, so that the listener count can still be read through
  // Raw() afterwards.
  Ref<Slider> kept(slider);
  Object::DestroyImmediate(slider->GetGameObject());
  s->Dispose();  // the listener of a destroyed control goes too
  EXPECT_EQ(kept.Raw()->OnValueChanged().RuntimeListenerCount(), 0);
  d->Dispose();
}

// The child sits under a button yet yields null, so the lookup does not climb to the parent. A
// disabled component does not count as a handler either.
TEST(ExecuteEventsHandler, GetHandlerLooksAtTheObjectItselfOnly) {
  testing::TestWorld world;
  GameObject* canvas = MakeCanvas()->GetGameObject();
  GameObject* parent = MakeUi("Parent", canvas);
  auto* button = parent->AddComponent<Button>();
  GameObject* child = MakeUi("Child", parent);
  EXPECT_EQ(ExecuteEvents::GetHandler<IPointerClickHandler>(parent), button);
  EXPECT_EQ(ExecuteEvents::GetHandler<IPointerClickHandler>(child), nullptr);
  button->SetEnabled(false);
  EXPECT_EQ(ExecuteEvents::GetHandler<IPointerClickHandler>(parent), nullptr);
}

}  // namespace
}  // namespace engine::ui
