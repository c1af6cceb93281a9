/*
 * Runs tweens from one process-wide list that the engine loop advances once per frame.
 * TweenAccess::Start applies the first value, then queues a shared state that the list and the
 * handles both hold. Advance moves each active state forward and settles its task at the end,
 * while handles can cancel or complete the same state between passes. Ending a tween only marks it
 * inactive; Advance removes it from the list later. Ensure ties the list to the current engine
 * generation.
 */
#include "engine/tween/Tween.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/task/TaskCompletionSource.h"

namespace engine {

namespace detail {

// Shared by the runner's list and the handles, so a handle can still report on a tween that has
// left the list.
struct TweenState {
  float duration = 0;
  double elapsed = 0;
  int startFrame = 0;  // counted from the next frame, wherever in this one it was bound
  Ease ease = Ease::Linear;
  std::optional<AnimationCurve> curve;
  bool ignoreTimeScale = false;
  std::vector<Ref<Object>> owners;
  std::function<void(float, bool)> apply;
  TaskCompletionSource<> done;
  bool active = true;

  // A curve takes precedence over the ease, and its value at 1 need not be 1.
  float Eased(float t) const { return curve ? curve->Evaluate(t) : EvaluateEase(ease, t); }
  // One destroyed owner is enough to end the tween, however many were added.
  bool OwnerGone() const {
    for (const auto& o : owners) {
      if (!o) return true;
    }
    return false;
  }
  // Applies a value; a throwing setter ends the tween with its error.
  bool Apply(float eased, bool atEnd) {
    try {
      apply(eased, atEnd);
      return true;
    } catch (...) {
      Log::Exception(std::current_exception());
      // Ends before failing the task, so code woken by the task already finds the handle inactive.
      End();
      done.TrySetException(std::current_exception());
      return false;
    }
  }
  // Releases the setter and whatever it captured, even if handles live on. It does not settle the
  // task; callers do that next.
  void End() {
    active = false;
    owners.clear();
    apply = nullptr;
  }
};

}  // namespace detail

namespace {

struct Runner {
  uint64_t generation = 0;
  bool stopped = false;  // the engine of `generation` is stopping
  std::vector<std::shared_ptr<detail::TweenState>> tweens;
};

Runner& R() {
  static Runner runner;
  return runner;
}

void Advance() {
  auto& tweens = R().tweens;
  const size_t n = tweens.size();  // tweens started during this pass begin next frame
  for (size_t i = 0; i < n; ++i) {
    // Copies the pointer because a setter may start a tween, and the push can reallocate the
    // vector.
    auto s = tweens[i];
    if (!s->active) continue;
    if (s->OwnerGone()) {
      s->End();
      s->done.TrySetCanceled();
      continue;
    }
    if (s->startFrame == Time::FrameCount()) continue;  // bound earlier in this frame
    s->elapsed += s->ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // The tolerance absorbs rounding in the summed deltas: three steps of 0.1f reach 0.3000000045,
    // just short of 0.3f (0.3000000119), and would otherwise cost a fourth frame.
    if (s->elapsed + 1e-6 >= s->duration) {
      if (s->Apply(s->Eased(1.0f), true)) {
        s->End();
        s->done.TrySetResult();
      }
    } else {
      s->Apply(s->Eased(static_cast<float>(s->elapsed / s->duration)), false);
    }
  }
  std::erase_if(tweens, [](const auto& s) { return !s->active; });
}

void Shutdown() {
  // Takes the list out first, so the loop does not walk a vector that others can change.
  auto tweens = std::move(R().tweens);
  R().tweens.clear();
  for (auto& s : tweens) {
    if (!s->active) continue;
    s->End();
    s->done.TrySetCanceled();
  }
  R().stopped = true;
}

// Registers the loop callback and the shutdown hook once per engine generation; a new generation
// also drops leftover states and lifts the stopped flag.
void Ensure() {
  Engine* engine = Engine::Current();
  if (!engine) throw InvalidOperationException("Tweens need a running engine");
  if (R().generation == engine->Generation()) {
    if (R().stopped) throw InvalidOperationException("Tweens cannot start while the engine stops");
    return;
  }
  R().generation = engine->Generation();
  R().stopped = false;
  R().tweens.clear();
  engine->Loop().Add(LoopPhase::Update, LoopOrder::Tweens, &Advance);
  engine->AddShutdownHook(&Shutdown);
}

}  // namespace

TweenHandle TweenAccess::Start(float duration, Ease ease, std::optional<AnimationCurve> curve, bool ignoreTimeScale,
                               Object* owner, std::function<void(float, bool)> apply) {
  Ensure();
  auto s = std::make_shared<detail::TweenState>();
  s->duration = duration;
  s->startFrame = Time::FrameCount();
  s->ease = ease;
  s->curve = std::move(curve);
  s->ignoreTimeScale = ignoreTimeScale;
  s->apply = std::move(apply);
  if (owner) s->owners.emplace_back(owner);
  TweenHandle handle(s);
  // Never enters the list, which also keeps a zero duration out of the division in Advance.
  if (duration <= 0) {
    if (s->Apply(s->Eased(1.0f), true)) {
      s->End();
      s->done.TrySetResult();
    }
    return handle;
  }
  // If the setter throws on the start value, the caller gets an inactive handle whose task has
  // failed.
  if (!s->Apply(s->Eased(0.0f), false)) return handle;
  R().tweens.push_back(std::move(s));
  return handle;
}

TweenHandle TweenAccess::StartLocalScale(Transform* transform, Vector3 from, Vector3 to, float duration, Ease ease,
                                         std::optional<AnimationCurve> curve, bool ignoreTimeScale) {
  if (!transform) throw ArgumentNullException("transform");
  Ref<Transform> target(transform);
  return Start(duration, ease, std::move(curve), ignoreTimeScale, transform->GetGameObject(),
               [target, from, to](float eased, bool atEnd) {
                 // Uses the exact end value to avoid interpolation rounding, but only when the
                 // easing really ends at 1; a curve ending at 0.5 stops halfway.
                 target->SetLocalScale(atEnd && eased == 1.0f ? to : Vector3::LerpUnclamped(from, to, eased));
               });
}

bool TweenHandle::IsActive() const noexcept { return m_state && m_state->active; }

void TweenHandle::Cancel() {
  if (!IsActive()) return;
  m_state->End();
  m_state->done.TrySetCanceled();
}

void TweenHandle::Complete() {
  if (!IsActive()) return;
  if (m_state->Apply(m_state->Eased(1.0f), true)) {
    m_state->End();
    m_state->done.TrySetResult();
  }
}

Task<> TweenHandle::ToTask() const {
  if (!m_state) throw InvalidOperationException("The tween handle is empty");
  return m_state->done.GetTask();
}

TweenHandle& TweenHandle::AddTo(Object* owner) {
  if (!owner) throw ArgumentNullException("owner");
  if (IsActive()) m_state->owners.emplace_back(owner);
  return *this;
}

int Tween::ActiveCount() noexcept {
  int n = 0;
  // Cancelled or completed tweens stay listed until the next Advance, so the flag is counted, not
  // the list size.
  for (auto& s : R().tweens) n += s->active;
  return n;
}

}  // namespace engine
