/*
 * Holds one process-wide state, built on first use, that the repeat operations share; the reset
 * registered along with it replaces the whole state.
 */
#include "game/ui/InputHook.h"

#include "engine/core/StaticState.h"
#include "engine/core/Time.h"

namespace game::InputHook {
namespace {
struct State {
  std::array<engine::rx::DisposablePtr, 2> repeats;
  // Starting at -10 keeps PolledRecently false before a first poll: at frame 0 the difference is
  // 10, above the limit of 1.
  std::array<int, 2> polledFrame{-10, -10};
};
State& Get() {
  static State state;
  static const bool reset = (engine::RegisterStaticReset([] { Get() = State(); }), true);
  (void)reset;
  return state;
}
}  // namespace

std::array<engine::rx::DisposablePtr, 2>& ActiveRepeats() { return Get().repeats; }

void Invoke() {
  for (auto& handle : Get().repeats) {
    if (handle) handle->Dispose();
  }
}

void NotePolled(int holder) { Get().polledFrame[static_cast<size_t>(holder)] = engine::Time::FrameCount(); }

bool PolledRecently(int holder) { return engine::Time::FrameCount() - Get().polledFrame[static_cast<size_t>(holder)] <= 1; }

}  // namespace game::InputHook
