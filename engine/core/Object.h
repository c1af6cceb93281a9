#pragma once
// Object: the base of every engine object (game objects, components, scenes, assets).
// Instance ids are unique and never reused. Memory is held by Ref<T> (intrusive count); the
// destroyed flag makes every Ref read as null.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Ref.h"

namespace engine {

class Reflector;
class CancellationToken;
class CancellationTokenSource;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique, never-reused id of this object.
  int GetInstanceID() const noexcept { return m_instanceId; }
  // The object's name (a component reports its game object's name).
  virtual const std::string& Name() const { return m_name; }
  virtual void SetName(std::string name) { m_name = std::move(name); }
  // True once the object has been destroyed; Refs to it then read as null.
  bool IsDestroyed() const noexcept { return m_destroyed; }

  // Lists the serialised fields in declaration order (scene loading, cloning, JSON, inspection).
  virtual void Reflect(Reflector& reflector);
  // The registered type name of the object ("Transform", "GameFlowRunner" ...).
  virtual std::string_view TypeName() const;

  // A token cancelled when this object is destroyed.
  CancellationToken GetCancellationTokenOnDestroy();

  // Destroys obj at the end of the frame (game objects with their children and components).
  // Outside play it destroys at once. A null or already destroyed object is ignored.
  static void Destroy(Object* obj);
  template <class T>
  static void Destroy(const Ref<T>& obj) { Destroy(static_cast<Object*>(obj.Get())); }
  // Destroys obj now.
  static void DestroyImmediate(Object* obj);
  template <class T>
  static void DestroyImmediate(const Ref<T>& obj) { DestroyImmediate(static_cast<Object*>(obj.Get())); }

  // Intrusive reference count, used by Ref<T>.
  void AddRef() noexcept { ++m_refCount; }
  void Release() noexcept {
    if (--m_refCount == 0) delete this;
  }
  int RefCount() const noexcept { return m_refCount; }

 protected:
  // Destruction proper: overridden by game objects and components to tear down their part.
  // The base marks the object destroyed, cancels its destroy token and clears its reflected Refs.
  virtual void DestroyNow();
  // Marks destroyed, fires the destroy token, clears reflected Ref fields so cycles free.
  void FinishDestroy();
  // Marks the object as being destroyed, before any callback of its destruction runs, so that a
  // callback destroying it again is ignored. False when it already was being or has been destroyed.
  bool BeginDestroy() noexcept {
    if (m_destroying || m_destroyed) return false;
    m_destroying = true;
    return true;
  }
  bool IsBeingDestroyed() const noexcept { return m_destroying || m_destroyed; }

 private:
  friend class Engine;
  friend class Lifecycle;

  int m_instanceId;
  int m_refCount = 0;
  bool m_destroyed = false;
  bool m_destroying = false;  // destruction under way (callbacks running)
  bool m_destroyQueued = false;
  std::string m_name;
  std::unique_ptr<CancellationTokenSource> m_destroyCts;
};

// Creates an engine object that is not a game object or component (assets, scenes).
template <class T, class... Args>
Ref<T> MakeObject(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

}  // namespace engine
