/*
 * Stores keys and samples the float curve they describe. The Linear, EaseInOut and Constant
 * factories build keys and pass them to a constructor, which goes through SetKeys to AddKey(const
 * Keyframe&). That overload keeps m_keys in rising time order with no two equal times, and
 * Evaluate depends on this for its binary search and for dividing by a segment's length.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"

namespace engine {

namespace {

// Unit-interval Hermite between lhs and rhs; the tangents are slopes, so they are scaled by the segment length.
float HermiteInterpolate(float time, const Keyframe& lhs, const Keyframe& rhs) {
  const float dx = rhs.time - lhs.time;
  const float m1 = lhs.outTangent * dx;
  const float m2 = rhs.inTangent * dx;
  const float t = (time - lhs.time) / dx;
  const float t2 = t * t;
  const float t3 = t2 * t;
  // The weights a and d blend the two values and always sum to 1, while b and c blend the scaled
  // tangents. From (0, 0) to (2, 10) with both tangents 5, time 1 gives t = 0.5, weights 0.5,
  // 0.125, -0.125 and 0.5, and a result of 5.
  const float a = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float b = t3 - 2.0f * t2 + t;
  const float c = t3 - t2;
  const float d = -2.0f * t3 + 3.0f * t2;
  return a * lhs.value + b * m1 + c * m2 + d * rhs.value;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) { SetKeys(keys); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) {
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
  }
  // Using the chord's slope at both ends makes the cubic a straight line. The equal-times return
  // above keeps this division away from zero.
  const float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, tangent}, Keyframe{timeEnd, valueEnd, tangent, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) {
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
  }
  return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return Linear(timeStart, value, timeEnd, value);
}

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) {
    return 0.0f;
  }
  // !(time > first) also sends NaN to the first key.
  if (!(time > m_keys.front().time)) {
    return m_keys.front().value;
  }
  if (time >= m_keys.back().time) {
    return m_keys.back().value;
  }
  // lhs.time <= time < rhs.time, so the segment has a positive length.
  const auto rhs = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                    [](float t, const Keyframe& key) { return t < key.time; });
  // The two range checks above mean rhs is neither begin nor end, so both neighbours exist. With
  // keys at 0, 1 and 2, time 1 picks the segment from 1 to 2.
  const Keyframe& right = *rhs;
  const Keyframe& left = *(rhs - 1);
  // One non-finite tangent is enough to hold the left value. This must come before the Hermite
  // step, where infinity times a zero weight would give NaN.
  if (!std::isfinite(left.outTangent) || !std::isfinite(right.inTangent)) {
    return left.value;
  }
  return HermiteInterpolate(time, left, right);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                                   [](const Keyframe& k, float t) { return k.time < t; });
  // lower_bound stops at the first key not earlier than the new one, so a duplicate time can only
  // be here. The comparison is exact.
  if (at != m_keys.end() && at->time == key.time) {
    return -1;
  }
  const auto index = at - m_keys.begin();
  m_keys.insert(at, key);
  return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
  // The key goes in flat first, so its neighbours can be found by index. A lone key keeps its zero
  // tangents.
  const int index = AddKey(Keyframe{time, value, 0.0f, 0.0f});
  if (index < 0 || m_keys.size() < 2) {
    return index;
  }
  const auto i = static_cast<std::size_t>(index);
  auto slope = [this](std::size_t from, std::size_t to) {
    return (m_keys[to].value - m_keys[from].value) / (m_keys[to].time - m_keys[from].time);
  };
  float tangent;
  if (i == 0) {
    tangent = slope(0, 1);
  } else if (i == m_keys.size() - 1) {
    tangent = slope(i - 1, i);
  } else {
    // Between (0, 0) and (3, 4), a new key (2, 4) has slopes 2 and 0, so its tangent is 1. The
    // neighbours' own tangents are left as they were.
    tangent = 0.5f * slope(i - 1, i) + 0.5f * slope(i, i + 1);
  }
  m_keys[i].inTangent = tangent;
  m_keys[i].outTangent = tangent;
  return index;
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) {
    throw ArgumentOutOfRangeException("AnimationCurve::RemoveKey: no key at index " + std::to_string(index));
  }
  m_keys.erase(m_keys.begin() + index);
}

void AnimationCurve::SetKeys(const std::vector<Keyframe>& keys) {
  // The list is emptied before keys is read, so keys must not be the reference returned by this
  // curve's own Keys().
  m_keys.clear();
  m_keys.reserve(keys.size());
  for (const Keyframe& key : keys) {
    AddKey(key);
  }
}

}  // namespace engine
