/*
 * Creates game objects, attaches components to them and drives their lifecycle callbacks as
 * objects become active, inactive or destroyed. SetActive and the creation of a live object lead
 * to PropagateActive, which recomputes the active state down the tree and calls Activate or
 * Deactivate on the components of objects that changed. m_awake and m_enableCalled are updated
 * before the callback they stand for, so a callback that re-enters this code does not run it
 * twice. Since callbacks may change the hierarchy, loops walk copies, and Refs hold objects until
 * the work is done.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

// [SECTION] Lifecycle rules

void Lifecycle::Activate(Component* c) {
  // Awake runs once, even on a disabled component; just OnEnable depends on IsEnabled.
  if (!c->m_awake) {
    c->m_awake = true;
    Guarded([c] { c->Awake(); });
  }
  // Awake may have disabled, deactivated or destroyed it.
  if (c->IsDestroyed() || !c->IsEnabled() || c->m_enableCalled) return;
  GameObject* go = c->GetGameObject();
  if (!go || !go->ActiveInHierarchy()) return;
  // Set before OnEnable, so an OnEnable that disables the component still gets its OnDisable from
  // Deactivate.
  c->m_enableCalled = true;
  if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
    if (Engine* e = Engine::Current()) e->RegisterUpdate(mb);
  }
  Guarded([c] { c->OnEnable(); });
}

void Lifecycle::Deactivate(Component* c) {
  if (!c->m_enableCalled) return;
  c->m_enableCalled = false;
  if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
    if (Engine* e = Engine::Current()) e->UnregisterUpdate(mb);
  }
  Guarded([c] { c->OnDisable(); });
}

void Lifecycle::PropagateActive(GameObject* go, bool parentActive) {
  const bool now = parentActive && go->m_activeSelf && !go->m_detached;
  // An unchanged state ends the descent: below an object with m_activeSelf false nothing changes
  // when its parent is switched.
  if (now == go->m_activeInHierarchy || go->IsDestroyed()) return;
  go->m_activeInHierarchy = now;
  Ref<GameObject> keep(go);
  const auto components = go->m_components;  // callbacks may add or remove components
  for (const auto& c : components) {
    // If a callback switched the object again, the nested call has dealt with the components, and
    // this pass stops calling them.
    if (c.Raw()->IsDestroyed() || go->m_activeInHierarchy != now) continue;
    if (now) {
      Activate(c.Raw());
    } else {
      Deactivate(c.Raw());
    }
  }
  if (go->IsDestroyed() || !go->m_transform) return;
  const auto children = go->m_transform->m_children;
  for (const auto& child : children) {
    // Passes the object's current state rather than now, which a callback may have outdated.
    if (!child.Raw()->IsDestroyed()) PropagateActive(child.Raw()->GetGameObject(), go->m_activeInHierarchy);
  }
}

namespace {
void CollectPreOrder(GameObject* go, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(go);
  Transform* t = go->GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) CollectPreOrder(t->GetChild(i)->GetGameObject(), out);
}
}  // namespace

void Lifecycle::DestroyGameObject(GameObject* root) {
  if (!root->BeginDestroy()) return;
  Ref<GameObject> keep(root);
  std::vector<Ref<GameObject>> subtree;
  CollectPreOrder(root, subtree);
  // Everything is marked before any callback runs, so a callback that destroys any of it again is
  // ignored. A component already being destroyed on its own has its callbacks under way: skipped.
  std::vector<Component*> underWay;
  for (auto& go : subtree) {
    go.Raw()->m_destroying = true;
    for (const auto& c : go.Raw()->m_components) {
      if (!c.Raw()->BeginDestroy()) underWay.push_back(c.Raw());
    }
  }
  const auto ours = [&underWay](Component* c) {
    if (std::find(underWay.begin(), underWay.end(), c) != underWay.end()) return false;
    c->m_destroying = true;  // also a component added by a callback meanwhile
    return true;
  };
  // OnDisable for everything enabled, then OnDestroy for everything awake, both in pre-order.
  for (auto& go : subtree) {
    const auto components = go.Raw()->m_components;
    for (const auto& c : components) {
      if (ours(c.Raw())) Deactivate(c.Raw());
    }
    // A component added by a later callback stays without Awake, since AddComponentInstance checks
    // this flag.
    go.Raw()->m_activeInHierarchy = false;
  }
  for (auto& go : subtree) {
    const auto components = go.Raw()->m_components;
    for (const auto& c : components) {
      // A component that never woke gets no OnDestroy.
      if (c.Raw()->m_awake && !c.Raw()->IsDestroyed() && ours(c.Raw())) Guarded([&] { c.Raw()->OnDestroy(); });
    }
  }
  // Detach the subtree's root from its parent or scene.
  Transform* t = root->m_transform;
  // A child is listed by its parent and a root by its scene, so just one list has to let go.
  if (t && t->m_parent) {
    auto& siblings = t->m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), Ref<Transform>(t)), siblings.end());
    t->m_parent = nullptr;
  } else if (root->m_scene) {
    root->m_scene->RemoveRoot(root);
  }
  // Mark everything destroyed and drop the hierarchy's references so cycles free.
  for (auto& go : subtree) {
    GameObject* g = go.Raw();
    // Moved out first, so the local list keeps each component alive through FinishDestroy.
    auto components = std::move(g->m_components);
    g->m_components.clear();
    for (auto& c : components) {
      Component* comp = c.Raw();
      if (auto* tr = dynamic_cast<Transform*>(comp)) {
        tr->m_children.clear();
        tr->m_parent = nullptr;
      }
      comp->FinishDestroy();
    }
    g->m_transform = nullptr;
    g->m_scene = nullptr;
    g->FinishDestroy();
  }
}

void Lifecycle::DestroyComponent(Component* c) {
  if (c->IsBeingDestroyed()) return;
  GameObject* go = c->GetGameObject();
  if (go && static_cast<Component*>(go->m_transform) == c) {
    Log::Error("Can't destroy Transform component. Destroy the GameObject instead.");
    return;
  }
  // The erase below may drop the last other reference, and FinishDestroy still needs the
  // component.
  Ref<Component> keep(c);
  c->BeginDestroy();  // before OnDisable and OnDestroy, which may destroy it again
  Deactivate(c);
  if (c->m_awake) Guarded([c] { c->OnDestroy(); });
  if (go) {
    auto& list = go->m_components;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
  }
  c->FinishDestroy();
}

// [SECTION] GameObject

GameObject::GameObject(std::string name) { SetName(std::move(name)); }

GameObject* GameObject::Create(std::string name) { return CreateWithTransform(std::move(name), new Transform()); }

GameObject* GameObject::CreateWithTransform(std::string name, Transform* transform) {
  Engine* engine = Engine::Current();
  // Held before the engine check, so the transform has an owner when that throws.
  Ref<Transform> keepTransform(transform);
  if (!engine) throw InvalidOperationException("GameObject::Create needs a running engine");
  auto* go = new GameObject(std::move(name));
  Ref<GameObject> keep(go);
  transform->m_gameObject = go;
  go->m_transform = transform;
  go->m_components.emplace_back(transform);
  // The object joins the scene before activation, so callbacks already find it there.
  SceneManager::GetActiveScene()->AddRoot(go);
  Lifecycle::PropagateActive(go, true);
  return go;
}

Ref<GameObject> GameObject::CreateDetached(std::string name, Transform* transform) {
  if (!transform) transform = new Transform();
  Ref<Transform> keepTransform(transform);
  Ref<GameObject> go(new GameObject(std::move(name)));
  // While this is set PropagateActive computes inactive, so components added meanwhile get no
  // Awake until AttachDetached.
  go.Raw()->m_detached = true;
  transform->m_gameObject = go;
  go.Raw()->m_transform = transform;
  go.Raw()->m_components.emplace_back(transform);
  return go;
}

void GameObject::AttachDetached(Scene* scene, Transform* parent, bool worldPositionStays) {
  if (!m_detached) throw InvalidOperationException("AttachDetached: the game object is not detached");
  if (m_transform->Parent()) throw InvalidOperationException("AttachDetached: only a detached root can be attached");
  if (!parent && !scene) throw ArgumentNullException("AttachDetached: a scene or a parent is needed");
  Ref<GameObject> keep(this);
  // Cleared on the whole subtree before activation, because PropagateActive tests the flag on each
  // object.
  ForEachInHierarchy([](GameObject* go) {
    go->m_detached = false;
    return true;
  });
  if (parent) {
    m_transform->SetParent(parent, worldPositionStays);
  } else {
    scene->AddRoot(this);
    Lifecycle::PropagateActive(this, true);
  }
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw ArgumentOutOfRangeException("A layer must be between 0 and 31");
  m_layer = layer;
}

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active || IsDestroyed()) return;
  m_activeSelf = active;
  Transform* parent = m_transform->Parent();
  // A root counts as having an active parent. Under an inactive parent SetActive(true) just
  // records m_activeSelf: the computed state stays false and PropagateActive returns at once.
  const bool parentActive = parent ? parent->GetGameObject()->ActiveInHierarchy() : true;
  Lifecycle::PropagateActive(this, parentActive);
}

// The scene is read from the topmost object; a destroyed object has no transform left and gives
// null.
Scene* GameObject::GetScene() const noexcept {
  const Transform* t = m_transform;
  if (!t) return nullptr;
  while (t->Parent()) t = t->Parent();
  return t->GetGameObject()->m_scene;
}

Component* GameObject::AddComponentInstance(Component* component) {
  // Held before the checks, so a new component has an owner when one of them throws.
  Ref<Component> keep(component);
  if (IsDestroyed()) throw InvalidOperationException("Can't add a component to a destroyed GameObject");
  if (component->m_gameObject) throw InvalidOperationException("The component already belongs to a GameObject");
  component->m_gameObject = this;
  m_components.push_back(keep);
  // On an inactive object Awake waits until PropagateActive turns it active. Owner and list are
  // set by now, so Awake can look up the other components.
  if (m_activeInHierarchy) Lifecycle::Activate(component);
  return component;
}

void GameObject::DontDestroyOnLoad() {
  if (m_transform && m_transform->Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects.");
    return;
  }
  SceneManager::MoveGameObjectToScene(this, SceneManager::DontDestroyOnLoadScene());
}

void GameObject::DestroyNow() { Lifecycle::DestroyGameObject(this); }

}  // namespace engine
