#pragma once
// The console's three built-in modules, each opening one page:
// - PerformanceHud ("fps"): the frame rate of the last frame (unscaled time; a 0 s frame is skipped)
//   as the status, and an accent colour by its ratio to the target frame rate: green from 0.9, yellow
//   from 0.7, orange from 0.5, red below.
// - MemoryReadoutModule ("memory"): the allocated heap in MiB, refreshed every m_intervalSeconds
//   (0: every frame) while shown and enabled; with "Pause while touching" it pauses from a touch until
//   6 s after the last finger lifts (and for the first 6 s). Its rows: refresh, enable, interval,
//   pause while touching.
// - TitlePageModule ("title"): a page that carries the console's title.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/debugconsole/DebugModuleBase.h"
#include "game/debugconsole/DebugPage.h"

namespace game::debugconsole {

struct FrameRateStep {
  float Threshold = 0.0f;
  engine::Color Color;
};

class PerformanceHud final : public DebugModuleBase {
 public:
  static constexpr const char* Key = "fps";
  static constexpr const char* Title = "FPS";
  // The colour for ratio (fps / target): the first step whose threshold is at most ratio, else the last.
  static engine::Color ColorFor(const std::vector<FrameRateStep>& steps, float ratio, const engine::Color& fallback);
  static std::vector<FrameRateStep> MakeSteps(float alpha);

 protected:
  void Setup(DebugConsoleBootstrap& console) override;

 private:
  std::vector<FrameRateStep> m_steps;
};

class MemoryReadoutModule final : public DebugModuleBase {
 public:
  static constexpr const char* Key = "memory";
  static constexpr const char* Title = "Memory";
  static constexpr int TouchReleaseDelayMs = 6000;

  void Refresh();
  void RestartTimer(DebugConsoleBootstrap& console);
  DebugPage* Page() const { return m_page.Get(); }

 protected:
  void Setup(DebugConsoleBootstrap& console) override;

 private:
  engine::Ref<DebugPage> m_page;
  bool m_enabled = true;
  int m_intervalSeconds = 0;
  bool m_pauseWhileTouching = false;
  bool m_touching = true;
  int m_touchReleaseDelayMs = TouchReleaseDelayMs;
  engine::rx::DisposablePtr m_timer;
};

class TitlePageModule final : public DebugModuleBase {
 public:
  static constexpr const char* Key = "title";
  static constexpr const char* Title = "throwmerge developer console";

 protected:
  void Setup(DebugConsoleBootstrap& console) override;
};

}  // namespace game::debugconsole
