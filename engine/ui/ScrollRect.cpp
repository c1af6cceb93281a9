/*
 * Moves a content rectangle behind a viewport by dragging, wheel, scrollbars or code. UpdateBounds
 * measures both rectangles in the viewport's space, and the other methods work from those stored
 * bounds, so they must be refreshed after every move. CalculateOffset turns the bounds into the
 * correction that would close a gap at an edge; the movement type decides whether it is applied at
 * once, softened or ignored. LateUpdate adds the spring and the inertia, then Publish compares the
 * result with the previous frame to update the scrollbars and raise the change event.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {
// Damps a pull past the edge so that it approaches the view size but never reaches it, keeping the
// sign. With a view of 200, a pull of 100 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_Content", m_content);
  r.Field("m_Horizontal", m_horizontal);
  r.Field("m_Vertical", m_vertical);
  r.Field("m_MovementType", m_movementType);
  r.Field("m_Elasticity", m_elasticity);
  r.Field("m_Inertia", m_inertia);
  r.Field("m_DecelerationRate", m_decelerationRate);
  r.Field("m_ScrollSensitivity", m_scrollSensitivity);
  r.Field("m_Viewport", m_viewport);
  r.Field("m_HorizontalScrollbar", m_horizontalScrollbar);
  r.Field("m_VerticalScrollbar", m_verticalScrollbar);
  r.Field("m_OnValueChanged", m_onValueChanged);
}

void ScrollRect::OnEnable() {
  if (Scrollbar* h = m_horizontalScrollbar.Get()) {
    m_horizontalListener = h->OnValueChanged().AddListener([this](float v) { SetNormalizedPositionOnAxis(v, 0); });
  }
  if (Scrollbar* v = m_verticalScrollbar.Get()) {
    m_verticalListener = v->OnValueChanged().AddListener([this](float x) { SetNormalizedPositionOnAxis(x, 1); });
  }
  // Forgets the previous frame, so the first Publish after enabling sets up the scrollbars without
  // raising the change event.
  m_havePrev = false;
}

void ScrollRect::OnDisable() {
  if (Scrollbar* h = m_horizontalScrollbar.Get()) h->OnValueChanged().RemoveListener(m_horizontalListener);
  if (Scrollbar* v = m_verticalScrollbar.Get()) v->OnValueChanged().RemoveListener(m_verticalListener);
  m_dragging = false;
  m_scrolling = false;
  // Leftover speed would otherwise carry the content on when the component is enabled again.
  m_velocity = Vector2::Zero();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
  // A listener exists only while the component is active and enabled; at other times OnEnable
  // attaches to whichever scrollbar is set by then.
  if (Scrollbar* old = m_horizontalScrollbar.Get(); old && IsActiveAndEnabled()) old->OnValueChanged().RemoveListener(m_horizontalListener);
  m_horizontalScrollbar = Ref<Scrollbar>(s);
  if (s && IsActiveAndEnabled()) m_horizontalListener = s->OnValueChanged().AddListener([this](float v) { SetNormalizedPositionOnAxis(v, 0); });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
  if (Scrollbar* old = m_verticalScrollbar.Get(); old && IsActiveAndEnabled()) old->OnValueChanged().RemoveListener(m_verticalListener);
  m_verticalScrollbar = Ref<Scrollbar>(s);
  if (s && IsActiveAndEnabled()) m_verticalListener = s->OnValueChanged().AddListener([this](float v) { SetNormalizedPositionOnAxis(v, 1); });
}

// Without an assigned viewport the object's own rectangle is the view; the result is null if its
// transform is not a RectTransform.
RectTransform* ScrollRect::ViewRect() {
  if (RectTransform* v = m_viewport.Get()) return v;
  return dynamic_cast<RectTransform*>(GetTransform());
}

// Without a view or content the stored bounds keep their last values.
void ScrollRect::UpdateBounds() {
  RectTransform* view = ViewRect();
  RectTransform* content = m_content.Get();
  if (!view || !content) return;
  // Pending layout can still resize the content or the view, so it has to run before either is
  // measured.
  UiSystem::EnsureLayout();
  const engine::Rect vr = view->GetRect();
  m_viewMin = vr.Min();
  m_viewMax = vr.Max();
  // The content's corners in the view's space.
  const auto corners = content->GetWorldCorners();
  const Matrix4x4 toView = view->WorldToLocalMatrix();
  // Starts from an inverted box that the first corner replaces. Taking the minimum and maximum of
  // all four corners gives an upright box even when the content is rotated or scaled.
  Vector2 mn(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  Vector2 mx(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
  for (const Vector3& c : corners) {
    const Vector3 p = toView.MultiplyPoint3x4(c);
    mn = Vector2::Min(mn, {p.x, p.y});
    mx = Vector2::Max(mx, {p.x, p.y});
  }
  // Content smaller than the view counts as the view's size, placed by its pivot.
  for (int axis = 0; axis < 2; ++axis) {
    const float size = mx[axis] - mn[axis];
    const float viewSize = m_viewMax[axis] - m_viewMin[axis];
    const float excess = viewSize - size;
    // A view of 300 and content of 100 leave an excess of 200. With a pivot of 1 all of it goes
    // below the minimum, so short content stays at the top instead of being pulled to the bottom.
    if (excess > 0) {
      const float pivot = content->Pivot()[axis];
      mn[axis] -= excess * pivot;
      mx[axis] += excess * (1 - pivot);
    }
  }
  m_contentMin = mn;
  m_contentMax = mx;
}

// Returns the correction needed if the content were moved by delta, without moving it. With a view
// from 0 to 300 and content from -100 to 400, a delta of 150 puts the lower edge at 50, so the
// result is -50. UpdateBounds pads the content to at least the view's size, so a gap can open at
// one edge only; the small tolerance ignores rounding noise.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset = Vector2::Zero();
  if (m_movementType == MovementType::Unrestricted) return offset;
  const bool enabled[2] = {m_horizontal, m_vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    const float mn = m_contentMin[axis] + delta[axis], mx = m_contentMax[axis] + delta[axis];
    if (mn > m_viewMin[axis] + 0.001f) offset[axis] = m_viewMin[axis] - mn;
    else if (mx < m_viewMax[axis] - 0.001f) offset[axis] = m_viewMax[axis] - mx;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* content = m_content.Get();
  if (!content) return;
  // An axis that does not scroll keeps its position, whatever the caller computed for it.
  if (!m_horizontal) position.x = content->AnchoredPosition().x;
  if (!m_vertical) position.y = content->AnchoredPosition().y;
  if (position != content->AnchoredPosition()) {
    content->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

// 0 means the lower edges meet and 1 the upper ones. With a view from 0 to 300 and content from
// -100 to 400, 100 of the 200 hidden units lie to the left, which gives 0.5.
float ScrollRect::HorizontalNormalizedPosition() {
  UpdateBounds();
  const float contentSize = m_contentMax.x - m_contentMin.x, viewSize = m_viewMax.x - m_viewMin.x;
  // With nothing hidden the division below would be by zero, so the answer is one of the two ends.
  if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) return m_viewMin.x > m_contentMin.x ? 1.0f : 0.0f;
  return (m_viewMin.x - m_contentMin.x) / (contentSize - viewSize);
}

float ScrollRect::VerticalNormalizedPosition() {
  UpdateBounds();
  const float contentSize = m_contentMax.y - m_contentMin.y, viewSize = m_viewMax.y - m_viewMin.y;
  if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) return m_viewMin.y > m_contentMin.y ? 1.0f : 0.0f;
  return (m_viewMin.y - m_contentMin.y) / (contentSize - viewSize);
}

Vector2 ScrollRect::NormalizedPosition() { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetNormalizedPositionOnAxis(value.x, 0);
  SetNormalizedPositionOnAxis(value.y, 1);
}

// The inverse of the normalized getters. With a view from 0 to 300 and content from -100 to 400, a
// value of 0.25 wants the content's minimum at -50, so it moves by 50.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
  RectTransform* content = m_content.Get();
  if (!content) return;
  UpdateBounds();
  const float hidden = (m_contentMax[axis] - m_contentMin[axis]) - (m_viewMax[axis] - m_viewMin[axis]);
  const float contentMinPosition = m_viewMin[axis] - value * hidden;
  const float delta = contentMinPosition - m_contentMin[axis];
  if (std::fabs(delta) > 0.01f) {
    Vector2 p = content->AnchoredPosition();
    p[axis] += delta;
    content->SetAnchoredPosition(p);
    // Stops this axis, or inertia would carry the content away from the position just set.
    m_velocity[axis] = 0;
    UpdateBounds();
  }
}

// Pressing on gliding content stops it, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::Left) m_velocity = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !m_content) return;
  UpdateBounds();
  // OnDrag measures from this point and the content position stored below, not from the previous
  // event, so the damping at the edges does not build up from one event to the next.
  m_pointerStartLocal = RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position);
  m_contentStartPosition = m_content->AnchoredPosition();
  m_dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::Left) m_dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!m_dragging || eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !m_content) return;
  const Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position);
  UpdateBounds();
  Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
  // The bounds describe the content where it is now, so the move is given relative to the current
  // position, not to the start of the drag.
  const Vector2 offset = CalculateOffset(position - m_content->AnchoredPosition());
  position += offset;
  if (m_movementType == MovementType::Elastic) {
    // The full correction has already put the content at the edge; this gives back the damped
    // part. A pull of 100 past a view of 200 therefore shows as about 43.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, m_viewMax.x - m_viewMin.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, m_viewMax.y - m_viewMin.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !m_content) return;
  UpdateBounds();
  Vector2 delta = eventData.scrollDelta;
  delta.y *= -1;  // the wheel pushed away shows what lies above
  // With a single scrolling axis the stronger wheel direction drives it, so a sideways wheel still
  // scrolls a vertical list.
  if (m_vertical && !m_horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (m_horizontal && !m_vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  m_scrolling = true;
  Vector2 position = m_content->AnchoredPosition() + delta * m_scrollSensitivity;
  // Only clamped movement is corrected here; an elastic overshoot is left for LateUpdate to ease
  // back.
  if (m_movementType == MovementType::Clamped) position += CalculateOffset(position - m_content->AnchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
  if (Scrollbar* h = m_horizontalScrollbar.Get()) {
    const float contentSize = m_contentMax.x - m_contentMin.x;
    // The handle covers the visible share: a view of 300 over content of 500 gives 0.6, and an
    // overstretch of 50 shrinks it to 0.5.
    h->SetSize(contentSize > 0 ? Mathf::Clamp01((m_viewMax.x - m_viewMin.x - std::fabs(offset.x)) / contentSize) : 1);
    // A notifying setter would come back through the listener into SetNormalizedPositionOnAxis,
    // which zeroes the velocity and would end the glide.
    h->SetValueWithoutNotify(HorizontalNormalizedPosition());
  }
  if (Scrollbar* v = m_verticalScrollbar.Get()) {
    const float contentSize = m_contentMax.y - m_contentMin.y;
    v->SetSize(contentSize > 0 ? Mathf::Clamp01((m_viewMax.y - m_viewMin.y - std::fabs(offset.y)) / contentSize) : 1);
    v->SetValueWithoutNotify(VerticalNormalizedPosition());
  }
}

// Needs a content, which LateUpdate has checked, and bounds that are up to date.
void ScrollRect::Publish(Vector2 offset) {
  RectTransform* content = m_content.Get();
  const bool changed = !m_havePrev || m_viewMin != m_prevViewMin || m_viewMax != m_prevViewMax ||
                       m_contentMin != m_prevContentMin || m_contentMax != m_prevContentMax ||
                       content->AnchoredPosition() != m_prevPosition;
  if (changed) {
    UpdateScrollbars(offset);
    if (m_havePrev) m_onValueChanged.Invoke(NormalizedPosition());
  }
  m_havePrev = true;
  // LateUpdate also derives the drag velocity from this position, so it is stored only after that
  // has been computed.
  m_prevPosition = content->AnchoredPosition();
  m_prevViewMin = m_viewMin;
  m_prevViewMax = m_viewMax;
  m_prevContentMin = m_contentMin;
  m_prevContentMax = m_contentMax;
}

void ScrollRect::LateUpdate() {
  RectTransform* content = m_content.Get();
  if (!content) return;
  UpdateBounds();
  // Unscaled time keeps scrolling alive while the game's time is slowed or paused.
  const float dt = Time::UnscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2::Zero());
  if (!m_dragging && (offset != Vector2::Zero() || m_velocity != Vector2::Zero()) && dt > 0) {
    Vector2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // The spring takes precedence over inertia on an axis that is past its edge; the other axis
      // can still glide.
      if (m_movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = m_velocity[axis];
        float smooth = m_elasticity;
        // A longer smoothing time softens the pull back in a frame where the wheel is pushing
        // outwards.
        if (m_scrolling) smooth *= 3.0f;
        position[axis] = Mathf::SmoothDamp(content->AnchoredPosition()[axis], content->AnchoredPosition()[axis] + offset[axis],
                                           speed, smooth, Mathf::Infinity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        m_velocity[axis] = speed;
      } else if (m_inertia) {
        // The rate is the share of speed kept per second, so the slowdown does not depend on the
        // frame rate: at 0.25, a speed of 1000 falls to 500 after half a second. Below 1 unit per
        // second it stops.
        m_velocity[axis] *= std::pow(m_decelerationRate, dt);
        if (std::fabs(m_velocity[axis]) < 1) m_velocity[axis] = 0;
        position[axis] += m_velocity[axis] * dt;
      } else {
        m_velocity[axis] = 0;
      }
    }
    if (m_movementType == MovementType::Clamped) {
      // Inertia may have carried the content past an edge, so the correction is computed again for
      // the new position.
      offset = CalculateOffset(position - content->AnchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (m_dragging && m_inertia && dt > 0) {
    // Tracks the speed of the drag so that the content glides on after release. Blending evens out
    // jitter: at a frame time of 0.02 the new reading weighs 0.2.
    const Vector2 newVelocity = (content->AnchoredPosition() - m_prevPosition) / dt;
    m_velocity = Vector2::Lerp(m_velocity, newVelocity, dt * 10);
  }
  Publish(offset);
  // OnScroll sets this flag again with each wheel event, so it lasts for one update.
  m_scrolling = false;
}

}  // namespace engine::ui
