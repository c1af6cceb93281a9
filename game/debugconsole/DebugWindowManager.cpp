/*
 * Opens and closes the console frame and shows one selected window through a bar of tabs. Show and
 * Hide publish on two subjects, and the subscriptions made in Initialize answer by moving the
 * frame, so Initialize has to come first. Windows are looked up by key, and a tab's title is set
 * to that key, which lets Show and SelectStep pass a title to Select. Closing the frame hides the
 * windows but keeps the current one for the next opening.
 */
#include "game/debugconsole/DebugWindowManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflector.h"
#include "engine/rx/Sources.h"
#include "engine/ui/UiObservables.h"
#include "game/debugconsole/DebugConsoleHost.h"

namespace game::debugconsole {

using engine::Ref;
using engine::rx::AddTo;
using engine::rx::Unit;

void DebugWindowManager::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_openLayout", m_openLayout);
  r.Field("m_closedLayout", m_closedLayout);
  r.Field("m_target", m_target);
  r.Field("m_windowParent", m_windowParent);
  r.Field("m_tabPrefab", m_tabPrefab);
  r.Field("m_tabParent", m_tabParent);
  r.Field("m_swipeSurface", m_swipeSurface);
  r.Field("m_triggers", m_triggers);
  r.Field("m_current", m_current);
}

void DebugWindowManager::Awake() { Initialize(); }

void DebugWindowManager::Initialize() {
  if (m_initialized) return;
  m_initialized = true;
  DebugWindowManager* self = this;  // the subjects live in this component
  AddTo(m_opened.AsObservable().Subscribe([self](const Unit&) { self->ApplyLayout(self->m_openLayout.Get()); }), this);
  AddTo(m_closed.AsObservable().Subscribe([self](const Unit&) { self->ApplyLayout(self->m_closedLayout.Get()); }), this);
  Ref<DebugWindowManager> ref(this);
  for (const auto& triggerRef : m_triggers) {
    ConsoleTrigger* trigger = triggerRef.Get();
    if (!trigger) continue;
    trigger->Setup(this);
    AddTo(trigger->OpenRequested().Subscribe([ref](const Unit&) {
      if (ref) ref->Show();
    }),
          this);
    AddTo(trigger->CloseRequested().Subscribe([ref](const Unit&) {
      if (ref) ref->Hide();
    }),
          this);
  }
  // m_isOpen starts true, so this call passes Hide's guard and publishes; it has to follow the
  // subscriptions above, or the closed layout would not be applied at start-up.
  Hide();
  DebugConsoleHost::Instance()->AddPage([](DebugMenuBuilder&) {});
}

void DebugWindowManager::ApplyLayout(engine::ui::RectTransform* layout) {
  engine::ui::RectTransform* target = m_target.Get();
  if (!layout || !target) return;
  target->SetPosition(layout->Position());
  target->SetRotation(layout->Rotation());
  target->SetLocalScale(layout->LocalScale());
  target->SetPivot(layout->Pivot());
  target->SetAnchorMin(layout->AnchorMin());
  target->SetAnchorMax(layout->AnchorMax());
  // Anchored position and size delta are measured against the anchors and pivot, so they are
  // written after them.
  target->SetAnchoredPosition(layout->AnchoredPosition());
  target->SetSizeDelta(layout->SizeDelta());
}

void DebugWindowManager::Show() {
  if (m_isOpen) return;
  m_isOpen = true;
  m_opened.OnNext(Unit{});
  // The frame has its open layout before the window appears; selecting by title brings back the
  // window that was current when the frame closed.
  if (DebugWindow* current = m_current.Get()) Select(current->Title());
}

void DebugWindowManager::Hide() {
  if (!m_isOpen) return;
  m_isOpen = false;
  m_closed.OnNext(Unit{});
  HideAll();
}

void DebugWindowManager::HideAll() {
  for (const auto& [key, window] : m_windows) {
    if (window && window->IsShown()) window->Hide();
  }
}

DebugWindow* DebugWindowManager::OpenWindow(const std::string& key, int order, engine::GameObject* prefab) {
  Ref<DebugWindow> existing;
  if (m_windows.TryGetValue(key, existing)) return existing.Get();
  if (!prefab) return nullptr;
  engine::GameObject* instance = engine::Instantiate(prefab, m_windowParent.Get(), false);
  instance->SetActive(true);
  auto* window = instance->GetComponent<DebugWindow>();
  if (!window) {
    engine::Object::DestroyImmediate(instance);
    return nullptr;
  }
  m_windows.Add(key, Ref<DebugWindow>(window));
  if (!m_tabPrefab) throw engine::NullReferenceException("DebugWindowManager has no tab prefab");
  engine::GameObject* tabObject = engine::Instantiate(m_tabPrefab.Get(), m_tabParent.Get(), false);
  tabObject->SetActive(true);
  auto* tab = tabObject->GetComponent<DebugWindowTab>();
  if (!tab) throw engine::NullReferenceException("The console's tab prefab carries no DebugWindowTab");
  tab->SetTitle(key);
  tab->Order = order;

  Ref<DebugWindowManager> self(this);
  Ref<DebugWindow> windowRef(window);
  Ref<DebugWindowTab> tabRef(tab);
  if (engine::ui::Button* button = tab->m_button.Get()) {
    AddTo(engine::ui::OnClickAsObservable(*button).Subscribe([self, windowRef, key](const Unit&) {
      if (!self || !windowRef) return;
      // A click on the shown window's tab hides it and leaves m_current as it is.
      if (!windowRef->IsShown()) self->Select(key);
      else windowRef->Hide();
    }),
          this);
  }
  // CloseWindow destroys just the window's object; this subscription then drops its tab from the
  // list and destroys the tab object.
  AddTo(engine::rx::OnDestroyAsObservable(instance).Subscribe([self, tabRef](const Unit&) {
    if (!self || !tabRef) return;
    std::erase_if(self->m_tabs, [&](const Ref<DebugWindowTab>& t) { return t.Raw() == tabRef.Raw(); });
    engine::Object::Destroy(tabRef->GetGameObject());
  }),
        this);

  m_tabs.emplace_back(tab);
  // Equal orders keep their opening order: with A at 10 and B at 20, a new C at 10 gives A, C, B
  // with indexes 0, 1, 2.
  std::stable_sort(m_tabs.begin(), m_tabs.end(),
                   [](const Ref<DebugWindowTab>& a, const Ref<DebugWindowTab>& b) { return a.Raw()->Order < b.Raw()->Order; });
  for (size_t i = 0; i < m_tabs.size(); ++i) {
    if (DebugWindowTab* t = m_tabs[i].Get()) {
      t->GetTransform()->SetSiblingIndex(static_cast<int>(i));
      t->Index = static_cast<int>(i);
    }
  }
  window->Attach(tab);
  return window;
}

void DebugWindowManager::CloseWindow(const std::string& key) {
  Ref<DebugWindow> window;
  if (!m_windows.TryGetValue(key, window)) return;
  // The key is freed before the object is destroyed, so the same key can be opened again at once.
  m_windows.Remove(key);
  if (window) engine::Object::Destroy(window->GetGameObject());
}

void DebugWindowManager::Select(const std::string& key) {
  Ref<DebugWindow> window;
  // An unknown key or a destroyed window returns before HideAll, so the window on screen stays.
  if (!m_windows.TryGetValue(key, window) || !window) return;
  HideAll();
  window->Show();
  m_current = window;
}

void DebugWindowManager::SelectStep(int step) {
  if (m_tabs.empty()) return;
  DebugWindow* current = m_current.Get();
  if (!current) {
    if (DebugWindowTab* first = m_tabs.front().Get()) Select(first->Title());
    return;
  }
  const int last = static_cast<int>(m_tabs.size()) - 1;
  int i = current->Index() + step;
  // With three tabs last is 2: stepping on from index 2 gives 3 and wraps to 0, stepping back from
  // 0 gives -1 and wraps to 2.
  if (i < 0) i = last;
  if (i > last) i = 0;
  if (DebugWindowTab* tab = m_tabs[static_cast<size_t>(i)].Get()) Select(tab->Title());
}

void DebugWindowManager::SelectNext() { SelectStep(+1); }
void DebugWindowManager::SelectPrevious() { SelectStep(-1); }

}  // namespace game::debugconsole
