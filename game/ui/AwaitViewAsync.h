#pragma once
// AwaitViewAsync: waits for the next frame, then for a view's open or close animation. Screens call
// it with open true right after placing a view and with open false before releasing it.

#include "engine/core/CancellationToken.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"

namespace game {

// Next frame (Update timing), then the view's PlayAsync(open, token); never completes in the calling
// frame. A null view fails with NullReferenceException, a view that is not an IAnimatedView with
// InvalidCastException, a cancelled token with OperationCanceledException.
engine::Task<> AwaitViewAsync(engine::Object* view, bool open, engine::CancellationToken token);

}  // namespace game
