/*
 * Keeps process-wide lists of canvases and graphics and turns them into one batched draw list.
 * Setters called between frames only raise flags or queue graphics; Update then does the work in a
 * fixed order: root canvases, pose watch, layout, mesh rebuilds, batching. Each step feeds the
 * next: layout marks the graphics that moved, rebuilding them gives new world vertices, and
 * batching copies those vertices. The lists hold raw pointers, so a canvas or graphic has to be
 * removed before it dies.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/StaticState.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

struct State {
  bool registered = false;
  uint64_t generation = 0;
  std::vector<Canvas*> canvases;
  std::vector<Canvas*> roots;
  std::vector<Graphic*> graphics;
  std::vector<Graphic*> dirtyGraphics;
  // Swapped with dirtyGraphics for each rebuild round, so a graphic marked while others rebuild
  // lands in the other list and does not disturb the loop.
  std::vector<Graphic*> rebuilding;
  uint64_t atlasGeneration = 0;
  bool layoutDirty = true;
  bool batchDirty = true;
  int screenWidth = -1, screenHeight = -1;
  UiDrawList drawList;
  std::vector<DrawnGraphic> drawOrder;
  UiStats stats;
  void (*interactableHook)() = nullptr;
  uint64_t hierarchyGeneration = 1;
};
// A function-local static is built on first use, so code running during static initialisation can
// call this in any order.
State& S() {
  static State s;
  return s;
}

// Returns to the starting state for the next engine run. The draw list version and hierarchy
// generation go up instead of back to zero, so a number remembered from the previous run does not
// match by accident.
void Reset() {
  State& s = S();
  s.registered = false;
  s.canvases.clear();
  s.roots.clear();
  s.graphics.clear();
  s.dirtyGraphics.clear();
  s.layoutDirty = true;
  s.batchDirty = true;
  s.screenWidth = s.screenHeight = -1;
  s.drawList.vertices.clear();
  s.drawList.indices.clear();
  s.drawList.batches.clear();
  ++s.drawList.version;
  s.drawOrder.clear();
  ++s.hierarchyGeneration;
}
// The comma expression exists to run the registration during static initialisation; the bool
// itself carries no information.
const bool g_reset = (RegisterStaticReset(&Reset), true);

// Removes every occurrence and keeps the order of the rest. Both matter: dirtyGraphics can hold
// one graphic several times, and canvas order decides ties in sorting.
template <class T>
void Erase(std::vector<T*>& v, T* item) {
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

// Leaves out whether the object is active, because the tree walks below already skip inactive
// objects.
bool Usable(const Component* c) { return !c->IsDestroyed() && c->IsEnabled(); }

// ---- Pose watch ----------------------------------------------------------------------------------

void WatchPoses(RectTransform* rt) {
  if (!rt->GetGameObject()->ActiveInHierarchy()) return;
  const RectTransform::PassState& seen = rt->LayoutPassState();
  // Without a recorded pass there is nothing to compare with, and a transform that is already
  // dirty is left to the coming layout.
  if (seen.valid && !rt->IsDirty()) {
    const Vector3 p = rt->LocalPosition();
    if (p != seen.position || rt->LocalRotation() != seen.rotation || rt->LocalScale() != seen.scale) {
      // A position moved from outside moves the anchored position with it.
      const Vector2 moved(p.x - seen.position.x, p.y - seen.position.y);
      // With a recorded position of (10, 20) and a current one of (15, 20), moved is (5, 0), so an
      // anchored position of (100, 0) becomes (105, 0). A change of rotation or scale alone leaves
      // moved at zero and only marks the transform dirty.
      if (moved != Vector2::Zero()) rt->SetAnchoredPosition(rt->AnchoredPosition() + moved);
      rt->MarkDirty();
    }
  }
  for (const auto& child : rt->RectChildren()) {
    if (RectTransform* c = child.Get()) WatchPoses(c);
  }
}

// ---- Layout ------------------------------------------------------------------------------------

void CalcInputs(RectTransform* rt, int axis) {
  // Children come first, so that a parent's layout elements can add up sizes their children have
  // already worked out.
  for (const auto& child : rt->RectChildren()) {
    RectTransform* c = child.Get();
    if (c && c->GetGameObject()->ActiveInHierarchy()) CalcInputs(c, axis);
  }
  for (const auto& [comp, e] : rt->ComponentRoles().layoutElements) {
    if (!Usable(comp)) continue;
    if (axis == 0) e->CalculateLayoutInputHorizontal();
    else e->CalculateLayoutInputVertical();
  }
}

// Runs parents before children, the reverse of CalcInputs, because a controller sets the
// rectangles its children then lay themselves out in.
void SetLayout(RectTransform* rt, int axis) {
  rt->GetRect();
  for (const auto& [comp, c] : rt->ComponentRoles().controllers) {  // self controllers first
    if (!Usable(comp)) continue;
    if (axis == 0) c->SetLayoutHorizontal();
    else c->SetLayoutVertical();
  }
  for (const auto& child : rt->RectChildren()) {
    RectTransform* c = child.Get();
    if (c && c->GetGameObject()->ActiveInHierarchy()) SetLayout(c, axis);
  }
}

// Carries the world matrix down the tree and compares each rectangle and matrix with the last
// pass. Meshes are in world space, so a change is handed on through parentChanged and dirties the
// graphics of the whole active subtree.
void Finalize(RectTransform* rt, const Matrix4x4& parentWorld, bool parentChanged) {
  const engine::Rect rect = rt->GetRect();
  const Matrix4x4 world = parentWorld * Matrix4x4::TRS(rt->LocalPosition(), rt->LocalRotation(), rt->LocalScale());
  RectTransform::PassState& seen = rt->LayoutPassState();
  const bool changed = parentChanged || !seen.valid || rect != seen.rect || world != seen.world;
  seen.valid = true;
  seen.rect = rect;
  seen.world = world;
  // These three values are the baseline for WatchPoses. Recording them after layout keeps
  // positions set by the layout itself from looking like moves from outside.
  seen.position = rt->LocalPosition();
  seen.rotation = rt->LocalRotation();
  seen.scale = rt->LocalScale();
  if (changed) {
    for (Graphic* g : rt->ComponentRoles().graphics) {
      if (Usable(g)) g->SetVerticesDirty();
    }
  }
  for (const auto& child : rt->RectChildren()) {
    RectTransform* c = child.Get();
    if (c && c->GetGameObject()->ActiveInHierarchy()) Finalize(c, world, changed);
  }
}

void LayoutCanvas(Canvas* canvas, int width, int height) {
  canvas->UpdateRootRect(width, height);
  RectTransform* root = canvas->GetRectTransform();
  if (!root) return;
  // The horizontal axis is finished before the vertical one starts, so heights that depend on
  // width, such as wrapped text, see the final width.
  CalcInputs(root, 0);
  SetLayout(root, 0);
  CalcInputs(root, 1);
  SetLayout(root, 1);
  const Transform* parent = root->Parent();
  // Passing false loses nothing: the parent's matrix is part of the root's world matrix, so a
  // moved parent shows up in the comparison there.
  Finalize(root, parent ? parent->LocalToWorldMatrix() : Matrix4x4::Identity(), false);
}

// ---- Batching ----------------------------------------------------------------------------------

engine::Rect WorldRectOf(RectTransform* rt) {
  // Takes the axis-aligned bounds of the four corners. A 100 by 100 rectangle turned by 45 degrees
  // therefore gives about 141 by 141, and a rotated mask clips to that larger box.
  const auto corners = rt->GetWorldCorners();
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vector3& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
  const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
  const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  // The inner max keeps disjoint rectangles from getting a negative size: x ranges 0 to 10 and 20
  // to 30 give x0 = 20 and x1 = 10, which becomes an empty range at 20.
  return engine::Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Emit(State& s, Graphic* g, float alpha, bool clipped, const engine::Rect& clip) {
  const auto& verts = g->WorldVertices();
  if (verts.empty() || alpha <= 0) return;
  if (clipped && !clip.Overlaps(g->MeshBounds())) return;  // wholly masked away
  UiDrawList& list = s.drawList;
  int cx = 0, cy = 0, cw = 0, ch = 0;
  if (clipped) {
    // Rounds outward to whole pixels so that partly covered edge pixels stay visible: a clip from
    // 10.3 to 20.6 gives cx = 10 and cw = 21 - 10 = 11.
    cx = static_cast<int>(std::floor(clip.XMin()));
    cy = static_cast<int>(std::floor(clip.YMin()));
    cw = static_cast<int>(std::ceil(clip.XMax())) - cx;
    ch = static_cast<int>(std::ceil(clip.YMax())) - cy;
  }
  // A graphic's indices count from its own first vertex. If the list already holds 100 vertices,
  // its index 2 is written as 102.
  const uint32_t base = static_cast<uint32_t>(list.vertices.size());
  if (alpha >= 1) {
    list.vertices.insert(list.vertices.end(), verts.begin(), verts.end());
  } else {
    for (UiVertex v : verts) {
      // Scales a copy, leaving the graphic's cached vertices at their own alpha: 200 at a group
      // alpha of 0.5 is written as 100.
      v.color.a = static_cast<uint8_t>(std::lround(static_cast<float>(v.color.a) * alpha));
      list.vertices.push_back(v);
    }
  }
  const auto& indices = g->Indices();
  for (const SubMesh& sub : g->SubMeshes()) {
    if (sub.indexCount == 0) continue;
    // Only the last batch may be extended, since joining an earlier one would change what is drawn
    // on top. Textures A, B, A thus make three batches.
    const bool joins = !list.batches.empty() && list.batches.back().texture == sub.texture &&
                       list.batches.back().clip == clipped &&
                       (!clipped || (list.batches.back().clipX == cx && list.batches.back().clipY == cy &&
                                     list.batches.back().clipWidth == cw && list.batches.back().clipHeight == ch));
    if (!joins) {
      UiBatch b;
      b.texture = sub.texture;
      b.firstIndex = static_cast<uint32_t>(list.indices.size());
      b.clip = clipped;
      b.clipX = cx;
      b.clipY = cy;
      b.clipWidth = cw;
      b.clipHeight = ch;
      list.batches.push_back(b);
    }
    for (uint32_t i = sub.firstIndex; i < sub.firstIndex + sub.indexCount; ++i) list.indices.push_back(base + indices[i]);
    list.batches.back().indexCount += sub.indexCount;
  }
}

// Alpha, blocking and clip are passed by value, so what a group or mask changes reaches its own
// object and descendants but not its siblings.
void Walk(State& s, Canvas* canvas, RectTransform* rt, float alpha, bool blocks, bool clipped, engine::Rect clip) {
  GameObject* go = rt->GetGameObject();
  if (!go->ActiveInHierarchy()) return;
  const RectTransform::Roles& roles = rt->ComponentRoles();
  for (CanvasGroup* group : roles.canvasGroups) {
    if (!Usable(group)) continue;
    if (group->IgnoreParentGroups()) {
      // Replaces the inherited values instead of combining them: under a parent alpha of 0.5, a
      // group alpha of 0.8 gives 0.8 here and 0.4 in the other branch.
      alpha = group->Alpha();
      blocks = group->BlocksRaycasts();
    } else {
      alpha *= group->Alpha();
      blocks = blocks && group->BlocksRaycasts();
    }
  }
  // Masks are applied before the graphics below, so a mask also clips the graphics on its own
  // object.
  for (RectMask2D* mask : roles.masks) {
    if (!Usable(mask)) continue;
    const engine::Rect r = WorldRectOf(rt);
    clip = clipped ? Intersect(clip, r) : r;
    clipped = true;
  }
  for (Graphic* g : roles.graphics) {
    if (!Usable(g)) continue;
    // Recorded before Emit and regardless of its early returns, so a fully transparent graphic is
    // still in the order raycasts read.
    s.drawOrder.push_back({g, canvas, clipped, clip, blocks});
    Emit(s, g, alpha, clipped, clip);
  }
  for (const auto& child : rt->RectChildren()) {
    if (RectTransform* c = child.Get()) Walk(s, canvas, c, alpha, blocks, clipped, clip);
  }
}

void RebuildRoots(State& s) {
  s.roots.clear();
  for (Canvas* c : s.canvases) {
    if (c->IsActiveAndEnabled() && c->IsRootCanvas() && c->GetRectTransform()) s.roots.push_back(c);
  }
  // By sorting order; equal orders keep enable order (an insertion sort: few canvases, no allocation).
  for (size_t i = 1; i < s.roots.size(); ++i) {
    Canvas* c = s.roots[i];
    size_t j = i;
    // The strict comparison keeps equal orders in place: orders 2, 0, 0 become 0, 0, 2 with the
    // two zeros in their former sequence.
    for (; j > 0 && c->SortingOrder() < s.roots[j - 1]->SortingOrder(); --j) s.roots[j] = s.roots[j - 1];
    s.roots[j] = c;
  }
}

// Takes in the poses moved from outside since the last pass, then lays out when anything asked for
// it. The roots are current: adding or removing a canvas marks the layout and the batch dirty.
void WatchAndLayout(State& s) {
  // Has to come before the flag test, because a pose found changed can itself ask for the layout.
  for (Canvas* c : s.roots) WatchPoses(c->GetRectTransform());
  if (!s.layoutDirty) return;
  s.layoutDirty = false;
  for (Canvas* c : s.roots) LayoutCanvas(c, Screen::Width(), Screen::Height());
  ++s.stats.layoutPasses;
  s.layoutDirty = false;  // the pass's own settings need no second pass
}

void Batch(State& s) {
  s.drawList.vertices.clear();
  s.drawList.indices.clear();
  s.drawList.batches.clear();
  s.drawOrder.clear();
  for (Canvas* c : s.roots) {
    if (c->RenderMode() == RenderMode::WorldSpace) continue;  // drawn by no camera yet
    Walk(s, c, c->GetRectTransform(), 1.0f, true, false, engine::Rect());
  }
  ++s.drawList.version;
  ++s.stats.batchBuilds;
}

}  // namespace

void UiSystem::EnsureRegistered() {
  Engine* engine = Engine::Current();
  State& s = S();
  RenderSystem::SetUserInterface(&s.drawList);
  // Comparing the generation tells a new engine from the one already joined; without it the update
  // would be missing from the new engine's loop.
  if (!engine || (s.registered && s.generation == engine->Generation())) return;
  s.registered = true;
  s.generation = engine->Generation();
  RenderSystem::EnsureRegistered();
  engine->Loop().Add(LoopPhase::PostLateUpdate, LoopOrder::UserInterface, [] { Update(); });
  engine->AddShutdownHook([] {
    Reset();
    RenderSystem::SetUserInterface(nullptr);
  });
}

uint64_t UiSystem::HierarchyGeneration() noexcept { return S().hierarchyGeneration; }
void UiSystem::BumpHierarchyGeneration() noexcept { ++S().hierarchyGeneration; }

void UiSystem::AddCanvas(Canvas* canvas) {
  State& s = S();
  ++s.hierarchyGeneration;
  if (std::find(s.canvases.begin(), s.canvases.end(), canvas) == s.canvases.end()) s.canvases.push_back(canvas);
  s.layoutDirty = s.batchDirty = true;
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  State& s = S();
  ++s.hierarchyGeneration;
  Erase(s.canvases, canvas);
  // Taken out of the roots at once, as they may be read before the next RebuildRoots.
  Erase(s.roots, canvas);
  s.layoutDirty = s.batchDirty = true;
}

void UiSystem::AddGraphic(Graphic* graphic) {
  State& s = S();
  if (std::find(s.graphics.begin(), s.graphics.end(), graphic) == s.graphics.end()) s.graphics.push_back(graphic);
  s.batchDirty = true;
}

void UiSystem::RemoveGraphic(Graphic* graphic) {
  State& s = S();
  Erase(s.graphics, graphic);
  Erase(s.dirtyGraphics, graphic);
  // Blanked instead of erased, because a graphic may be removed while Update iterates this list,
  // and erasing would invalidate the loop's iterators.
  std::replace(s.rebuilding.begin(), s.rebuilding.end(), graphic, static_cast<Graphic*>(nullptr));
  for (DrawnGraphic& d : s.drawOrder) {
    // The entry stays, with a null graphic, until the next batching, so readers of DrawOrder must
    // check for null.
    if (d.graphic == graphic) d.graphic = nullptr;
  }
  s.batchDirty = true;
}

void UiSystem::SetLayoutDirty() noexcept { S().layoutDirty = true; }
void UiSystem::SetBatchDirty() noexcept { S().batchDirty = true; }

// Duplicates are allowed here; Update tests IsVerticesDirty before rebuilding each entry.
void UiSystem::SetVerticesDirty(Graphic* graphic) { S().dirtyGraphics.push_back(graphic); }

void UiSystem::SetAllGraphicsDirty() {
  for (Graphic* g : S().graphics) g->SetVerticesDirty();
}

void UiSystem::NotifyInteractableChanged() {
  if (auto hook = S().interactableHook) hook();
}
void UiSystem::SetInteractableChangedHook(void (*hook)()) { S().interactableHook = hook; }

void UiSystem::Update() {
  State& s = S();
  s.stats = UiStats{};
  const int w = Screen::Width(), h = Screen::Height();
  if (w != s.screenWidth || h != s.screenHeight) {
    s.screenWidth = w;
    s.screenHeight = h;
    s.layoutDirty = true;
  }
  if (s.batchDirty || s.layoutDirty) RebuildRoots(s);
  WatchAndLayout(s);
  // Rebuilding a text may grow a glyph atlas, which moves every text's texture coordinates and
  // replaces the page's texture: then everything rebuilds once more.
  for (int round = 0; round < 3 && !s.dirtyGraphics.empty(); ++round) {
    std::swap(s.dirtyGraphics, s.rebuilding);
    for (Graphic* g : s.rebuilding) {
      if (!g || !g->IsVerticesDirty() || !g->IsActiveAndEnabled()) continue;
      g->Rebuild();
      ++s.stats.rebuiltGraphics;
    }
    s.rebuilding.clear();
    if (FontAsset::AtlasGeneration() != s.atlasGeneration) {
      s.atlasGeneration = FontAsset::AtlasGeneration();
      for (Graphic* g : s.graphics) g->SetVerticesDirty();
    }
  }
  if (s.batchDirty) {
    // Cleared before batching, so a request raised during it survives to the next frame.
    s.batchDirty = false;
    Batch(s);
  }
}

// Brings only rectangles up to date; meshes and the draw list wait for the next Update.
void UiSystem::EnsureLayout() {
  State& s = S();
  if (!s.layoutDirty) return;
  RebuildRoots(s);
  // A pass between frames watches the poses too: one moved from outside since the last pass (a
  // cursor placed on an entry) would be taken for its own, and the next recomputation would put it back.
  WatchAndLayout(s);
}

const UiDrawList& UiSystem::DrawList() { return S().drawList; }
const std::vector<DrawnGraphic>& UiSystem::DrawOrder() { return S().drawOrder; }
const std::vector<Canvas*>& UiSystem::RootCanvases() { return S().roots; }
const UiStats& UiSystem::LastStats() { return S().stats; }

}  // namespace engine::ui
