/*
 * Keeps the one shared current entry, plays an entry's triggers and links its events to its
 * actions. An interface event invokes Selected or Submitted, and the bound listener, either the
 * default from Awake or a list's, decides what runs. Select then goes on to SetCurrent.
 */
#include "game/ui/MenuItem.h"

#include "engine/core/Application.h"
#include "engine/core/Reflector.h"
#include "engine/core/StaticState.h"
#include "game/ui/StorePlatform.h"

namespace game {
namespace {

engine::Ref<MenuItem>& CurrentSlot() {
  static engine::Ref<MenuItem> current;
  static const bool reset = (engine::RegisterStaticReset([] { CurrentSlot() = nullptr; }), true);
  (void)reset;
  return current;
}

}  // namespace

void MenuItem::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_platformMask", m_platformMask);
  r.Field("m_animator", m_animator);
  r.Field("m_anchor", m_anchor);
}

MenuItem* MenuItem::Current() { return CurrentSlot().Get(); }

void MenuItem::SetCurrent(MenuItem* entry) {
  MenuItem* previous = Current();
  if (previous && previous != entry) previous->OnLostCurrent();
  // The slot changes between the two calls: OnLostCurrent still finds the old entry in Current,
  // OnBecameCurrent the new one. A null entry just clears the slot.
  CurrentSlot() = entry;
  if (entry) entry->OnBecameCurrent();
}

int MenuItem::SelectTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Select");
  return hash;
}
int MenuItem::DeselectTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Deselect");
  return hash;
}
int MenuItem::SubmitTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Submit");
  return hash;
}
int MenuItem::ResetTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Reset");
  return hash;
}

void MenuItem::Select() {
  PlayTrigger(SelectTriggerHash());
  SetCurrent(this);
}

bool MenuItem::Submit() {
  PlayTrigger(SubmitTriggerHash());
  return true;
}

void MenuItem::HandleSelectEvent() {
  if (!engine::Application::IsFocused()) return;
  m_selected.Invoke(this);
}

void MenuItem::RefreshPlatformVisibility() {
  // Every bit of the platform flag must be in the mask: mask 1 with flag 2 gives 0 and hides the
  // entry, while -1 has all bits set and passes.
  m_visible = HasFlags(m_platformMask, StorePlatform::Flag());
  // This also switches an inactive entry back on when the mask matches.
  GetGameObject()->SetActive(m_visible);
}

void MenuItem::PlayTrigger(int hash) {
  engine::Animator* animator = m_animator.Get();
  if (!animator || !animator->GetGameObject()->ActiveInHierarchy()) return;
  animator->SetTrigger(hash);
}

void MenuItem::ReplaceListener(Listener listener) {
  m_submitted.RemoveAllListeners();
  m_submitted.AddListener(std::move(listener));
  // Tells a later Awake to leave out its default listener, which would otherwise submit a second
  // time beside the list's.
  m_submitBound = true;
}

void MenuItem::ReplaceSelectListener(Listener listener) {
  m_selected.RemoveAllListeners();
  m_selected.AddListener(std::move(listener));
  m_selectBound = true;
}

engine::Transform* MenuItem::Anchor() const {
  if (engine::Transform* anchor = m_anchor.Get()) return anchor;
  return GetTransform();
}

void MenuItem::Awake() {
  if (!m_selectBound) m_selected.AddListener([this](MenuItem*) { Select(); });
  if (!m_submitBound) m_submitted.AddListener([this](MenuItem*) { (void)Submit(); });
}

}  // namespace game
