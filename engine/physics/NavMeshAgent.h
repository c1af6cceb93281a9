#pragma once
// NavMeshAgent: moves its object in a straight line toward its destination at Speed, on the
// enabled NavMeshSurfaces, once per frame after the scripts' Update. SetDestination needs the agent
// on a surface; a destination off every surface goes to the nearest point of the surface the agent
// stands on. The agent stops within StoppingDistance.

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace engine {

class NavMeshAgent final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "NavMeshAgent"; }
  void Reflect(Reflector& r) override;

  float Speed() const noexcept { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }
  float StoppingDistance() const noexcept { return m_stoppingDistance; }
  void SetStoppingDistance(float d) { m_stoppingDistance = d; }
  bool IsStopped() const noexcept { return m_stopped; }
  void SetIsStopped(bool stopped) { m_stopped = stopped; }

  // On an enabled surface (and the agent enabled and active).
  bool IsOnNavMesh() const;
  // Starts a move; false (nothing changes) when the agent is not on a surface.
  bool SetDestination(const Vector3& target);
  const Vector3& Destination() const noexcept { return m_destination; }
  bool HasPath() const noexcept { return m_hasPath; }
  float RemainingDistance() const;
  // Moves the agent to position at once, dropping its path; false when position is on no surface.
  bool Warp(const Vector3& position);
  void ResetPath() { m_hasPath = false; }

  // The frame's move (called once per frame for every enabled agent).
  void Step(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_speed = 3.5f;
  float m_stoppingDistance = 0;
  bool m_stopped = false;
  Vector3 m_destination = Vector3::Zero();
  bool m_hasPath = false;
};

}  // namespace engine
