#pragma once
// UiSystem: the user-interface toolkit's frame work, run once per frame at PostLateUpdate (after the
// scripts, before the renderer):
//   1. every canvas's transforms are checked for poses changed from outside (a tween of a scale);
//   2. when anything marked the layout dirty: each root canvas takes the screen's size and scale,
//      then its layout runs (inputs bottom up, controllers top down; horizontal, then vertical) and
//      every rectangle whose place or size changed has its graphics rebuilt;
//   3. dirty graphics rebuild their meshes (in the canvas's world space: screen pixels);
//   4. when any mesh, colour, alpha, mask or the hierarchy changed, the draw list is batched again:
//      canvases by sorting order, graphics in hierarchy order, one batch per run of one texture and
//      one clip rectangle.
// A frame in which nothing changed does none of that. The renderer draws the draw list after the
// cameras; pointer raycasts read the draw order kept with it.

#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/RenderFrame.h"

namespace engine::ui {

class Canvas;
class Graphic;

// One graphic in draw order, with what raycasts need.
struct DrawnGraphic {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas
  bool clipped = false;      // inside a RectMask2D
  engine::Rect clip;         // pixels, when clipped
  bool blocksRaycasts = true;
};

// Counters of the work the last update did (for tests and benchmarks).
struct UiStats {
  int layoutPasses = 0;
  int rebuiltGraphics = 0;
  int batchBuilds = 0;
};

class UiSystem {
 public:
  // Joins the running engine's player loop (once per engine) and hands the draw list to the renderer.
  static void EnsureRegistered();

  static void AddCanvas(Canvas* canvas);
  static void RemoveCanvas(Canvas* canvas);
  static void AddGraphic(Graphic* graphic);
  static void RemoveGraphic(Graphic* graphic);

  // Asks for a layout pass at the next update.
  static void SetLayoutDirty() noexcept;
  // Asks for the graphic's mesh to be rebuilt at the next update.
  static void SetVerticesDirty(Graphic* graphic);
  // Asks for the draw list to be batched again (alpha, masks, order).
  static void SetBatchDirty() noexcept;
  // Every graphic rebuilds (a glyph atlas grew: the texts' texture coordinates moved).
  static void SetAllGraphicsDirty();

  // A canvas group's interactability changed: the selectables refresh their transitions (the
  // selectables install the hook).
  static void NotifyInteractableChanged();
  static void SetInteractableChangedHook(void (*hook)());

  // Changes whenever a canvas is enabled or disabled or a rect transform changes parent, so graphics
  // may keep the canvas they found.
  static uint64_t HierarchyGeneration() noexcept;
  static void BumpHierarchyGeneration() noexcept;

  // Runs the layout pass now when anything asked for one (scroll views read content sizes between
  // frames).
  static void EnsureLayout();

  // The frame's work, now (what the player loop runs; tests and benchmarks call it directly).
  static void Update();

  static const UiDrawList& DrawList();
  // Every drawn graphic, back to front (the raycast order is this one reversed).
  static const std::vector<DrawnGraphic>& DrawOrder();
  // Active root canvases, by sorting order.
  static const std::vector<Canvas*>& RootCanvases();
  static const UiStats& LastStats();
};

}  // namespace engine::ui
