/*
 * Exercises console start-up and pages, the colour steps of the performance display, and the
 * tabbed window manager with its hotkeys, on objects built in code. Both fixtures add the main
 * component to an inactive object, fill in its references and only then activate it, because
 * activation runs the start-up. Scripted key presses and object destruction are followed by a
 * world step before their effect is checked.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"
#include "game/debugconsole/BuiltInModules.h"
#include "game/debugconsole/DebugConsoleBootstrap.h"
#include "game/debugconsole/DebugWindowManager.h"
#include "game/debugconsole/hotkeys/ConsoleHotkeys.h"
#include "tests/game/debugconsole/ConsoleTestSupport.h"

namespace game::debugconsole {
namespace {

using engine::GameObject;
using namespace testsupport;

// Provides a menu and a console that is still switched off, so each test chooses when start-up
// happens.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderrSink(false); }
  void TearDown() override { engine::Log::SetStderrSink(true); }

  // A console whose start-up runs when it is activated.
  DebugConsoleBootstrap* MakeConsole(bool withBuilder = true) {
    // Placed under the inactive templates parent, so the page prefab itself is not shown.
    GameObject* page = MakeBox("Page", menu.templates, {200, 30});
    auto* p = page->AddComponent<DebugPage>();
    p->m_label = MakeBox("Label", page, {200, 30})->AddComponent<engine::ui::Text>();
    p->m_accent = page->AddComponent<engine::ui::Image>();
    consoleObject = MakeUi("Console", menu.canvas);
    // Has to come before AddComponent, or start-up would run without the page prefab and the menu
    // builder.
    consoleObject->SetActive(false);
    auto* console = consoleObject->AddComponent<DebugConsoleBootstrap>();
    console->m_pagePrefab = page;
    if (withBuilder) console->m_menuBuilder = menu.builder;
    return console;
  }

  // Declared before the menu, so the world exists when MenuFixture creates its objects and is
  // destroyed after the fixture.
  engine::testing::TestWorld world;
  MenuFixture menu;
  GameObject* consoleObject = nullptr;
};

// Compares the dynamic types, so the order of the modules is checked too. Separate calls must
// return separate objects, or set-up done for one console would carry over to the next.
TEST_F(ConsoleTest, DiscoveryMakesTheThreeModulesFreshForEveryCall) {
  const auto first = DebugConsoleBootstrap::DiscoverModules();
  const auto second = DebugConsoleBootstrap::DiscoverModules();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(typeid(*first[0]), typeid(PerformanceHud));
  EXPECT_EQ(typeid(*first[1]), typeid(MemoryReadoutModule));
  EXPECT_EQ(typeid(*first[2]), typeid(TitlePageModule));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(first[i].get(), second[i].get());
    EXPECT_FALSE(first[i]->IsSetUp());
  }
}

TEST_F(ConsoleTest, StartUpHidesTheConsoleAndSetsUpEachModuleOnce) {
  DebugConsoleBootstrap* console = MakeConsole();
  consoleObject->SetActive(true);
  EXPECT_TRUE(console->IsInitialized());
  EXPECT_FALSE(consoleObject->ActiveSelf());
  // One page for each of the three modules.
  EXPECT_EQ(consoleObject->GetTransform()->ChildCount(), 3);
  const size_t rows = menu.builder->Items().size();
  EXPECT_EQ(rows, 3u + 4u);  // a toggle per page, the memory rows
  // A repeated call must add nothing: the pages stay at three and the rows at seven.
  console->Initialize();
  EXPECT_EQ(consoleObject->GetTransform()->ChildCount(), 3);
  EXPECT_EQ(menu.builder->Items().size(), rows);

  DebugPage* fps = console->OpenPage(PerformanceHud::Key, true);
  DebugPage* memory = console->OpenPage(MemoryReadoutModule::Key, true);
  // Start-up left the console hidden, so it is shown before the frames that refresh the page
  // texts.
  console->SetShown(true);
  world.Step(2);
  EXPECT_EQ(fps->m_label->GetText(), "FPS : 60.0");
  // The same green that a ratio of 0.95 gives in the colour test below.
  EXPECT_EQ(fps->m_accent->Color(), (engine::Color{0, 1, 0, 1}));
  EXPECT_TRUE(memory->Status().ends_with(" MiB")) << memory->Status();
  EXPECT_TRUE(memory->m_label->GetText().starts_with("Memory : ")) << memory->m_label->GetText();
}

// The show argument matters only when a page is created. A page opened hidden stays hidden when it
// is requested again with true, and the same page comes back.
TEST_F(ConsoleTest, OpenPageIgnoresShowForAnOpenPageAndReplacesADestroyedOne) {
  DebugConsoleBootstrap* console = MakeConsole();
  consoleObject->SetActive(true);
  DebugPage* page = console->OpenPage("extra", false);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->GetGameObject()->ActiveSelf());
  EXPECT_EQ(console->OpenPage("extra", true), page);
  EXPECT_FALSE(page->GetGameObject()->ActiveSelf());

  // The reference turns false once the page is destroyed, while Raw still gives the old address
  // for comparison.
  engine::Ref<DebugPage> old(page);
  engine::Object::Destroy(page->GetGameObject());
  world.Step();
  // The destroyed page no longer counts as open, so a new one is made and this time the show
  // argument applies.
  DebugPage* again = console->OpenPage("extra", true);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(old);
  EXPECT_NE(again, old.Raw());
  EXPECT_TRUE(again->GetGameObject()->ActiveSelf());

  console->ClosePage("extra");
  // Closing an unknown key must do no harm.
  console->ClosePage("never opened");
  world.Step();
  // Only the addresses are compared; the closed page is not accessed any more.
  EXPECT_EQ(console->OpenPage("extra", false) == again, false);
}

TEST_F(ConsoleTest, WithoutAMenuBuilderNoPageOpensAndAnErrorIsLogged) {
  DebugConsoleBootstrap* console = MakeConsole(false);
  consoleObject->SetActive(true);
  EXPECT_EQ(console->OpenPage("any", true), nullptr);
  // A lower bound, so the test does not depend on how many errors start-up and OpenPage log
  // between them.
  EXPECT_GE(world.CountLogs(engine::LogType::Error), 1);
}

// A ratio of 50/60, about 0.83, gives yellow, 0.5 orange and 0.95 green. The negative ratio lies
// below every step and must still give red rather than the fallback, which is used when there are
// no steps. The grey fallback matches none of the step colours.
TEST(PerformanceHudColors, TheRatioToTheTargetPicksTheColour) {
  const auto steps = PerformanceHud::MakeSteps(1.0f);
  const engine::Color fallback{0.5f, 0.5f, 0.5f, 1};
  struct Case {
    float ratio;
    engine::Color expected;
  };
  for (const Case& c : {Case{50.0f / 60.0f, {1, 1, 0, 1}}, Case{0.5f, {1, 0.5f, 0, 1}}, Case{0.95f, {0, 1, 0, 1}},
                        Case{-30.0f, {1, 0, 0, 1}}}) {
    EXPECT_EQ(PerformanceHud::ColorFor(steps, c.ratio, fallback), c.expected) << c.ratio;
  }
  EXPECT_EQ(PerformanceHud::ColorFor({}, 0.1f, fallback), fallback);
}

// Builds a window manager with tab and window templates, two layouts to switch between and a
// hotkey trigger.
class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = MakeCanvas()->GetGameObject();
    templates = MakeUi("Templates", canvas);
    templates->SetActive(false);
    GameObject* tab = MakeBox("Tab", templates, {80, 20});
    auto* t = tab->AddComponent<DebugWindowTab>();
    t->m_graphic = tab->AddComponent<engine::ui::Image>();
    t->m_button = tab->AddComponent<engine::ui::Button>();
    t->m_label = MakeBox("Label", tab, {80, 20})->AddComponent<engine::ui::Text>();
    window = MakeBox("Window", templates, {100, 100});
    window->AddComponent<PanelWindow>();
    GameObject* managerObject = MakeUi("Manager", canvas);
    // Kept inactive until the prefabs, parents, layouts and triggers are set; the last line of
    // SetUp starts it.
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<DebugWindowManager>();
    manager->m_tabPrefab = tab;
    manager->m_tabParent = MakeUi("Tabs", canvas)->GetTransform();
    manager->m_windowParent = MakeUi("Windows", canvas)->GetTransform();
    manager->m_target = Rt(MakeBox("Frame", canvas, {300, 300}));
    manager->m_openLayout = Rt(MakeBox("Open", canvas, {300, 300}));
    manager->m_closedLayout = Rt(MakeBox("Closed", canvas, {300, 300}));
    // The open layout stays at 0, so the target's position alone tells which layout is applied.
    manager->m_closedLayout->SetAnchoredPosition({0, -2000});
    hotkeysObject = MakeUi("Hotkeys", canvas);
    // Inactive while the actions get their names and bindings, so they are complete when the
    // component is activated.
    hotkeysObject->SetActive(false);
    hotkeys = hotkeysObject->AddComponent<ConsoleHotkeys>();
    hotkeys->m_openAction.m_name = "Open";
    hotkeys->m_openAction.m_bindings = {"<Keyboard>/f1"};
    hotkeys->m_closeAction.m_name = "Close";
    hotkeys->m_closeAction.m_bindings = {"<Keyboard>/f2"};
    hotkeysObject->SetActive(true);
    // Added before the manager is activated, so the trigger is in the list when the manager
    // starts.
    manager->m_triggers.emplace_back(hotkeys);
    managerObject->SetActive(true);
  }

  engine::testing::TestWorld world;
  // Created before SetUp runs, so the device exists when the key bindings become active.
  engine::Keyboard& keyboard = engine::ScriptedInput::AddKeyboard();
  GameObject* canvas = nullptr;
  GameObject* templates = nullptr;
  GameObject* window = nullptr;
  GameObject* hotkeysObject = nullptr;
  DebugWindowManager* manager = nullptr;
  ConsoleHotkeys* hotkeys = nullptr;
};

// Two calls to Show are one change of state, so the second must not raise the event again.
TEST_F(WindowManagerTest, StartsClosedInTheClosedLayoutAndOpensOncePerChange) {
  EXPECT_FALSE(manager->IsOpen());
  EXPECT_EQ(manager->m_target->AnchoredPosition(), (engine::Vector2{0, -2000}));
  int opened = 0;
  auto sub = manager->Opened().Subscribe([&](const engine::rx::Unit&) { ++opened; });
  manager->Show();
  manager->Show();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(manager->m_target->AnchoredPosition(), (engine::Vector2{0, 0}));
  // The callback refers to a local counter, so the subscription ends before the counter goes out
  // of scope.
  sub->Dispose();
}

// Orders 5, 1 and 5 give the tabs b, a, c: the lower order comes first and equal orders keep the
// sequence in which they were opened.
TEST_F(WindowManagerTest, TabsSortByOrderAndSelectionWrapsAround) {
  manager->SelectNext();  // no windows: nothing
  EXPECT_EQ(manager->Current(), nullptr);
  DebugWindow* a = manager->OpenWindow("a", 5, window);
  DebugWindow* b = manager->OpenWindow("b", 1, window);
  DebugWindow* c = manager->OpenWindow("c", 5, window);
  // Reopening returns the existing window and ignores the new order. With 9, a would move behind
  // c, but it stays at index 1.
  EXPECT_EQ(manager->OpenWindow("a", 9, window), a);
  ASSERT_EQ(manager->Tabs().size(), 3u);
  EXPECT_EQ(b->Index(), 0);
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(c->Index(), 2);
  EXPECT_FALSE(a->IsShown());
  EXPECT_FALSE(a->GetGameObject()->ActiveSelf());

  manager->SelectNext();  // from nothing: the first tab's window
  EXPECT_EQ(manager->Current(), b);
  // Going back from index 0 wraps to index 2, and the next step forward wraps to 0 again.
  manager->SelectPrevious();
  EXPECT_EQ(manager->Current(), c);
  EXPECT_TRUE(c->IsShown());
  manager->SelectNext();
  EXPECT_EQ(manager->Current(), b);
  EXPECT_FALSE(c->IsShown());

  b->Tab()->m_button->OnClick().Invoke();  // the shown window's tab hides it
  EXPECT_FALSE(b->IsShown());
  // Hiding a window through its tab does not deselect it.
  EXPECT_EQ(manager->Current(), b);

  manager->CloseWindow("c");
  // The step lets the closed window's object go before the children are counted.
  world.Step();
  EXPECT_EQ(manager->Tabs().size(), 2u);
  // A prefab without a window component gives null and must leave no copy behind, so only a and b
  // remain under the parent.
  GameObject* plain = MakeUi("NotAWindow", templates);
  EXPECT_EQ(manager->OpenWindow("x", 0, plain), nullptr);
  EXPECT_EQ(manager->m_windowParent->ChildCount(), 2);
}

// Presses and releases are separated by a step, so that a frame sees the key held down. Each key
// works in one direction only and must not act as a toggle.
TEST_F(WindowManagerTest, TheHotkeysOpenWithOneKeyAndCloseWithTheOther) {
  using engine::Key;
  using engine::ScriptedInput;
  ScriptedInput::PressKey(Key::F2);  // closing a closed console does nothing
  world.Step(2);
  ScriptedInput::ReleaseKey(Key::F2);
  EXPECT_FALSE(manager->IsOpen());
  ScriptedInput::PressKey(Key::F1);
  world.Step();
  ScriptedInput::ReleaseKey(Key::F1);
  world.Step();
  EXPECT_TRUE(manager->IsOpen());
  ScriptedInput::PressKey(Key::F1);  // opening an open console does nothing
  world.Step();
  ScriptedInput::ReleaseKey(Key::F1);
  world.Step();
  EXPECT_TRUE(manager->IsOpen());

  // While the component is disabled, a full press and release of the close key must have no
  // effect.
  hotkeys->SetEnabled(false);
  ScriptedInput::PressKey(Key::F2);
  world.Step();
  ScriptedInput::ReleaseKey(Key::F2);
  world.Step();
  EXPECT_TRUE(manager->IsOpen());
  hotkeys->SetEnabled(true);
  // Lets a frame pass with the hotkeys enabled before the next press.
  world.Step();
  ScriptedInput::PressKey(Key::F2);
  world.Step();
  ScriptedInput::ReleaseKey(Key::F2);
  world.Step();
  EXPECT_FALSE(manager->IsOpen());
}

}  // namespace
}  // namespace game::debugconsole
