#pragma once
// DebugWindowManager: the console's frame on screen. It is open or closed and moves its frame
// (m_target) to the open or the closed layout (copies of two template rects) as it changes; it keeps
// the windows by key, each with a tab in the tab bar sorted by order (stable), and selects one at a
// time. Its triggers (set in the scene) ask it to open and close. It starts open and closes itself
// at start-up (Awake).

#include <string>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "game/debugconsole/ConsoleTrigger.h"
#include "game/debugconsole/DebugWindow.h"

namespace game::debugconsole {

class DebugWindowManager final : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "DebugWindowManager"; }
  void Reflect(engine::Reflector& r) override;

  // Once.
  void Initialize();
  void Show();
  void Hide();
  bool IsOpen() const noexcept { return m_isOpen; }
  engine::rx::Observable<engine::rx::Unit> Opened() const { return m_opened.AsObservable(); }
  engine::rx::Observable<engine::rx::Unit> Closed() const { return m_closed.AsObservable(); }

  // The window under key, made from prefab (hidden) with a tab when missing; null (and no instance
  // left) when the prefab carries no DebugWindow.
  DebugWindow* OpenWindow(const std::string& key, int order, engine::GameObject* prefab);
  void CloseWindow(const std::string& key);
  // Hides every window, then shows this one.
  void Select(const std::string& key);
  // The next (previous) tab's window, wrapping around; the first tab's with no current window;
  // nothing without windows.
  void SelectNext();
  void SelectPrevious();
  void HideAll();

  DebugWindow* Current() const { return m_current.Get(); }
  const std::vector<engine::Ref<DebugWindowTab>>& Tabs() const noexcept { return m_tabs; }

  engine::Ref<engine::ui::RectTransform> m_openLayout;
  engine::Ref<engine::ui::RectTransform> m_closedLayout;
  engine::Ref<engine::ui::RectTransform> m_target;
  engine::Ref<engine::Transform> m_windowParent;
  engine::Ref<engine::GameObject> m_tabPrefab;
  engine::Ref<engine::Transform> m_tabParent;
  engine::Ref<engine::ui::EventTrigger> m_swipeSurface;
  std::vector<engine::Ref<ConsoleTrigger>> m_triggers;

 protected:
  void Awake() override;

 private:
  void ApplyLayout(engine::ui::RectTransform* layout);
  void SelectStep(int step);

  bool m_initialized = false;
  bool m_isOpen = true;
  engine::Ref<DebugWindow> m_current;
  engine::Dictionary<std::string, engine::Ref<DebugWindow>> m_windows;
  std::vector<engine::Ref<DebugWindowTab>> m_tabs;
  engine::rx::Subject<engine::rx::Unit> m_opened;
  engine::rx::Subject<engine::rx::Unit> m_closed;
};

}  // namespace game::debugconsole
