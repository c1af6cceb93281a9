/*
 * Turns a sprite, or a plain colour when there is none, into the quads or triangle fan that fill a
 * UI rectangle. OnPopulateMesh chooses the path: nine slices, a partial fill, or one quad, the
 * last two optionally shrunk to the sprite's aspect. Each path takes its texture coordinates from
 * SpriteUv and its tint from VertexColor. The setters mark the graphic dirty when a value really
 * changes and leave the geometry to OnPopulateMesh. Slice borders and preferred sizes both go
 * through PixelsPerUnit, so they share one scale.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("m_Sprite", m_sprite);
  r.Field("m_Type", m_type);
  r.Field("m_PreserveAspect", m_preserveAspect);
  r.Field("m_FillCenter", m_fillCenter);
  r.Field("m_FillMethod", m_fillMethod);
  r.Field("m_FillAmount", m_fillAmount);
  r.Field("m_FillClockwise", m_fillClockwise);
  r.Field("m_FillOrigin", m_fillOrigin);
  // Clamped after the fields are visited, so a stored amount outside 0..1 cannot reach the fill
  // code, just as SetFillAmount ensures for callers.
  m_fillAmount = Mathf::Clamp01(m_fillAmount);
}

void Image::SetSprite(Sprite* sprite) {
  if (sprite == m_sprite.Get()) return;
  m_sprite = Ref<Sprite>(sprite);
  // A new sprite can change the texture and the preferred size as well as the vertices, so more
  // than the mesh is marked dirty.
  SetAllDirty();
}

// Defines a setter that ignores an unchanged value and otherwise asks for new vertices. decltype
// gives the parameter the field's own type, which must match the declaration in the class.
#define TM_IMAGE_SET(name, field)       \
  void Image::name(decltype(field) v) { \
    if (field == v) return;             \
    field = v;                          \
    SetVerticesDirty();                 \
  }
TM_IMAGE_SET(SetType, m_type)
TM_IMAGE_SET(SetPreserveAspect, m_preserveAspect)
TM_IMAGE_SET(SetFillCenter, m_fillCenter)
TM_IMAGE_SET(SetFillMethod, m_fillMethod)
TM_IMAGE_SET(SetFillClockwise, m_fillClockwise)
TM_IMAGE_SET(SetFillOrigin, m_fillOrigin)
#undef TM_IMAGE_SET

void Image::SetFillAmount(float amount) {
  // Clamped before the comparison, so setting 1.5 on an image that is already full changes
  // nothing.
  amount = Mathf::Clamp01(amount);
  if (amount == m_fillAmount) return;
  m_fillAmount = amount;
  SetVerticesDirty();
}

// Sprite pixels per canvas unit. A sprite of 200 pixels per unit on a canvas with reference 100
// gives 2, so 128 sprite pixels take up 64 units. Without a canvas the reference is 100; without a
// sprite the result is 1.
float Image::PixelsPerUnit() const {
  const Canvas* c = GetCanvas();
  const float reference = c ? c->ReferencePixelsPerUnit() : 100.0f;
  return m_sprite ? m_sprite->PixelsPerUnit() / reference : 1.0f;
}

float Image::PreferredWidth() const { return m_sprite ? m_sprite->Rect().width / PixelsPerUnit() : 0; }
float Image::PreferredHeight() const { return m_sprite ? m_sprite->Rect().height / PixelsPerUnit() : 0; }

void Image::SetNativeSize() {
  auto* rt = GetRectTransform();
  if (!rt || !m_sprite) return;
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, PreferredWidth());
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, PreferredHeight());
}

// The sprite's area as a fraction of its texture: a sprite at x 64, 32 wide, in a texture 256 wide
// starts at 0.25 and spans 0.125. Without a texture the full 0..1 range is used.
engine::Rect Image::SpriteUv() const {
  if (!m_sprite || !m_sprite->Texture()) return engine::Rect(0, 0, 1, 1);
  const float w = static_cast<float>(m_sprite->Texture()->Width()), h = static_cast<float>(m_sprite->Texture()->Height());
  const engine::Rect& r = m_sprite->Rect();
  return engine::Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

void Image::OnPopulateMesh(VertexHelper& vh, const engine::Rect& rectIn) {
  engine::Rect rect = rectIn;
  // Without a border there is nothing to slice, so sliced and tiled images then fall through to
  // the single quad at the end.
  const bool sliceable = m_sprite && m_sprite->Border() != Vector4(0, 0, 0, 0);
  if ((m_type == Type::Sliced || m_type == Type::Tiled) && sliceable) {
    Sliced(vh, rect);
    return;
  }
  // Shrinks the rectangle on one axis and centres it. A 200x100 sprite in a 100x100 rectangle has
  // ratio 2 against 1, so the height becomes 50 and the quad moves up by 25. The height checks
  // keep both divisions away from zero. This comes before the fill, so a partial fill is measured
  // on the shrunk rectangle.
  if (m_preserveAspect && m_sprite && m_sprite->Rect().height > 0 && rect.height > 0 &&
      (m_type == Type::Simple || m_type == Type::Filled)) {
    const float spriteRatio = m_sprite->Rect().width / m_sprite->Rect().height;
    const float rectRatio = rect.width / rect.height;
    if (spriteRatio > rectRatio) {
      const float h = rect.width / spriteRatio;
      rect = engine::Rect(rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h);
    } else {
      const float w = rect.height * spriteRatio;
      rect = engine::Rect(rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height);
    }
  }
  if (m_type == Type::Filled && m_fillAmount < 1) {
    Filled(vh, rect);
    return;
  }
  vh.AddQuad(rect, SpriteUv(), VertexColor());
}

void Image::Sliced(VertexHelper& vh, const engine::Rect& rect) const {
  const Vector4 b = m_sprite->Border();  // left, bottom, right, top in sprite pixels
  const float ppu = PixelsPerUnit();
  float l = b.x / ppu, bo = b.y / ppu, r = b.z / ppu, t = b.w / ppu;
  // Borders wider than the rectangle shrink in proportion.
  if (l + r > rect.width && l + r > 0) {
    // Left and right borders of 40 each in a rectangle 40 wide give k = 0.5, so each becomes 20
    // and the middle column vanishes.
    const float k = rect.width / (l + r);
    l *= k;
    r *= k;
  }
  if (bo + t > rect.height && bo + t > 0) {
    const float k = rect.height / (bo + t);
    bo *= k;
    t *= k;
  }
  const engine::Rect uv = SpriteUv();
  const float tw = static_cast<float>(m_sprite->Texture()->Width()), th = static_cast<float>(m_sprite->Texture()->Height());
  const float xs[4] = {rect.XMin(), rect.XMin() + l, rect.XMax() - r, rect.XMax()};
  const float ys[4] = {rect.YMin(), rect.YMin() + bo, rect.YMax() - t, rect.YMax()};
  // Texture cuts use the full border in pixels, not the scaled l, r, bo and t. A border shrunk to
  // fit therefore shows its whole artwork squeezed, not cropped.
  const float us[4] = {uv.XMin(), uv.XMin() + b.x / tw, uv.XMax() - b.z / tw, uv.XMax()};
  const float vs[4] = {uv.YMin(), uv.YMin() + b.y / th, uv.YMax() - b.w / th, uv.YMax()};
  const Color32 c = VertexColor();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !m_fillCenter) continue;
      // A side with no border, or a middle squeezed out by the borders, gives a cell of no size,
      // which adds no quad.
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      vh.AddQuad(engine::Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                 engine::Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), c);
    }
  }
}

void Image::Filled(VertexHelper& vh, const engine::Rect& rect) const {
  if (m_fillAmount <= 0) return;
  const engine::Rect uv = SpriteUv();
  const Color32 c = VertexColor();
  if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
    const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
    engine::Rect r = rect, u = uv;
    // Origin 1 fills from the right or top; other values fill from the left or bottom.
    const bool fromEnd = m_fillOrigin == 1;
    if (axis == 0) {
      // Rectangle and texture area are cut by the same share, so the sprite is uncovered, not
      // squashed. At 0.25 a rectangle 200 wide draws 50 units, starting at 150 when filling from
      // the end.
      const float w = rect.width * m_fillAmount, uw = uv.width * m_fillAmount;
      r = fromEnd ? engine::Rect(rect.XMax() - w, rect.y, w, rect.height) : engine::Rect(rect.x, rect.y, w, rect.height);
      u = fromEnd ? engine::Rect(uv.XMax() - uw, uv.y, uw, uv.height) : engine::Rect(uv.x, uv.y, uw, uv.height);
    } else {
      const float h = rect.height * m_fillAmount, uh = uv.height * m_fillAmount;
      r = fromEnd ? engine::Rect(rect.x, rect.YMax() - h, rect.width, h) : engine::Rect(rect.x, rect.y, rect.width, h);
      u = fromEnd ? engine::Rect(uv.x, uv.YMax() - uh, uv.width, uh) : engine::Rect(uv.x, uv.y, uv.width, uh);
    }
    vh.AddQuad(r, u, c);
    return;
  }
  // Radial: a fan from the centre point over the swept angle, cut by the rectangle.
  Vector2 centre;
  float start = 0, sweep = 0;  // degrees, counter-clockwise from +x
  // Wraps any integer into 0..3 for the tables below; -1 becomes 3, where a plain remainder would
  // stay negative.
  const int o = ((m_fillOrigin % 4) + 4) % 4;
  if (m_fillMethod == FillMethod::Radial360) {
    centre = rect.Center();
    const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    start = starts[o];
    sweep = 360;
  } else if (m_fillMethod == FillMethod::Radial180) {
    // The pivot is the middle of an edge: bottom, left, top, right for origins 0 to 3.
    const Vector2 centres[4] = {{rect.Center().x, rect.YMin()}, {rect.XMin(), rect.Center().y},
                                {rect.Center().x, rect.YMax()}, {rect.XMax(), rect.Center().y}};
    const float starts[4] = {180, 90, 0, -90};
    centre = centres[o];
    start = starts[o];
    sweep = 180;
  } else {
    // The pivot is a corner: bottom left, top left, top right, bottom right for origins 0 to 3.
    const Vector2 centres[4] = {{rect.XMin(), rect.YMin()}, {rect.XMin(), rect.YMax()}, {rect.XMax(), rect.YMax()},
                                {rect.XMax(), rect.YMin()}};
    const float starts[4] = {90, 0, -90, 180};
    centre = centres[o];
    start = starts[o];
    sweep = 90;
  }
  if (!m_fillClockwise) {
    // Counter-clockwise fills from the other end of the same arc.
    start = start - sweep;
  }
  const float amount = sweep * m_fillAmount;
  const float from = m_fillClockwise ? start : start + sweep - amount;  // counter-clockwise order of the fan
  const float a0 = m_fillClockwise ? start - amount : from;
  // Maps a point by its position within the rectangle, so the fan shows the same part of the
  // sprite as a full quad would there. The lower bound avoids dividing by zero on a flat
  // rectangle.
  auto toUv = [&](Vector2 p) {
    return Vector2(uv.x + (p.x - rect.x) / std::max(rect.width, 1e-6f) * uv.width,
                   uv.y + (p.y - rect.y) / std::max(rect.height, 1e-6f) * uv.height);
  };
  // Follows a ray from the pivot and stops at the nearest side it faces. Near-zero components are
  // skipped: at 90 degrees the cosine comes out as a tiny negative number, and for a pivot on the
  // left edge that would give distance 0 and collapse the point onto the pivot.
  auto edgePoint = [&](float deg) {
    const float rad = deg * Mathf::Deg2Rad;
    const Vector2 d(std::cos(rad), std::sin(rad));
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (rect.XMax() - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (rect.XMin() - centre.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (rect.YMax() - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (rect.YMin() - centre.y) / d.y);
    return centre + d * std::max(t, 0.0f);
  };
  const int first = vh.CurrentVertCount();
  vh.AddVert(centre, c, toUv(centre));
  // Steps span at most 3 degrees, with at least two steps: a sweep of 90 degrees uses 30 steps and
  // 31 edge points.
  const int steps = std::max(2, static_cast<int>(std::ceil(amount / 3.0f)));
  for (int i = 0; i <= steps; ++i) {
    const Vector2 p = edgePoint(a0 + amount * static_cast<float>(i) / static_cast<float>(steps));
    vh.AddVert(p, c, toUv(p));
    // Edge point i sits at index first + 1 + i, after the pivot, so this triangle joins the pivot
    // to the previous and current points.
    if (i > 0) vh.AddTriangle(first, first + i, first + i + 1);
  }
}

}  // namespace engine::ui
