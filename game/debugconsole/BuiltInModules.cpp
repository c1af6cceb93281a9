/*
 * Opens three console pages and keeps two of them up to date from per-frame and timer streams.
 * Their subscriptions are tied with AddTo to the console's game object, so they end with it, and a
 * hidden page gets no new status. The rows of the memory page write plain fields that the timer
 * callback reads at its next tick, except the interval row, which also replaces the timer.
 */
#include "game/debugconsole/BuiltInModules.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/rx/Sources.h"
#include "game/debugconsole/DebugConsoleBootstrap.h"

namespace game::debugconsole {

using engine::rx::AddTo;

// [SECTION] Frame rate

std::vector<FrameRateStep> PerformanceHud::MakeSteps(float alpha) {
  // Thresholds must run from high to low, because ColorFor stops at the first one the ratio
  // reaches; the 0 entry takes what is left.
  return {{0.9f, {0.0f, 1.0f, 0.0f, alpha}},
          {0.7f, {1.0f, 1.0f, 0.0f, alpha}},
          {0.5f, {1.0f, 0.5f, 0.0f, alpha}},
          {0.0f, {1.0f, 0.0f, 0.0f, alpha}}};
}

// At 45 fps with a target of 60 the ratio is 0.75: the 0.9 step is passed, the 0.7 step stops the
// loop and yellow results. Each visited step overwrites the colour, so fallback comes back only
// for an empty list.
engine::Color PerformanceHud::ColorFor(const std::vector<FrameRateStep>& steps, float ratio, const engine::Color& fallback) {
  engine::Color color = fallback;
  for (const FrameRateStep& step : steps) {
    color = step.Color;
    if (step.Threshold <= ratio) break;
  }
  return color;
}

void PerformanceHud::Setup(DebugConsoleBootstrap& console) {
  DebugPage* page = console.OpenPage(Key, true);
  if (!page) return;
  page->SetTitle(Title);
  // The steps take over the alpha of the page's accent colour, so later recolouring keeps its
  // transparency.
  if (m_steps.empty()) m_steps = MakeSteps(page->AccentColor().a);
  engine::Ref<DebugPage> pageRef(page);
  auto steps = m_steps;
  AddTo(engine::rx::EveryUpdate().Subscribe([pageRef, steps](const long&) {
    DebugPage* p = pageRef.Get();
    if (!p || !p->IsShown()) return;
    const float delta = engine::Time::UnscaledDeltaTime();
    // Keeps the division below from running on zero; the last status stays on the page.
    if (delta <= 0.0f) return;
    const float fps = 1.0f / delta;
    const float ratio = fps / static_cast<float>(engine::Application::TargetFrameRate());
    p->SetStatus(fmt::format("{:.1f}", fps));
    p->SetAccentColor(ColorFor(steps, ratio, p->AccentColor()));
  }),
        console.GetGameObject());
}

// [SECTION] Memory

void MemoryReadoutModule::Setup(DebugConsoleBootstrap& console) {
  m_page = console.OpenPage(Key, true);
  if (!m_page) return;
  m_page->SetTitle(Title);
  // The console keeps its modules; everything below ends with the console's object first.
  MemoryReadoutModule* self = this;
  engine::Ref<DebugConsoleBootstrap> consoleRef(&console);
  engine::GameObject* owner = console.GetGameObject();
  m_page->Build([self, consoleRef, owner](DebugMenuBuilder& menu) {
    AddTo(menu.AddButton("Refresh", [self] { self->Refresh(); }), owner);
    AddTo(menu.AddToggle("Enabled", self->m_enabled, [self](bool b) { self->m_enabled = b; }), owner);
    AddTo(menu.AddSlider("Interval (s)", static_cast<float>(self->m_intervalSeconds), 0.0f, 30.0f, true,
                         [self, consoleRef](float v) {
                           // The cast drops the fraction: 2.9 becomes 2, and 0.5 becomes 0, the
                           // every-frame setting.
                           self->m_intervalSeconds = static_cast<int>(v);
                           if (DebugConsoleBootstrap* c = consoleRef.Get()) self->RestartTimer(*c);
                         }),
          owner);
    AddTo(menu.AddToggle("Pause while touching", self->m_pauseWhileTouching,
                         [self](bool b) { self->m_pauseWhileTouching = b; }),
          owner);
  });
  // Touching: set at once; cleared once no touch has lasted the release delay.
  auto touches = engine::rx::EveryUpdate()
                     .Select([](const long&) { return engine::Input::TouchCount() > 0; })
                     .DistinctUntilChanged()
                     .Share();
  AddTo(touches.Where([](const bool& t) { return t; }).Subscribe([self](const bool&) { self->m_touching = true; }), owner);
  // Throttle lets a change through only after it has stood for the whole delay: a finger lifted at
  // 10 s and put down again at 13 s never clears the flag. This relies on DistinctUntilChanged,
  // since values arriving every frame would keep restarting the delay.
  AddTo(touches.Throttle(static_cast<float>(m_touchReleaseDelayMs) / 1000.0f).Subscribe([self](const bool& t) {
    if (!t) self->m_touching = false;
  }),
        owner);
  RestartTimer(console);
}

void MemoryReadoutModule::RestartTimer(DebugConsoleBootstrap& console) {
  // Drops the old timer first; it would otherwise go on refreshing beside the new one until the
  // console's object ends.
  if (m_timer) m_timer->Dispose();
  MemoryReadoutModule* self = this;
  const float period = static_cast<float>(m_intervalSeconds);
  m_timer = AddTo(engine::rx::Timer(period, period).Subscribe([self](const long&) {
    DebugPage* page = self->m_page.Get();
    // m_touching counts only with the pause option on, so its initial true does not hold back the
    // readout by default.
    if (page && page->IsShown() && self->m_enabled && !(self->m_pauseWhileTouching && self->m_touching)) self->Refresh();
  }),
                  console.GetGameObject());
}

// The button calls this directly, so a manual refresh works even while the readout is disabled or
// paused.
void MemoryReadoutModule::Refresh() {
  DebugPage* page = m_page.Get();
  if (!page || !page->IsShown()) return;
  const double mebibytes = static_cast<double>(engine::SystemInfo::MallocBytesInUse()) / 1048576.0;
  page->SetStatus(fmt::format("{:.1f} MiB", mebibytes));
}

// [SECTION] Title

void TitlePageModule::Setup(DebugConsoleBootstrap& console) {
  if (DebugPage* page = console.OpenPage(Key, true)) page->SetTitle(Title);
}

}  // namespace game::debugconsole
