#pragma once
// MonoBehaviour: the base of the game's components. Start runs once before the first Update
// (or FixedUpdate), only while enabled; FixedUpdate, Update and LateUpdate run while enabled and
// active in the hierarchy. Physics and application messages are delivered by their modules.

#include <string_view>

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

  // Delayed calls of this behaviour's methods by name (registered with NamedMethods, no argument),
  // in scaled time, run after the scripts' Update of the frame they fall due in; they run whether or
  // not the behaviour is enabled and end when it is destroyed. A name the type does not offer logs an
  // error and schedules nothing. Invoke calls once after `time` seconds; InvokeRepeating after `time`
  // and then every `repeatRate` seconds (repeatRate 0 calls once; a negative one throws
  // ArgumentOutOfRangeException).
  void Invoke(std::string_view methodName, float time);
  void InvokeRepeating(std::string_view methodName, float time, float repeatRate);
  // Cancels every pending call of this behaviour, or those of one method.
  void CancelInvoke();
  void CancelInvoke(std::string_view methodName);
  // Whether a call of this behaviour (or of that method) is pending.
  bool IsInvoking() const;
  bool IsInvoking(std::string_view methodName) const;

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
