/*
 * Marks the batch dirty whenever the mask starts or stops clipping.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/UiSystem.h"

namespace engine::ui {

void RectMask2D::OnEnable() { UiSystem::SetBatchDirty(); }
void RectMask2D::OnDisable() { UiSystem::SetBatchDirty(); }

}  // namespace engine::ui
