/*
 * Waits a frame, checks that the view still exists and can be animated, then hands over to its
 * PlayAsync.
 */
#include "game/ui/AwaitViewAsync.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/task/Waits.h"
#include "game/ui/IAnimatedView.h"

namespace game {

engine::Task<> AwaitViewAsync(engine::Object* view, bool open, engine::CancellationToken token) {
  if (!view) throw engine::NullReferenceException("AwaitViewAsync needs a view");
  // The view may be destroyed during the frame wait, so a Ref is held and asked again afterwards
  // instead of reusing the raw pointer.
  const engine::Ref<engine::Object> held(view);
  co_await engine::NextFrame(engine::PlayerLoopTiming::Update, token);
  engine::Object* current = held.Get();
  if (!current) throw engine::NullReferenceException("AwaitViewAsync: the view was destroyed");
  auto* animated = dynamic_cast<IAnimatedView*>(current);
  if (!animated) throw engine::InvalidCastException("AwaitViewAsync: the view is not an IAnimatedView");
  co_await animated->PlayAsync(open, token);
}

}  // namespace game
