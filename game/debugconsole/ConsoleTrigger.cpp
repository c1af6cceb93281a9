/*
 * Turns button clicks and horizontal drags into open and close requests, and relays pointer events
 * to whatever lies under the pass-through object. A request runs through an engine event to the
 * subscribers of OpenRequested or CloseRequested; the triggers themselves never change the
 * console's state. Setup has to come first, because the stored manager tells the button which
 * request to make and tells the pass-through where the swipe surface is and whether to forward.
 */
#include "game/debugconsole/ConsoleTrigger.h"

#include <cmath>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/rx/Sources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiObservables.h"
#include "game/debugconsole/DebugConsoleHost.h"
#include "game/debugconsole/DebugWindowManager.h"

namespace game::debugconsole {

using engine::rx::Unit;

namespace {
// Wraps an event as a stream in which each subscription adds its own listener and disposing it
// removes that listener. The event is held by raw pointer, so owner must be the object that
// contains it: keep is tested before each use of the pointer.
engine::rx::Observable<Unit> StreamOf(engine::Event<>& event, engine::Object* owner) {
  engine::Ref<engine::Object> keep(owner);
  engine::Event<>* e = &event;
  return engine::rx::Observable<Unit>([keep, e](engine::rx::ObserverPtr<Unit> observer) -> engine::rx::DisposablePtr {
    if (!keep) return engine::rx::EmptyDisposable();
    auto sink = std::make_shared<engine::rx::Sink<Unit>>(std::move(observer));
    const int id = e->AddListener([sink] { sink->OnNext(Unit{}); });
    return engine::rx::MakeDisposable([keep, e, id, sink] {
      // The sink is stopped whether or not the owner still exists; only the removal of the
      // listener depends on it.
      sink->Stop();
      if (keep.Raw()) e->RemoveListener(id);
    });
  });
}
}  // namespace

ConsoleTrigger::ConsoleTrigger() = default;
ConsoleTrigger::~ConsoleTrigger() = default;

void ConsoleTrigger::Setup(DebugWindowManager* manager) { m_manager = manager; }

DebugWindowManager* ConsoleTrigger::Manager() const { return m_manager.Get(); }

void ConsoleTrigger::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_manager", m_manager);
  r.Field("m_onOpen", m_onOpen);
  r.Field("m_onClose", m_onClose);
}

engine::rx::Observable<Unit> ConsoleTrigger::OpenRequested() { return StreamOf(m_onOpen, this); }
engine::rx::Observable<Unit> ConsoleTrigger::CloseRequested() { return StreamOf(m_onClose, this); }

void ConsoleToggleButton::Reflect(engine::Reflector& r) {
  ConsoleTrigger::Reflect(r);
  r.Field("m_button", m_button);
  r.Field("m_canvasGroup", m_canvasGroup);
}

void ConsoleToggleButton::Setup(DebugWindowManager* manager) {
  ConsoleTrigger::Setup(manager);
  engine::ui::Button* button = m_button.Get();
  if (!button) return;
  DebugConsoleHost::Instance()->AddPage([](DebugMenuBuilder&) {});
  ConsoleToggleButton* self = this;  // the subscription ends with this component
  engine::rx::AddTo(engine::ui::OnClickAsObservable(*button).Subscribe([self](const Unit&) {
    DebugWindowManager* m = self->Manager();
    // With no manager stored, a click asks to open.
    if (m && m->IsOpen()) self->RequestClose();
    else self->RequestOpen();
  }),
                    this);
}

void EventPassThrough::Reflect(engine::Reflector& r) { ConsoleTrigger::Reflect(r); }

void EventPassThrough::Setup(DebugWindowManager* manager) {
  ConsoleTrigger::Setup(manager);
  engine::ui::EventTrigger* surface = manager ? manager->m_swipeSurface.Get() : nullptr;
  // When the surface sits on this same object, its drags reach the handlers here directly, and a
  // relay would run them twice.
  if (!surface || surface->GetGameObject() == GetGameObject()) return;
  EventPassThrough* self = this;
  using engine::ui::EventTriggerType;
  // The last branch stands for EndDrag, which holds because the loop below passes only these three
  // types.
  auto relay = [self](EventTriggerType type) {
    return [self, type](engine::ui::BaseEventData& data) {
      auto* pointer = dynamic_cast<engine::ui::PointerEventData*>(&data);
      if (!pointer || self->IsDestroyed()) return;
      if (type == EventTriggerType::BeginDrag) self->OnBeginDrag(*pointer);
      else if (type == EventTriggerType::Drag) self->OnDrag(*pointer);
      else self->OnEndDrag(*pointer);
    };
  };
  for (EventTriggerType type : {EventTriggerType::BeginDrag, EventTriggerType::Drag, EventTriggerType::EndDrag}) {
    engine::Event<engine::ui::BaseEventData&>& event = surface->On(type);
    const int id = event.AddListener(relay(type));
    // The listener keeps this component as a raw pointer, so its removal is tied to the
    // component's end; the surface may be gone by then and is checked again.
    engine::Ref<engine::ui::EventTrigger> keep(surface);
    engine::rx::AddTo(engine::rx::MakeDisposable([keep, type, id] {
      if (engine::ui::EventTrigger* s = keep.Raw()) s->On(type).RemoveListener(id);
    }),
                      this);
  }
}

engine::GameObject* EventPassThrough::NextObjectBelow(const engine::ui::PointerEventData& e) {
  DebugWindowManager* manager = Manager();
  if (manager && manager->IsOpen()) return nullptr;
  engine::ui::EventSystem* system = engine::ui::EventSystem::Current();
  if (!system) return nullptr;
  std::vector<engine::ui::RaycastResult> results;
  system->RaycastAll(e.position, results);
  int index = -1;
  for (size_t i = 0; i < results.size(); ++i) {
    if (results[i].gameObject == GetGameObject()) {
      index = static_cast<int>(i);
      break;
    }
  }
  // With hits {A, this, C} the index is 1 and C is returned. When this object is not among the
  // hits the index stays -1, so the topmost hit is taken; when it is the last hit, there is
  // nothing below.
  const size_t next = static_cast<size_t>(index + 1);
  if (next >= results.size()) return nullptr;
  engine::GameObject* below = results[next].gameObject;
  return below && !below->IsDestroyed() ? below : nullptr;
}

void EventPassThrough::OnEndDrag(engine::ui::PointerEventData& e) {
  const float dx = e.pressPosition.x - e.position.x;
  const float dy = e.pressPosition.y - e.position.y;
  // The differences are press minus release: from (300, 200) to (120, 230) gives dx 180 and dy
  // -30, a swipe to the left that asks to close. A mostly vertical drag asks for nothing, while an
  // exact diagonal counts as horizontal.
  if (std::abs(dx) >= std::abs(dy) && dx != 0.0f) {
    if (dx > 0.0f) RequestClose();
    else RequestOpen();
  }
  // Forwarding follows the request, so if a subscriber has opened the console by now,
  // NextObjectBelow yields null and the event goes no further.
  Forward(e, &IEndDragHandler::OnEndDrag);
}

}  // namespace game::debugconsole
