#pragma once
// The event handler interfaces. A component implements the ones it answers; the event system finds
// them on the object an event targets (or, for bubbling events, the nearest ancestor with one).

#include "engine/ui/EventData.h"

namespace engine::ui {

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

#define TM_UI_HANDLER(Interface, Method, Data)       \
  class Interface : public virtual IEventSystemHandler { \
   public:                                           \
    virtual void Method(Data& eventData) = 0;        \
  };

TM_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
TM_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
TM_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
TM_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
TM_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
TM_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
TM_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
TM_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
TM_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
TM_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
TM_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
TM_UI_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
TM_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
TM_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
TM_UI_HANDLER(IMoveHandler, OnMove, AxisEventData)
TM_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
TM_UI_HANDLER(ICancelHandler, OnCancel, BaseEventData)
#undef TM_UI_HANDLER

}  // namespace engine::ui
