/*
 * Builds small physics scenes and turns the messages they cause into a list of strings that tests
 * can compare. A test makes objects with Ground and Ball, attaches a Recorder through Record,
 * steps the world and then reads the log. Recorders made by Record write to the same log, so the
 * order of entries shows the order of delivery across objects. Call Record before stepping, since
 * earlier messages are not kept.
 */
#pragma once
// Shared fixture of the physics tests: a test world stepped at the fixed step (one fixed step per
// frame), object builders, and a behaviour that records the physics messages it receives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

namespace physics_test {

using namespace engine;

// Records "Kind:other" for every message, in order, into a shared log.
class Recorder : public MonoBehaviour {
 public:
  // Left null, the Recorder keeps its other data but logs nothing.
  std::vector<std::string>* log = nullptr;
  // One entry per enter that has a contact point, whereas relativeVelocities gets one per enter,
  // so their indexes match only if no enter came without points.
  std::vector<Vector3> normals;
  std::vector<Vector3> relativeVelocities;
  int stays = 0;
  // Called last, after the message has been recorded, so a hook may destroy this object without
  // losing the entry.
  std::function<void(const Collision&)> onEnter;
  std::function<void(Collider&)> onTriggerEnter;

  void OnCollisionEnter(const Collision& c) override {
    Note("CollisionEnter", c.GetCollider());
    if (c.ContactCount() > 0) normals.push_back(c.GetContact(0).normal);
    relativeVelocities.push_back(c.RelativeVelocity());
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay(const Collision& c) override {
    ++stays;
    Note("CollisionStay", c.GetCollider());
  }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.GetCollider()); }
  void OnTriggerEnter(Collider& other) override {
    Note("TriggerEnter", &other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider& other) override {
    ++stays;
    Note("TriggerStay", &other);
  }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", &other); }

 private:
  // Writes entries such as "ball.CollisionEnter:ground", with "?" for a missing other collider.
  void Note(const char* kind, Collider* other) {
    if (log) log->push_back(Name() + "." + kind + ":" + (other ? other->Name() : std::string("?")));
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // One fixed step (0.02 s) per frame.
  PhysicsTest() : world(0.02f) {}

  // The parameter y is the height of the top face: the box is 1 high and its centre is set half a
  // unit lower.
  GameObject* Ground(const std::string& name = "ground", float y = 0) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(Vector3(0, y - 0.5f, 0));
    go->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
    return go;
  }
  GameObject* Ball(const std::string& name, const Vector3& at, float radius = 0.5f, bool gravity = true) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    go->AddComponent<Rigidbody>()->SetUseGravity(gravity);
    return go;
  }
  Recorder* Record(GameObject* go) {
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  // Matches whole entries only; each comparison adds 0 or 1.
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
  }

  engine::testing::TestWorld world;
  std::vector<std::string> log;
};

}  // namespace physics_test
