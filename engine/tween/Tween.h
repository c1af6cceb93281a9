#pragma once
// Tweens: a value animated from one end to another over a duration, advanced once per frame at
// Update timing (after the Update continuations, before the scripts' Update) in scaled time unless
// asked otherwise, counted from the frame after the one it is bound in. Binding applies the start
// value at once; a tween of duration d applies exactly its end value on the frame at which d has
// elapsed (at once for d <= 0), then completes.
//
//   TweenHandle h = Tween::Create(0.0f, 1.0f, 0.5f).WithEase(Ease::OutQuad).Bind(setter).AddTo(gameObject);
//   co_await h.ToTask();
//
// A handle is IsActive until the tween completes or ends. Cancel ends it where it is (its task ends
// cancelled); Complete jumps to the end value (its task succeeds). A tween bound to an object with
// AddTo (or a local-scale tween, bound to its transform's game object) is cancelled when that object is
// destroyed, before the setter would run again. A setter that throws ends the tween: the error is
// logged and fails its task. When the engine stops, every tween is cancelled. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"
#include "engine/task/Task.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Transform;

namespace detail {
struct TweenState;
}

class TweenHandle {
 public:
  TweenHandle() = default;

  // True while the tween runs.
  bool IsActive() const noexcept;
  // Ends the tween where it is; its task ends cancelled. Nothing happens when it is not active.
  void Cancel();
  // Applies the end value and ends the tween; its task succeeds. Nothing happens when it is not active.
  void Complete();
  // A task that completes with the tween (ends cancelled when it is cancelled).
  Task<> ToTask() const;
  // Binds the tween to owner's lifetime: destroying owner cancels it. Returns this handle.
  TweenHandle& AddTo(Object* owner);

 private:
  friend struct TweenAccess;
  explicit TweenHandle(std::shared_ptr<detail::TweenState> state) : m_state(std::move(state)) {}
  std::shared_ptr<detail::TweenState> m_state;
};

// Engine-internal: starts a tween from its parts.
struct TweenAccess {
  static TweenHandle Start(float duration, Ease ease, std::optional<AnimationCurve> curve, bool ignoreTimeScale,
                           Object* owner, std::function<void(float eased, bool atEnd)> apply);
  static TweenHandle StartLocalScale(Transform* transform, Vector3 from, Vector3 to, float duration, Ease ease,
                                     std::optional<AnimationCurve> curve, bool ignoreTimeScale);
};

template <class T>
class TweenBuilder {
 public:
  TweenBuilder(T from, T to, float duration) : m_from(from), m_to(to), m_duration(duration) {}

  // The easing of the progress (Linear by default).
  TweenBuilder& WithEase(Ease ease) {
    m_ease = ease;
    m_curve.reset();
    return *this;
  }
  // Eases the progress through curve, evaluated at normalised time 0..1 (instead of an Ease).
  TweenBuilder& WithEase(AnimationCurve curve) {
    m_curve = std::move(curve);
    return *this;
  }
  // Counts unscaled frame time instead of scaled.
  TweenBuilder& WithIgnoreTimeScale(bool ignore = true) {
    m_ignoreTimeScale = ignore;
    return *this;
  }

  // Starts the tween, calling setter with each value. Throws InvalidOperationException outside play.
  TweenHandle Bind(std::function<void(const T&)> setter) const {
    T from = m_from, to = m_to;
    return TweenAccess::Start(m_duration, m_ease, m_curve, m_ignoreTimeScale, nullptr,
                              [setter = std::move(setter), from, to](float eased, bool atEnd) {
                                setter(atEnd && eased == 1.0f ? to : Interpolate(from, to, eased));
                              });
  }
  // Starts a tween of transform's local scale, bound to its game object's lifetime (Vector3 only).
  TweenHandle BindToLocalScale(Transform* transform) const
    requires std::is_same_v<T, Vector3>;

 private:
  static T Interpolate(const T& a, const T& b, float t) {
    if constexpr (std::is_same_v<T, float>) return Mathf::LerpUnclamped(a, b, t);
    else return T::LerpUnclamped(a, b, t);
  }

  T m_from, m_to;
  float m_duration;
  Ease m_ease = Ease::Linear;
  std::optional<AnimationCurve> m_curve;
  bool m_ignoreTimeScale = false;
};

namespace Tween {
// A float tween from `from` to `to` over `duration` seconds.
inline TweenBuilder<float> Create(float from, float to, float duration) { return {from, to, duration}; }
// A Vector3 tween (positions, local scales ...).
inline TweenBuilder<Vector3> Create(Vector3 from, Vector3 to, float duration) { return {from, to, duration}; }
// A colour tween (per component, unclamped).
inline TweenBuilder<Color> Create(Color from, Color to, float duration) { return {from, to, duration}; }
// Active tweens (for tests and readouts).
int ActiveCount() noexcept;
}  // namespace Tween

template <class T>
TweenHandle TweenBuilder<T>::BindToLocalScale(Transform* transform) const
  requires std::is_same_v<T, Vector3>
{
  return TweenAccess::StartLocalScale(transform, m_from, m_to, m_duration, m_ease, m_curve, m_ignoreTimeScale);
}

}  // namespace engine
