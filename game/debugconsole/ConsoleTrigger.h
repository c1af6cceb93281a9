#pragma once
// ConsoleTrigger: the base of the components that ask the window manager to open or close the
// console (OpenRequested, CloseRequested). The manager calls Setup once.
// ConsoleToggleButton: its button opens the closed console and closes the open one.
// EventPassThrough: while the console is closed, hands each pointer event on to the object right
// below it, and turns a horizontal swipe on the swipe surface into a request (left: close, right:
// open).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"

namespace game::debugconsole {

class DebugWindowManager;

class ConsoleTrigger : public engine::MonoBehaviour {
 public:
  ConsoleTrigger();
  ~ConsoleTrigger() override;
  std::string_view TypeName() const override { return "ConsoleTrigger"; }
  void Reflect(engine::Reflector& r) override;

  // Stores the manager.
  virtual void Setup(DebugWindowManager* manager);
  engine::rx::Observable<engine::rx::Unit> OpenRequested();
  engine::rx::Observable<engine::rx::Unit> CloseRequested();
  DebugWindowManager* Manager() const;

 protected:
  void RequestOpen() { m_onOpen.Invoke(); }
  void RequestClose() { m_onClose.Invoke(); }

  engine::Ref<DebugWindowManager> m_manager;
  engine::Event<> m_onOpen;
  engine::Event<> m_onClose;
};

class ConsoleToggleButton final : public ConsoleTrigger {
 public:
  std::string_view TypeName() const override { return "ConsoleToggleButton"; }
  void Reflect(engine::Reflector& r) override;
  void Setup(DebugWindowManager* manager) override;

  engine::Ref<engine::ui::Button> m_button;
  engine::Ref<engine::ui::CanvasGroup> m_canvasGroup;
};

class EventPassThrough final : public ConsoleTrigger,
                               public engine::ui::IPointerEnterHandler,
                               public engine::ui::IPointerExitHandler,
                               public engine::ui::IPointerDownHandler,
                               public engine::ui::IPointerUpHandler,
                               public engine::ui::IPointerClickHandler,
                               public engine::ui::IInitializePotentialDragHandler,
                               public engine::ui::IBeginDragHandler,
                               public engine::ui::IDragHandler,
                               public engine::ui::IEndDragHandler,
                               public engine::ui::IDropHandler,
                               public engine::ui::IScrollHandler {
 public:
  std::string_view TypeName() const override { return "EventPassThrough"; }
  void Reflect(engine::Reflector& r) override;
  void Setup(DebugWindowManager* manager) override;

  void OnPointerEnter(engine::ui::PointerEventData& e) override { Forward(e, &IPointerEnterHandler::OnPointerEnter); }
  void OnPointerExit(engine::ui::PointerEventData& e) override { Forward(e, &IPointerExitHandler::OnPointerExit); }
  void OnPointerDown(engine::ui::PointerEventData& e) override { Forward(e, &IPointerDownHandler::OnPointerDown); }
  void OnPointerUp(engine::ui::PointerEventData& e) override { Forward(e, &IPointerUpHandler::OnPointerUp); }
  void OnPointerClick(engine::ui::PointerEventData& e) override { Forward(e, &IPointerClickHandler::OnPointerClick); }
  void OnInitializePotentialDrag(engine::ui::PointerEventData& e) override {
    Forward(e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
  void OnBeginDrag(engine::ui::PointerEventData& e) override { Forward(e, &IBeginDragHandler::OnBeginDrag); }
  void OnDrag(engine::ui::PointerEventData& e) override { Forward(e, &IDragHandler::OnDrag); }
  void OnEndDrag(engine::ui::PointerEventData& e) override;
  void OnDrop(engine::ui::PointerEventData& e) override { Forward(e, &IDropHandler::OnDrop); }
  void OnScroll(engine::ui::PointerEventData& e) override { Forward(e, &IScrollHandler::OnScroll); }

  // The handler of kind H right below this object at the event's position (null while the console is
  // open, or when nothing lies below).
  template <class H>
  H* FindNextHandler(const engine::ui::PointerEventData& e);

 private:
  template <class H>
  void Forward(engine::ui::PointerEventData& e, void (H::*method)(engine::ui::PointerEventData&)) {
    if (H* next = FindNextHandler<H>(e)) (next->*method)(e);
  }
  engine::GameObject* NextObjectBelow(const engine::ui::PointerEventData& e);
};

template <class H>
H* EventPassThrough::FindNextHandler(const engine::ui::PointerEventData& e) {
  engine::GameObject* below = NextObjectBelow(e);
  if (!below) return nullptr;
  H* handler = engine::ui::ExecuteEvents::GetHandler<H>(below);
  // This object itself is never its own next handler.
  return dynamic_cast<EventPassThrough*>(handler) == this ? nullptr : handler;
}

}  // namespace game::debugconsole
