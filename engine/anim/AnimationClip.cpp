/*
 * Adds curves and events to a clip, so that its length reaches the last key and its events stay in
 * time order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

void AnimationClip::SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve) {
  if (curve.Length() > 0) m_length = std::max(m_length, curve.Keys().back().time);
  m_curves.push_back({std::move(path), std::move(type), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // An event goes after those of equal time, so ties keep the order of adding.
  auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  m_events.insert(at, std::move(event));
}

}  // namespace engine
