#pragma once
// Component: a part of a game object. Behaviour adds Enabled; game components derive from
// MonoBehaviour. The engine calls the lifecycle in this order:
// Awake (when first active in the hierarchy), OnEnable, Start (MonoBehaviour), OnDisable, OnDestroy.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;
  // The owning game object (alive while this component's memory is).
  GameObject* GetGameObject() const noexcept { return m_gameObject.Raw(); }
  Transform* GetTransform() const noexcept;
  const std::string& Name() const override;
  void SetName(std::string name) override;

  // True when the component is enabled (always, for components that cannot be disabled).
  virtual bool IsEnabled() const noexcept { return true; }
  // Enabled and its game object active in the hierarchy.
  bool IsActiveAndEnabled() const noexcept;
  // True once Awake has run.
  bool IsAwake() const noexcept { return m_awake; }

  bool CompareTag(std::string_view tag) const;

  // Lookups on the owning game object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 protected:
  Component();

  // Lifecycle, called by the engine. Exceptions are logged and the frame goes on.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  void DestroyNow() override;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Lifecycle;

  Ref<GameObject> m_gameObject;
  bool m_awake = false;
  bool m_enableCalled = false;  // OnEnable ran and OnDisable has not
};

}  // namespace engine
