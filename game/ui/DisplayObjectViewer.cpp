/*
 * Keeps display copies keyed by object-table row index and shows one at a time on a turntable.
 * GetOrSpawn has to run for a row before SetSelection picks a binding with that row, because
 * selecting only looks the copy up. A selection asks for a turn, which Update carries out in two
 * phases: a timed rest, then a steady spin. When the selection moves on, the old copy is hidden
 * and kept for reuse, not destroyed.
 */
#include "game/ui/DisplayObjectViewer.h"

#include <memory>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/save/SaveManager.h"

namespace game {

void DisplayObjectViewer::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_turntable", m_turntable);
  r.Field("m_turnDelaySeconds", m_turnDelaySeconds);
  r.Field("m_turnSpeed", m_turnSpeed);
}

void DisplayObjectViewer::GetOrSpawn(int rowIndex) {
  if (m_copies.count(rowIndex)) return;
  const ObjectMaster& row = MasterDataStore::ObjectTable().All()[rowIndex];
  engine::GameObject* prefab = ObjectAssetCache::Instance().At(row.ID().View()).Prefab();
  engine::GameObject* copy = engine::Instantiate(prefab, m_turntable.Get(), false);
  auto* logic = copy->GetComponentInChildren<ThrowableObject>(true);
  if (!logic) throw engine::InvalidOperationException("DisplayObjectViewer: the prefab has no ThrowableObject");
  // The map holds the object that carries the ThrowableObject, which may be a child of the spawned
  // root, so showing and hiding act on that object and not on the root.
  engine::GameObject* stored = logic->GetGameObject();
  m_copies.emplace(rowIndex, engine::Ref<engine::GameObject>(stored));
  if (auto* body = stored->GetComponentInChildren<engine::Rigidbody>(true)) {
    body->SetUseGravity(false);
    body->SetKinematic(true);
  }
  if (auto* collider = stored->GetComponentInChildren<engine::Collider>(true)) collider->SetEnabled(false);
  logic->SetEnabled(false);
}

engine::GameObject* DisplayObjectViewer::CopyOf(int rowIndex) const {
  const auto it = m_copies.find(rowIndex);
  return it == m_copies.end() ? nullptr : it->second.Get();
}

void DisplayObjectViewer::ResetState(engine::GameObject* copy) {
  if (auto* animator = copy->GetComponentInChildren<engine::Animator>(false)) animator->SetInteger(StateParameter, 0);
}

void DisplayObjectViewer::HideAll() {
  for (auto& [index, copy] : m_copies) {
    if (!copy || !copy->ActiveSelf()) continue;
    ResetState(copy.Get());
    copy->SetActive(false);
  }
}

void DisplayObjectViewer::SetSelection(ItemDataBinding* binding) {
  // The old binding is kept before the overwrite because its row index finds the copy to hide.
  // Selecting the same binding again hides and reshows its copy, which resets its state value and
  // restarts the rest.
  const engine::Ref<ItemDataBinding> previous = m_selection;
  m_selection = engine::Ref<ItemDataBinding>(binding);
  if (previous) {
    engine::GameObject* old = CopyOf(previous->RowIndex());
    if (!old) return;
    ResetState(old);
    old->SetActive(false);
  }
  if (!binding) {
    HideAll();
    return;
  }
  engine::GameObject* shown = CopyOf(binding->RowIndex());
  if (!shown) throw std::out_of_range("DisplayObjectViewer: no display copy of the selected row");
  shown->SetActive(true);
  RequestTurn(m_turnDelaySeconds);
}

void DisplayObjectViewer::TriggerCurrent() {
  if (!m_selection) return;
  engine::GameObject* copy = CopyOf(m_selection->RowIndex());
  if (!copy) throw std::out_of_range("DisplayObjectViewer: no display copy of the selected row");
  if (!copy->ActiveSelf()) return;
  if (auto* animator = copy->GetComponentInChildren<engine::Animator>(false)) animator->SetTrigger(TriggerName);
  if (m_waiting) RequestTurn(m_turnDelaySeconds);
}

// Starts the rest over, whether the turntable is resting or already spinning. m_turnActive is
// never cleared, so after the first request the turntable keeps turning even with nothing
// selected.
void DisplayObjectViewer::RequestTurn(float delaySeconds) {
  if (m_turntable) m_turntable->SetLocalRotation(engine::Quaternion::Identity());
  m_turnActive = true;
  m_restRemaining = delaySeconds;
  m_waiting = true;
}

void DisplayObjectViewer::Update() {
  if (!m_turnActive || !m_turntable) return;
  const float dt = engine::Time::DeltaTime();
  if (m_waiting) {
    m_restRemaining -= dt;
    if (m_restRemaining > 0) return;
    // The frame that uses up the rest also turns by its whole dt; at 90 degrees per second and
    // 0.02 s that is 1.8 degrees.
    m_waiting = false;
  }
  m_turntable->SetRotation(m_turntable->Rotation() * engine::Quaternion::AngleAxis(m_turnSpeed * dt, engine::Vector3::Up()));
}

bool DisplayObjectViewer::IsObjectUnlocked(const ObjectMaster& row) {
  std::shared_ptr<AchievementProgressRecord> record;
  if (!SaveManager::Instance().TryGetAchievementRecord(row.UnlockAchievementId().View(), record) || !record) return true;
  return record->IsCompleted();
}

}  // namespace game
