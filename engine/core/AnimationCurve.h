#pragma once
// A float curve of keyframes with both wrap modes at clamp:
// cubic Hermite between neighbouring keys (tangents are slopes, value per unit of time), the first key's
// value before it and the last key's value after it. An infinite tangent makes a segment a step.

#include <initializer_list>
#include <vector>

namespace engine {

// One key of an AnimationCurve: a value at a time, with the incoming and outgoing slope there.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  // An empty curve (evaluates to 0).
  AnimationCurve() = default;
  // A curve of the given keys, sorted by time (a later key at an existing time is dropped).
  AnimationCurve(std::initializer_list<Keyframe> keys);
  // A curve of the given keys, sorted by time (a later key at an existing time is dropped).
  explicit AnimationCurve(const std::vector<Keyframe>& keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); one key when the times are equal.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // An ease-in-out S curve (flat tangents) between the two points; one key when the times are equal.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // A flat line at value from timeStart to timeEnd.
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // The curve's value at time: Hermite between the keys around it, clamped outside; 0 when empty.
  float Evaluate(float time) const;

  // Inserts key in time order; returns its index, or -1 when a key already has that time.
  int AddKey(const Keyframe& key);
  // Inserts a key with smooth tangents (the average slope to its neighbours);
  // returns its index, or -1 when a key already has that time.
  int AddKey(float time, float value);
  // Removes the key at index; throws ArgumentOutOfRangeException when there is none.
  void RemoveKey(int index);
  // Replaces all keys (sorted by time; a later key at an existing time is dropped).
  void SetKeys(const std::vector<Keyframe>& keys);
  // The keys in time order.
  const std::vector<Keyframe>& Keys() const { return m_keys; }
  // The number of keys.
  int Length() const { return static_cast<int>(m_keys.size()); }

 private:
  std::vector<Keyframe> m_keys;
};

}  // namespace engine
