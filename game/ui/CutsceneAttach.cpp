/*
 * Drives the card swap from the director's events, not from Play and Stop directly. Play stores
 * the targets and starts the director; OnPlayed then places the anchors, fills the holders and
 * hides the targets, and OnStopped undoes this. Start has to run first, since it registers both
 * listeners, and OnDestroy removes them.
 */
#include "game/ui/CutsceneAttach.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "game/presentation/PoseScaleTweenTrack.h"

namespace game {

void CutsceneAttach::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_director", m_director);
  r.Field("m_anchorA", m_anchorA);
  r.Field("m_holderA", m_holderA);
  r.Field("m_anchorB", m_anchorB);
  r.Field("m_holderB", m_holderB);
}

void CutsceneAttach::Set(engine::PlayableDirector* director, engine::Transform* anchorA, ItemDataBinding* holderA,
                         engine::Transform* anchorB, ItemDataBinding* holderB) {
  m_director = engine::Ref<engine::PlayableDirector>(director);
  m_anchorA = engine::Ref<engine::Transform>(anchorA);
  m_holderA = engine::Ref<ItemDataBinding>(holderA);
  m_anchorB = engine::Ref<engine::Transform>(anchorB);
  m_holderB = engine::Ref<ItemDataBinding>(holderB);
}

void CutsceneAttach::Start() {
  if (!m_director) return;
  // Both listeners capture a bare this, so OnDestroy has to remove them before the object goes
  // away.
  m_playedListener = m_director->Played().AddListener([this](engine::PlayableDirector&) { OnPlayed(); });
  m_stoppedListener = m_director->Stopped().AddListener([this](engine::PlayableDirector&) { OnStopped(); });
}

void CutsceneAttach::OnDestroy() {
  if (!m_director) return;
  // An id of -1 means Start has not registered that listener.
  if (m_playedListener >= 0) m_director->Played().RemoveListener(m_playedListener);
  if (m_stoppedListener >= 0) m_director->Stopped().RemoveListener(m_stoppedListener);
}

void CutsceneAttach::Play(ItemDataBinding* targetA, ItemDataBinding* targetB, engine::Transform* parent) {
  // Stopping comes before the new targets are stored, so a stop event raised here shows the
  // previous pair again and does not clear the new one.
  if (m_director) m_director->Stop();
  m_targetA = engine::Ref<ItemDataBinding>(targetA);
  m_targetB = engine::Ref<ItemDataBinding>(targetB);
  if (parent) {
    if (m_anchorA) m_anchorA->SetParent(parent, true);
    if (m_anchorB) m_anchorB->SetParent(parent, true);
  }
  if (m_director) m_director->Play();
}

void CutsceneAttach::Stop() {
  if (m_director) m_director->Stop();
}

void CutsceneAttach::OnPlayed() {
  // Without both targets nothing is moved, shown or hidden.
  if (!m_targetA || !m_targetB) return;
  engine::Transform* a = m_targetA->GetTransform();
  engine::Transform* b = m_targetB->GetTransform();
  if (m_anchorA) {
    m_anchorA->SetPosition(a->Position());
    // The world scale is matched because anchor and target can sit under differently scaled
    // parents.
    SetWorldScale(*m_anchorA, a->LossyScale());
  }
  if (m_anchorB) {
    m_anchorB->SetPosition(b->Position());
    SetWorldScale(*m_anchorB, b->LossyScale());
  }
  if (m_holderA) m_holderA->GetGameObject()->SetActive(true);
  if (m_holderB) m_holderB->GetGameObject()->SetActive(true);
  // Crosswise: each holder starts at one target's place with the other target's item.
  if (m_holderA) m_holderA->CopyFrom(*m_targetB);
  if (m_holderB) m_holderB->CopyFrom(*m_targetA);
  m_targetA->SetVisible(false);
  m_targetB->SetVisible(false);
}

void CutsceneAttach::OnStopped() {
  // Clearing the targets keeps a further stop from changing their visibility again. The anchors
  // and holders below are put back even when no targets were stored.
  if (m_targetA && m_targetB) {
    m_targetA->SetVisible(true);
    m_targetB->SetVisible(true);
    m_targetA = nullptr;
    m_targetB = nullptr;
  }
  if (m_anchorA) m_anchorA->SetParent(GetTransform(), true);
  if (m_anchorB) m_anchorB->SetParent(GetTransform(), true);
  if (m_holderA) m_holderA->GetGameObject()->SetActive(false);
  if (m_holderB) m_holderB->GetGameObject()->SetActive(false);
}

}  // namespace game
