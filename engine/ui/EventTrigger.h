/*
 * Routes each handler interface into one function, Fire, which runs the callbacks of the entries
 * whose eventID matches. Entries come from reflection, from On, or from direct edits through
 * Triggers, and all share one vector in which order matters. The component implements all of these
 * interfaces whether or not it has a matching entry, so a search for a handler finds it either
 * way; an event without an entry does nothing.
 */
#pragma once
// EventTrigger: answers any of the event system's events on its object with an event of its own per
// entry (authored in scenes as "m_Delegates": [{ "eventID": 4, "callback": { "m_PersistentCalls": [...] } }]),
// so an object reacts to pointer, selection, move, submit or cancel events without code.

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

// Scene files store these numbers, so existing values must not be renumbered. They don't follow
// the order of the handler interfaces.
enum class EventTriggerType {
  PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5, Drop = 6,
  Scroll = 7, UpdateSelected = 8, Select = 9, Deselect = 10, Move = 11, InitializePotentialDrag = 12,
  BeginDrag = 13, EndDrag = 14, Submit = 15, Cancel = 16
};

class EventTrigger final : public MonoBehaviour,
                           public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                           public IPointerUpHandler, public IPointerClickHandler, public IInitializePotentialDragHandler,
                           public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler,
                           public IScrollHandler, public IUpdateSelectedHandler, public ISelectHandler,
                           public IDeselectHandler, public IMoveHandler, public ISubmitHandler, public ICancelHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    // Event data has no PersistentValue form, so a persistent listener in event-defined mode
    // passes no argument and suits a parameterless method. Runtime listeners get the data itself.
    Event<BaseEventData&> callback;
    void Reflect(Reflector& r) {
      r.Field("eventID", eventID);
      r.Field("callback", callback);
    }
  };

  std::string_view TypeName() const override { return "EventTrigger"; }
  void Reflect(Reflector& r) override;

  // Direct edits may leave several entries for one event: Fire runs them all in order, while On
  // returns the first.
  std::vector<Entry>& Triggers() noexcept { return m_delegates; }
  // The entry for an event, added when absent.
  Event<BaseEventData&>& On(EventTriggerType type);

  // The data reaches callbacks as BaseEventData&, so a listener that needs the pointer position or
  // move direction must cast it to the derived type.
  void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Fire(EventTriggerType::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }
  void OnUpdateSelected(BaseEventData& e) override { Fire(EventTriggerType::UpdateSelected, e); }
  void OnSelect(BaseEventData& e) override { Fire(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Fire(EventTriggerType::Deselect, e); }
  void OnMove(AxisEventData& e) override { Fire(EventTriggerType::Move, e); }
  void OnSubmit(BaseEventData& e) override { Fire(EventTriggerType::Submit, e); }
  void OnCancel(BaseEventData& e) override { Fire(EventTriggerType::Cancel, e); }

 private:
  // Runs a copy of each matching callback, so listeners added to the entry during the call wait
  // for the next event.
  void Fire(EventTriggerType type, BaseEventData& data);
  std::vector<Entry> m_delegates;
};

}  // namespace engine::ui
