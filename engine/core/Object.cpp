/*
 * Gives objects their ids and carries out destruction in two steps: BeginDestroy blocks re-entry,
 * then FinishDestroy marks the object, cancels its token and clears its Refs. Destroy queues the
 * object with the running engine, or destroys at once when there is none.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Application.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/core/Text.h"

namespace engine {
namespace {
std::atomic<int> g_nextInstanceId{1};
}

void ThrowNullReference(const char* typeName) {
  throw NullReferenceException("The object of type " + DemangleTypeName(typeName) +
                               " has been destroyed or was never assigned.");
}

Object::Object() : m_instanceId(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() = default;

void Object::Reflect(Reflector&) {}

std::string_view Object::TypeName() const { return "Object"; }

CancellationToken Object::GetCancellationTokenOnDestroy() {
  if (!m_destroyCts) {
    m_destroyCts = std::make_unique<CancellationTokenSource>();
    // A token first requested after destruction comes back already cancelled, since FinishDestroy
    // will not run its body again.
    if (m_destroyed) m_destroyCts->Cancel();
  }
  return m_destroyCts->Token();
}

void Object::Destroy(Object* obj) {
  if (!obj || obj->IsBeingDestroyed() || obj->m_destroyQueued) return;
  Engine* engine = Engine::Current();
  if (!engine) {
    DestroyImmediate(obj);
    return;
  }
  obj->m_destroyQueued = true;
  engine->QueueDestroy(obj);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || obj->IsBeingDestroyed()) return;
  // Destruction may drop the last other Ref; this one delays the delete until DestroyNow has
  // returned.
  Ref<Object> keepAlive(obj);
  obj->DestroyNow();
}

void Object::DestroyNow() {
  if (BeginDestroy()) FinishDestroy();
}

void Object::FinishDestroy() {
  if (m_destroyed) return;
  // Set before the token fires, so whatever reacts to the cancellation already sees the object as
  // destroyed.
  m_destroyed = true;
  if (m_destroyCts) m_destroyCts->Cancel();
  ClearReflectedRefs(*this);
}

}  // namespace engine
