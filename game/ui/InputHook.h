#pragma once
// InputHook: the process-wide holders of the running hold-to-repeat of each menu axis (first: the
// horizontal action, slot 1; second: the vertical action, slot 2), and the frame in which a repeat
// operation of that axis last ran. Invoke ends both repeats; a handle stays in its holder after it
// ends, until the next repeat replaces it. Everything resets when play starts.

#include <array>

#include "engine/rx/Disposable.h"

namespace game::InputHook {

// Holder 0: axis of slot 1; holder 1: axis of slot 2.
std::array<engine::rx::DisposablePtr, 2>& ActiveRepeats();
// Disposes the handle in the first holder, then the one in the second, each when set.
void Invoke();
// The repeat operations note each frame they run in; a tick needs one this frame or the last.
void NotePolled(int holder);
bool PolledRecently(int holder);

}  // namespace game::InputHook
