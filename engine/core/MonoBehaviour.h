#pragma once
// MonoBehaviour: the base of the game's components. Start runs once before the first Update
// (or FixedUpdate), only while enabled; FixedUpdate, Update and LateUpdate run while enabled and
// active in the hierarchy. Physics and application messages are delivered by their modules.

#include "engine/core/Behaviour.h"

namespace engine {

class Collision;
class Collider;

class MonoBehaviour : public Behaviour {
 public:
  bool HasStarted() const noexcept { return m_started; }

  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}

  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }

  virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

 protected:
  MonoBehaviour() = default;

 private:
  friend class Engine;
  friend class Lifecycle;
  bool m_started = false;
  bool m_startQueued = false;
  int m_updateIndex = -1;  // slot in the engine's update list, -1 when not registered
};

}  // namespace engine

// Game components use their game object and transform everywhere.
#include "engine/core/GameObject.h"
