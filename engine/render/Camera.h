#pragma once
// Camera: draws the scene from its transform (looking along +Z, Y up) into a normalised viewport rect
// of the screen. Base cameras draw in depth order (lower first); each is followed by the overlay cameras
// of its stack (UniversalAdditionalCameraData), which draw into the base's viewport after clearing depth.
// Renderers draw when their layer is in the culling mask.

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {

class UniversalAdditionalCameraData;

// Explicit, fixed values.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera final : public Behaviour {
 public:
  ENGINE_TYPE_NAME(Camera)
  void Reflect(Reflector& r) override;

  CameraClearFlags ClearFlags() const noexcept { return m_clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
  // Clear colour for SolidColor (and for Skybox without a skybox material).
  const Color& BackgroundColor() const noexcept { return m_backgroundColor; }
  void SetBackgroundColor(const Color& c) { m_backgroundColor = c; }

  bool Orthographic() const noexcept { return m_orthographic; }
  void SetOrthographic(bool ortho) { m_orthographic = ortho; }
  // Half the view height in world units, for orthographic cameras; 5 by default.
  float OrthographicSize() const noexcept { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }
  // Vertical field of view in degrees; 60 by default. Clamped to 1e-5 .. 179.
  float FieldOfView() const noexcept { return m_fieldOfView; }
  void SetFieldOfView(float degrees);
  // Near and far clip distances; 0.3 and 1000 by default.
  float NearClipPlane() const noexcept { return m_nearClipPlane; }
  void SetNearClipPlane(float d) { m_nearClipPlane = d; }
  float FarClipPlane() const noexcept { return m_farClipPlane; }
  void SetFarClipPlane(float d) { m_farClipPlane = d; }

  // Normalised viewport: (0, 0) bottom left, (1, 1) top right; (0, 0, 1, 1) by default.
  const engine::Rect& Rect() const noexcept { return m_rect; }
  void SetRect(const engine::Rect& r) { m_rect = r; }
  // The viewport in screen pixels (rect clipped to 0..1, times the screen size).
  engine::Rect PixelRect() const;
  // Width over height of the pixel rect.
  float Aspect() const;
  float Depth() const noexcept { return m_depth; }
  void SetDepth(float depth) { m_depth = depth; }
  // Layers drawn (bit n: layer n); everything by default.
  int CullingMask() const noexcept { return m_cullingMask; }
  void SetCullingMask(int mask) { m_cullingMask = mask; }

  // World to camera space (right-handed camera space looking down -Z).
  Matrix4x4 WorldToCameraMatrix() const;
  // Camera space to clip space for the current aspect.
  Matrix4x4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
  // Camera space to clip space for a given aspect (overlay cameras draw at their base's aspect).
  Matrix4x4 ProjectionMatrix(float aspect) const;
  // A world point in screen pixels (x right, y up from the bottom left, z the distance in front).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // A world point in viewport coordinates (0..1 across this camera's rect).
  Vector3 WorldToViewportPoint(const Vector3& world) const;

  // The camera's render-pipeline data (render type and camera stack), added when missing.
  UniversalAdditionalCameraData* GetUniversalAdditionalCameraData();

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* Main();
  // Every enabled camera, in enable order.
  static const std::vector<Camera*>& AllCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
  Color m_backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  bool m_orthographic = false;
  float m_orthographicSize = 5.0f;
  float m_fieldOfView = 60.0f;
  float m_nearClipPlane = 0.3f;
  float m_farClipPlane = 1000.0f;
  engine::Rect m_rect{0, 0, 1, 1};
  float m_depth = 0.0f;
  int m_cullingMask = -1;
};

}  // namespace engine
