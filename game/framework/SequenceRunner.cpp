/*
 * Keeps sequences in two arrays: m_slots, indexed by handle slot, points into m_sequences, whose
 * first m_liveCount entries are live and the rest parked. Allocate extends the live range by one,
 * AddStep fills the sequence, Update walks the live range and Advance runs the steps, and FreeSlot
 * swaps a sequence out of the range. A slot's m_denseIndex and its Sequence's position must change
 * together. m_version tells Advance that a callable changed the sequence it is running.
 */
#include "game/framework/SequenceRunner.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "game/framework/SequenceRunnerHost.h"

namespace game {

// [SECTION] Hosts

SequenceRunner* SequenceRunner::Instance() {
  if (SequenceRunner* runner = s_runner.Get()) return runner;
  engine::GameObject* host = SequenceRunnerHost::Get();
  if (!host) return nullptr;
  engine::RegisterStaticReset(&SequenceRunner::Reset);
  s_runner = host->AddComponent<SequenceRunner>();
  return s_runner.Get();
}

void SequenceRunner::Reset() { s_runner = nullptr; }

// [SECTION] Slots

SequenceRunner::SequenceRunner() {
  m_slots.reserve(8);
  m_sequences.reserve(8);
}

void SequenceRunner::CheckSlot(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(m_slots.size())) {
    throw engine::ArgumentOutOfRangeException(
        fmt::format("No sequence slot {} (the runner has {}) (Parameter 'slot')", slot, m_slots.size()));
  }
}

// Looks the position up on every call because FreeSlot moves sequences about; only the slot number
// stays fixed.
Sequence& SequenceRunner::At(int slot) {
  CheckSlot(slot);
  return *m_sequences[static_cast<size_t>(m_slots[static_cast<size_t>(slot)].m_denseIndex)];
}

const Sequence& SequenceRunner::SequenceOf(int slot) const { return const_cast<SequenceRunner*>(this)->At(slot); }

int SequenceRunner::DenseIndexOf(int slot) const {
  CheckSlot(slot);
  return m_slots[static_cast<size_t>(slot)].m_denseIndex;
}

const Sequence& SequenceRunner::SequenceAt(int position) const {
  if (position < 0 || position >= static_cast<int>(m_sequences.size())) {
    throw engine::ArgumentOutOfRangeException("No sequence at that position (Parameter 'position')");
  }
  return *m_sequences[static_cast<size_t>(position)];
}

int SequenceRunner::Allocate() {
  ++m_liveCount;
  if (m_freeHead == -1) {
    // No free slot means no parked objects: the new one goes at the end, which is the last live position.
    const int n = static_cast<int>(m_sequences.size());
    // Held by pointer, so the Sequence& in Advance stays valid when a step's callable allocates
    // and the vector grows.
    m_sequences.push_back(std::make_unique<Sequence>(n));
    m_slots.push_back(SequenceSlot{-1, n});
    return n;
  }
  // FreeSlot parks each object just past the live range and pushes its slot as the head, so the
  // head's object is the one the raised m_liveCount now takes in; nothing has to move.
  const int slot = m_freeHead;
  SequenceSlot& record = m_slots[static_cast<size_t>(slot)];
  m_freeHead = record.m_nextFree;
  record.m_nextFree = -1;
  return slot;
}

void SequenceRunner::AddStep(int slot, const SequenceStep& step) {
  Sequence& s = At(slot);
  s.m_cursor = 0;
  s.m_elapsed = 0;
  // Bumped before the capacity check, so Advance also stops when a callable catches the exception
  // of a ninth step.
  ++s.m_version;
  if (s.m_stepCount >= Sequence::MaxSteps) {
    throw engine::ArgumentOutOfRangeException(
        fmt::format("A sequence holds at most {} steps (Parameter 'step')", Sequence::MaxSteps));
  }
  s.m_steps[s.m_stepCount] = step;
  ++s.m_stepCount;
}

void SequenceRunner::SetOwner(int slot, engine::MonoBehaviour* owner) { At(slot).m_owner = owner; }

void SequenceRunner::SetPaused(int slot, bool paused) { At(slot).m_paused = paused; }

void SequenceRunner::ResetFields(Sequence& sequence) {
  // Elapsed time and the old step records stay: the next append clears what it needs.
  sequence.m_owner = nullptr;
  sequence.m_cursor = Sequence::Idle;
  sequence.m_paused = false;
  sequence.m_stepCount = 0;
  ++sequence.m_version;
}

void SequenceRunner::ResetSequence(int slot) {
  if (slot < 0) {
    engine::Log::Warning(fmt::format("SequenceRunner: invalid sequence slot {}.", slot));
    return;
  }
  ResetFields(At(slot));
}

void SequenceRunner::Remove(int slot) {
  if (slot < 0) {
    engine::Log::Warning(fmt::format("SequenceRunner: invalid sequence slot {}.", slot));
    return;
  }
  // A slot past the end of the table throws here, while a negative one has only warned.
  const int dense = DenseIndexOf(slot);
  const Sequence& s = *m_sequences[static_cast<size_t>(dense)];
  // A parked sequence (its slot already free) is never freed twice, even when a stale handle refilled it.
  if (s.m_stepCount == 0 || dense >= m_liveCount) {
    engine::Log::Error(fmt::format("SequenceRunner: sequence slot {} (position {}) holds no live steps; not removed.",
                                   slot, dense));
    return;
  }
  FreeSlot(slot);
}

// With slots 0, 1, 2 at positions 0, 1, 2, freeing slot 0 gives b = 0, c = 2, f = 2: slot 0 now
// points to position 2, slot 2 to position 0, and the two objects swap to match.
void SequenceRunner::FreeSlot(int slot) {
  const int b = m_slots[static_cast<size_t>(slot)].m_denseIndex;
  Sequence& s = *m_sequences[static_cast<size_t>(b)];
  --m_liveCount;
  const int c = m_liveCount;
  ResetFields(s);
  const int f = m_sequences[static_cast<size_t>(c)]->m_slot;
  m_slots[static_cast<size_t>(slot)] = SequenceSlot{m_freeHead, c};
  m_freeHead = slot;
  // Already the last live one: going on would overwrite the free-list link just stored with -1.
  if (f == slot) return;
  // Swap with the last live sequence, which takes the freed position.
  m_slots[static_cast<size_t>(f)] = SequenceSlot{-1, b};
  std::swap(m_sequences[static_cast<size_t>(b)], m_sequences[static_cast<size_t>(c)]);
}

// [SECTION] Update

void SequenceRunner::Update() {
  const double deltaTime = static_cast<double>(engine::Time::DeltaTime());
  // m_liveCount is read again at every position: sequences made by steps run in this frame too.
  for (int i = 0; i < m_liveCount; ++i) {
    Sequence& s = *m_sequences[static_cast<size_t>(i)];
    // Raw still yields a destroyed owner, which tells it apart from a sequence that never had one.
    if (s.m_owner.Raw() && s.m_owner.Raw()->IsDestroyed()) {
      // Freed whether or not it holds steps, so a never-filled owned sequence cannot linger.
      // The sequence that takes position i waits for the next frame.
      FreeSlot(s.m_slot);
      continue;
    }
    if (s.m_paused || s.m_cursor < 0 || s.m_cursor >= s.m_stepCount) continue;
    Advance(s, deltaTime);
  }
}

void SequenceRunner::Advance(Sequence& s, double deltaTime) {
  for (int j = s.m_cursor; j < s.m_stepCount; ++j) {
    const SequenceStep step = s.m_steps[static_cast<size_t>(j)];
    const uint32_t version = s.m_version;
    bool blocked = false;
    switch (step.m_kind) {
      case SequenceStepKind::Wait:
        blocked = TickWait(s, step.m_wait, deltaTime, version);
        break;
      case SequenceStepKind::Callback:
        step.m_callback.m_invoker(step.m_callback.m_handler, step.m_callback.m_state);
        break;
      case SequenceStepKind::WaitUntil:
        blocked = !step.m_waitUntil.m_invoker(step.m_waitUntil.m_handler, step.m_waitUntil.m_state);
        break;
    }
    // After an append or kill the cursor is already where the change put it; advancing it would
    // skip the first step or wake a reset sequence.
    if (s.m_version != version || blocked) return;
    ++s.m_cursor;
    // Overrun is dropped: with two 0.5 s waits and a delta of 0.3, the second frame ends the first
    // wait at 0.6 and the second wait starts with 0.3.
    s.m_elapsed = 0;
    if (s.m_cursor >= s.m_stepCount) {
      // The step count stays, so a finished sequence can still be removed, and an append replays
      // its old steps too.
      s.m_cursor = Sequence::Idle;
      return;
    }
  }
}

// Returns true while the wait blocks. Progress is reported before the delta is added: for 1 s and
// a delta of 0.4 the callback gets 0, 0.4, then 0.8 and 1 in the third frame.
bool SequenceRunner::TickWait(Sequence& s, const WaitStep& wait, double deltaTime, uint32_t version) {
  const float dt = static_cast<float>(deltaTime);
  if (!wait.m_handler) {
    s.m_elapsed += dt;
    return s.m_elapsed < wait.m_duration;
  }
  // The zero test keeps a wait of no duration from dividing 0 by 0.
  wait.m_invoker(wait.m_handler, wait.m_state, s.m_elapsed == 0 ? 0.0f : s.m_elapsed / wait.m_duration);
  // Leaves before adding the delta, which would otherwise count towards the first step of the
  // rewound sequence.
  if (s.m_version != version) return true;
  s.m_elapsed += dt;
  if (s.m_elapsed >= wait.m_duration) {
    wait.m_invoker(wait.m_handler, wait.m_state, 1.0f);
    if (s.m_version != version) return true;
  }
  return s.m_elapsed < wait.m_duration;
}

}  // namespace game
