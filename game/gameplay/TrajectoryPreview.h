#pragma once
// TrajectoryPreview: draws the held object's predicted flight as a line of points and puts a
// landing marker where that flight first meets a collider.
//
// The arc is computed in closed form: launch velocity = direction x launch force / the mass source's
// mass, point i at t = i x the fixed physics step under gravity. Refresh(angle) writes the arc into
// the line in its local space, along -X tilted by angle about Z (the line's object is turned so that
// its -X is the throw's forward). The marker uses the same arc in world space, oriented by the yaw
// source's world yaw, and is cast segment by segment (from point 4 of 16 on) on the default layers.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"

namespace game {

class ThrowableObject;

class TrajectoryPreview final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(TrajectoryPreview)
  void Reflect(engine::Reflector& r) override;

  // The marker's object (when the marker is used), then the line's object, active or not.
  void SetVisible(bool visible);
  // Recomputes the arc for a pitch angle in degrees into the line.
  void Refresh(float angle);
  // Recomputes the world arc and moves the marker to its first hit (it stays without one).
  void UpdateLandingMarker();
  void Setup(engine::Transform* launchPivot, float force);

  // The arc point i in the frame of origin s, for velocity v (closed form).
  static engine::Vector3 ArcPoint(const engine::Vector3& s, const engine::Vector3& v, int i);

  engine::Ref<ThrowableObject> m_massSource;
  engine::Ref<engine::LineRenderer> m_line;
  engine::Ref<engine::Transform> m_yawSource;
  engine::Ref<engine::Transform> m_marker;
  int32_t m_pointCount = 16;
  bool m_markerEnabled = false;
  engine::RaycastHit m_hitBuffer[1];
  engine::Ref<engine::Transform> m_launchPivot;
  float m_launchForce = 1.0f;
  float m_lastAngle = 0.0f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool LineReady() const;
  float LaunchSpeedFactor() const;
};

}  // namespace game
