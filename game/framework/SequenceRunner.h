#pragma once
// SequenceRunner: the hidden component that owns every sequence and advances them all once per frame
// (its Update) with the frame's scaled delta. Sequences sit in a dense list, live ones first; a slot
// table maps each handle's slot to its position, and freed slots keep their Sequence object parked
// for reuse, so steady-state play allocates nothing.
//
// Per frame, for each live sequence in list order (sequences made during the walk are reached too):
// an owned sequence whose owner was destroyed is removed; a paused, idle or finished one is skipped;
// otherwise its steps run from the cursor until one blocks, so callbacks, true predicates and
// finished waits chain within the frame, and every wait reached adds the frame's whole delta.
// When a step's callable appends to, restarts or kills its own sequence, that sequence stops for
// the frame and goes on next frame from where the change left its cursor (the first step after an
// append). An error of a step's callable leaves the update; the step runs again next frame.

#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/Sequence.h"
#include "game/framework/SequenceStep.h"

namespace game {

class SequenceRunner final : public engine::MonoBehaviour {
 public:
  SequenceRunner();
  ENGINE_TYPE_NAME(SequenceRunner)

  // The runner, made on its host on first use while playing; null when the application is not playing.
  static SequenceRunner* Instance();
  // Forgets the remembered runner; runs when play starts.
  static void Reset();

  // Takes a free slot (or a new one) for a new, idle sequence and returns it.
  int Allocate();
  // Rewinds the slot's sequence to its first step and appends step; a ninth step throws
  // ArgumentOutOfRangeException (the sequence stays rewound with its eight steps).
  void AddStep(int slot, const SequenceStep& step);
  // Binds the slot's sequence to an owner (null: none).
  void SetOwner(int slot, engine::MonoBehaviour* owner);
  // Resets the slot's sequence: no owner, idle, not paused, no steps. A negative slot warns.
  void ResetSequence(int slot);
  // Frees the slot. A negative slot warns; a sequence without steps (or one already freed) logs an
  // error and nothing changes.
  void Remove(int slot);
  // Sets the paused flag of the slot's sequence; a paused sequence keeps its cursor and elapsed time.
  void SetPaused(int slot, bool paused);

  // Advances every live sequence (called by the engine once per frame).
  void Update() override;

  // Number of live sequences.
  int LiveCount() const noexcept { return m_liveCount; }
  // Number of slots ever made (live and free).
  int SlotCount() const noexcept { return static_cast<int>(m_slots.size()); }
  // The slot's sequence (live, or parked when the slot is free).
  const Sequence& SequenceOf(int slot) const;
  // Position of the slot's sequence in the dense list.
  int DenseIndexOf(int slot) const;
  // The sequence at a position of the dense list.
  const Sequence& SequenceAt(int position) const;

 private:
  struct SequenceSlot {
    int m_nextFree;    // next free slot (-1: end of the free list, or in use)
    int m_denseIndex;  // position of the slot's Sequence object in m_sequences
  };

  Sequence& At(int slot);
  void CheckSlot(int slot) const;
  static void ResetFields(Sequence& sequence);
  void FreeSlot(int slot);
  void Advance(Sequence& sequence, double deltaTime);
  static bool TickWait(Sequence& sequence, const WaitStep& wait, double deltaTime, uint32_t version);

  std::vector<SequenceSlot> m_slots;
  std::vector<std::unique_ptr<Sequence>> m_sequences;
  int m_freeHead = -1;
  int m_liveCount = 0;

  static inline engine::Ref<SequenceRunner> s_runner;
};

}  // namespace game
