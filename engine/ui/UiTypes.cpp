// The user-interface toolkit's registered types.

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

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
  ENGINE_ASSET(FontAsset);
}

}  // namespace engine
