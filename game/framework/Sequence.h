#pragma once
// Sequence: one slot's script of at most eight steps, with its cursor and the time spent on the
// current wait. Owned and reused by the SequenceRunner; game code holds a SequenceHandle instead.

#include <array>
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/SequenceStep.h"

namespace game {

class Sequence {
 public:
  static constexpr int MaxSteps = 8;
  static constexpr int8_t Idle = -1;

  explicit Sequence(int slot) noexcept : m_slot(slot) {}

  int StepCount() const noexcept { return m_stepCount; }
  // Index of the step to run next; Idle (-1) when made, reset or finished.
  int Cursor() const noexcept { return m_cursor; }
  float Elapsed() const noexcept { return m_elapsed; }
  bool IsPaused() const noexcept { return m_paused; }
  engine::MonoBehaviour* Owner() const noexcept { return m_owner.Get(); }
  int Slot() const noexcept { return m_slot; }

 private:
  friend class SequenceRunner;

  std::array<SequenceStep, MaxSteps> m_steps{};
  float m_elapsed = 0;
  uint8_t m_stepCount = 0;
  int8_t m_cursor = Idle;
  bool m_paused = false;
  engine::Ref<engine::MonoBehaviour> m_owner;
  int m_slot;
  // Bumped by every append, reset and removal, so the runner notices a step's callable changing it.
  uint32_t m_version = 0;
};

}  // namespace game
