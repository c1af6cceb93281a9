// The user-interface toolkit's registered types.

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputSystemUIInputModule.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Makes the toolkit's types and listener methods known by name through an explicit call, so
// nothing depends on static initialisation order. A new component needs a line in the first block,
// and a method that persistent listeners should reach needs one in the second.
void RegisterTypes_engine_ui() {
  using namespace engine::ui;
  ENGINE_COMPONENT(RectTransform);
  ENGINE_COMPONENT(Canvas);
  ENGINE_COMPONENT(CanvasScaler);
  ENGINE_COMPONENT(CanvasGroup);
  ENGINE_COMPONENT(RectMask2D);
  ENGINE_COMPONENT(LayoutElement);
  ENGINE_COMPONENT(HorizontalLayoutGroup);
  ENGINE_COMPONENT(VerticalLayoutGroup);
  ENGINE_COMPONENT(GridLayoutGroup);
  ENGINE_COMPONENT(ContentSizeFitter);
  ENGINE_COMPONENT(Image);
  ENGINE_COMPONENT(RawImage);
  ENGINE_COMPONENT(Text);
  // The one entry registered as an asset, since a font is shared data and not attached to a game
  // object.
  ENGINE_ASSET(FontAsset);
  ENGINE_COMPONENT(EventSystem);
  ENGINE_COMPONENT(InputSystemUIInputModule);
  ENGINE_COMPONENT(GraphicRaycaster);
  ENGINE_COMPONENT(Selectable);
  ENGINE_COMPONENT(Button);
  ENGINE_COMPONENT(Toggle);
  ENGINE_COMPONENT(ToggleGroup);
  ENGINE_COMPONENT(Slider);
  ENGINE_COMPONENT(Scrollbar);
  ENGINE_COMPONENT(ScrollRect);
  ENGINE_COMPONENT(Dropdown);
  ENGINE_COMPONENT(InputField);
  ENGINE_COMPONENT(EventTrigger);

  // Methods persistent listeners may name.
  PersistentMethods::Register("SetActive", &GameObject::SetActive);
  // The string is the name listeners use, independent of the C++ identifier: renaming the method
  // is harmless, but changing the string breaks listeners that name the old one.
  PersistentMethods::Register("SetEnabled", &Behaviour::SetEnabled);
  // The cast picks the string_view overload; the address of an overloaded method alone would not
  // tell the template which one is meant.
  PersistentMethods::Register("SetText", static_cast<void (Text::*)(std::string_view)>(&Text::SetText));
  PersistentMethods::Register("SetFillAmount", &Image::SetFillAmount);
  PersistentMethods::Register("SetAlpha", &CanvasGroup::SetAlpha);
  PersistentMethods::Register("SetInteractable", &Selectable::SetInteractable);
  PersistentMethods::Register("Select", &Selectable::Select);
  // This is the notifying setter, so a listener that switches a toggle can set off that toggle's
  // own listeners in turn.
  PersistentMethods::Register("SetIsOn", &Toggle::SetIsOn);
  // Slider, Scrollbar and Dropdown share the name SetValue; the class in the member pointer tells
  // the three entries apart.
  PersistentMethods::Register("SetValue", &Slider::SetValue);
  PersistentMethods::Register("SetValue", &Scrollbar::SetValue);
  PersistentMethods::Register("SetValue", &Dropdown::SetValue);
  PersistentMethods::Register("Show", &Dropdown::Show);
  PersistentMethods::Register("Hide", &Dropdown::Hide);
  PersistentMethods::Register("SetText", static_cast<void (InputField::*)(std::string_view)>(&InputField::SetText));
  PersistentMethods::Register("ActivateInputField", &InputField::ActivateInputField);
  PersistentMethods::Register("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
  PersistentMethods::Register("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
}

}  // namespace engine
