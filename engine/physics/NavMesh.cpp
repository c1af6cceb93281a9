// NavMeshSurface and NavMeshAgent.

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/NavMeshSurface.h"

namespace engine {
namespace {

// Agents move after the scripts' Update.
constexpr int AgentOrder = LoopOrder::Scripts + 50;

// The enabled surfaces and agents of the current engine. The lists hold raw pointers that
// OnDisable removes; snapshot holds Refs for the duration of one update.
struct NavState {
  uint64_t generation = 0;
  std::vector<NavMeshSurface*> surfaces;
  std::vector<NavMeshAgent*> agents;
  std::vector<Ref<NavMeshAgent>> snapshot;
};

// On the first call under a new engine generation, empties the lists and adds the update callback
// and shutdown hook, once per generation.
NavState& S() {
  static NavState s;
  Engine* engine = Engine::Current();
  if (engine && s.generation != engine->Generation()) {
    s.generation = engine->Generation();
    s.surfaces.clear();
    s.agents.clear();
    engine->Loop().Add(LoopPhase::Update, AgentOrder, [] {
      NavState& st = S();
      // Steps go over a copy, so agents enabled or disabled meanwhile do not disturb the loop.
      st.snapshot.assign(st.agents.begin(), st.agents.end());
      const float dt = Time::DeltaTime();
      for (Ref<NavMeshAgent>& a : st.snapshot) {
        // Skips an agent that was destroyed or disabled after the copy was made.
        if (a && std::find(st.agents.begin(), st.agents.end(), a.Raw()) != st.agents.end()) a->Step(dt);
      }
      st.snapshot.clear();
    });
    engine->AddShutdownHook([] {
      S().surfaces.clear();
      S().agents.clear();
    });
  }
  return s;
}

// Where surfaces overlap, the one enabled first wins.
NavMeshSurface* SurfaceAt(const Vector3& p) {
  for (NavMeshSurface* s : S().surfaces) {
    if (s->Contains(p)) return s;
  }
  return nullptr;
}

}  // namespace

void NavMeshSurface::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_Center", m_center);
  r.Field("m_Size", m_size);
}

void NavMeshSurface::OnEnable() {
  auto& list = S().surfaces;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void NavMeshSurface::OnDisable() { std::erase(S().surfaces, this); }

const std::vector<NavMeshSurface*>& NavMeshSurface::Active() { return S().surfaces; }

// A flat, axis-aligned test that ignores rotation and scale. Height is checked against
// HeightTolerance, not m_size.y. With a width of 10 around x = 0, x may reach 5.0001, so points
// clamped to the edge still count as inside.
bool NavMeshSurface::Contains(const Vector3& p) const {
  const Vector3 c = GetTransform()->Position() + m_center;
  return std::abs(p.x - c.x) <= m_size.x * 0.5f + 1e-4f && std::abs(p.z - c.z) <= m_size.z * 0.5f + 1e-4f &&
         std::abs(p.y - c.y) <= HeightTolerance;
}

Vector3 NavMeshSurface::ClosestPoint(const Vector3& p) const {
  const Vector3 c = GetTransform()->Position() + m_center;
  return {std::clamp(p.x, c.x - m_size.x * 0.5f, c.x + m_size.x * 0.5f), c.y,
          std::clamp(p.z, c.z - m_size.z * 0.5f, c.z + m_size.z * 0.5f)};
}

void NavMeshAgent::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_Speed", m_speed);
  r.Field("m_StoppingDistance", m_stoppingDistance);
}

void NavMeshAgent::OnEnable() {
  auto& list = S().agents;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

// The path is dropped, so enabling the agent again does not resume the old walk.
void NavMeshAgent::OnDisable() {
  std::erase(S().agents, this);
  m_hasPath = false;
}

bool NavMeshAgent::IsOnNavMesh() const {
  return IsActiveAndEnabled() && SurfaceAt(GetTransform()->Position()) != nullptr;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  NavMeshSurface* on = IsActiveAndEnabled() ? SurfaceAt(GetTransform()->Position()) : nullptr;
  if (!on) return false;
  // A target off every surface is pulled to the surface the agent stands on: for one spanning x
  // from -5 to 5, a target at x = 8 becomes 5.
  m_destination = SurfaceAt(target) ? target : on->ClosestPoint(target);
  m_hasPath = true;
  return true;
}

float NavMeshAgent::RemainingDistance() const {
  return m_hasPath ? Vector3::Distance(GetTransform()->Position(), m_destination) : 0.0f;
}

// Refuses a position off every surface without changing anything; a successful move also ends the
// current path.
bool NavMeshAgent::Warp(const Vector3& position) {
  if (!SurfaceAt(position)) return false;
  GetTransform()->SetPosition(position);
  m_hasPath = false;
  return true;
}

// Walks in a straight line, without steering around anything. At speed 3 and 0.02 s it moves at
// most 0.06, and MoveTowards does not overshoot.
void NavMeshAgent::Step(float deltaTime) {
  if (!m_hasPath || m_stopped || deltaTime <= 0) return;
  Transform* t = GetTransform();
  const Vector3 here = t->Position();
  const float remaining = Vector3::Distance(here, m_destination);
  // The small minimum lets a stopping distance of 0 still count as arrived despite rounding.
  if (remaining <= std::max(m_stoppingDistance, 1e-5f)) {
    m_hasPath = false;
    return;
  }
  t->SetPosition(Vector3::MoveTowards(here, m_destination, m_speed * deltaTime));
  // Checked again after the move, so the path ends in the step that arrives.
  if (Vector3::Distance(t->Position(), m_destination) <= std::max(m_stoppingDistance, 1e-5f)) m_hasPath = false;
}

}  // namespace engine
