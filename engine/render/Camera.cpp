/*
 * Turns a camera's transform and lens settings into view and projection matrices and maps world
 * points to the viewport and the screen. A point passes through the view matrix, the projection
 * and the divide by w, then through PixelRect for pixels. Enabled cameras are listed in
 * RenderRegistry, which Main and AllCameras read, so a disabled camera is found by neither.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/UniversalAdditionalCameraData.h"

namespace engine {

void Camera::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_clearFlags", m_clearFlags);
  r.Field("m_backgroundColor", m_backgroundColor);
  r.Field("m_orthographic", m_orthographic);
  r.Field("m_orthographicSize", m_orthographicSize);
  r.Field("m_fieldOfView", m_fieldOfView);
  r.Field("m_nearClipPlane", m_nearClipPlane);
  r.Field("m_farClipPlane", m_farClipPlane);
  r.Field("m_rect", m_rect);
  r.Field("m_depth", m_depth);
  r.Field("m_cullingMask", m_cullingMask);
}

// A perspective projection relies on the tangent of half the angle, which is 0 at 0 degrees and
// unbounded at 180, so both ends are kept out.
void Camera::SetFieldOfView(float degrees) { m_fieldOfView = Mathf::Clamp(degrees, 1e-5f, 179.0f); }

engine::Rect Camera::PixelRect() const {
  const float x0 = Mathf::Clamp01(m_rect.x), y0 = Mathf::Clamp01(m_rect.y);
  // The edges are clamped, not the width, so a rect partly off screen is cut: x -0.25 with width 1
  // covers 0 to 0.75.
  const float x1 = Mathf::Clamp01(m_rect.x + m_rect.width), y1 = Mathf::Clamp01(m_rect.y + m_rect.height);
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  return engine::Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

float Camera::Aspect() const {
  const engine::Rect px = PixelRect();
  // An empty rect, as with a screen height of 0, gives 1 instead of a division by zero.
  return px.height > 0 ? px.width / px.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform* t = GetTransform();
  // Unit scale keeps the object's own scale from distorting the view.
  const Matrix4x4 pose = Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One());
  // The z flip makes points ahead of the camera negative in view space: 5 units ahead becomes z =
  // -5.
  return Matrix4x4::Scale({1, 1, -1}) * pose.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  if (m_orthographic) {
    // The orthographic size is half the height: size 5 at aspect 2 shows 20 by 10 units.
    const float h = m_orthographicSize, w = h * aspect;
    return Matrix4x4::Ortho(-w, w, -h, h, m_nearClipPlane, m_farClipPlane);
  }
  return Matrix4x4::Perspective(m_fieldOfView, aspect, m_nearClipPlane, m_farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = ProjectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  // Maps -1..1 to 0..1 and undoes the z flip, so z is the distance ahead of the camera. Callers
  // should check that it is positive before using x and y, which also come out for points behind.
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const engine::Rect px = PixelRect();
  return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

UniversalAdditionalCameraData* Camera::GetUniversalAdditionalCameraData() {
  if (auto* data = GetComponent<UniversalAdditionalCameraData>()) return data;
  // The first call can add a component, so asking for the data may change the game object.
  return GetGameObject()->AddComponent<UniversalAdditionalCameraData>();
}

Camera* Camera::Main() {
  for (Camera* c : RenderRegistry::Get().cameras.Items()) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

// This is the registry's own list, not a copy; enabling or disabling cameras while looping over it
// changes it underfoot.
const std::vector<Camera*>& Camera::AllCameras() { return RenderRegistry::Get().cameras.Items(); }

void Camera::OnEnable() {
  RenderSystem::EnsureRegistered();
  RenderRegistry::Get().cameras.Add(this);
}
void Camera::OnDisable() { RenderRegistry::Get().cameras.Remove(this); }

}  // namespace engine
