/*
 * Deep-copies game-object trees in two passes. CopyStructure first builds a detached tree of fresh
 * instances and records each original with its copy; CopyReflectedFields then carries the values
 * over, through a FieldNode snapshot that one reflector fills and another replays. CloneDetached
 * runs both passes and destroys a partial copy on failure. The Instantiate functions name and pose
 * that clone while it is still detached, and attach it last, because attaching starts its
 * lifecycle.
 */
#include "engine/core/Instantiate.h"

#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// [SECTION] Field snapshots: one object's reflected fields, captured and applied in order.

size_t ValueSize(FieldKind kind) {
  // Strings report 0 because they never pass through the byte buffer: capture and apply both
  // branch to FieldNode::text before asking for a size.
  switch (kind) {
    case FieldKind::Bool: return sizeof(bool);
    case FieldKind::Int8: case FieldKind::UInt8: return 1;
    case FieldKind::Int16: case FieldKind::UInt16: return 2;
    case FieldKind::Int32: case FieldKind::UInt32: case FieldKind::Float: return 4;
    case FieldKind::Int64: case FieldKind::UInt64: case FieldKind::Double: return 8;
    case FieldKind::Vector2: return sizeof(Vector2);
    case FieldKind::Vector3: return sizeof(Vector3);
    case FieldKind::Vector4: return sizeof(Vector4);
    case FieldKind::Quaternion: return sizeof(Quaternion);
    case FieldKind::Color: return sizeof(Color);
    case FieldKind::Color32: return sizeof(Color32);
    case FieldKind::Rect: return sizeof(Rect);
    case FieldKind::Bounds: return sizeof(Bounds);
    case FieldKind::String: return 0;
  }
  return 0;
}

// One node of the snapshot tree. The type decides which members mean anything: Value uses kind
// with bytes or text, Enum uses enumValue, Ref uses ref, Asset uses text and ref, and Struct and
// Array use children.
struct FieldNode {
  enum class Type : uint8_t { Value, Enum, Ref, Asset, Struct, Array };
  Type type = Type::Value;
  FieldKind kind = FieldKind::Bool;
  unsigned char bytes[32] = {};
  std::string text;  // string values and asset keys
  int64_t enumValue = 0;
  Ref<Object> ref;   // kept alive while the snapshot exists
  std::vector<FieldNode> children;
};

static_assert(sizeof(Bounds) <= 32 && sizeof(Rect) <= 32, "snapshot value buffer too small");

// Builds the snapshot from the reflected fields of one object. The top of the stack is the node
// now open, and every reported field is appended to its children; field names are dropped, since
// replay goes by order.
class SnapshotCapture final : public Reflector {
 public:
  explicit SnapshotCapture(FieldNode& root) { m_stack.push_back(&root); }
  ReflectPurpose Purpose() const override { return ReflectPurpose::Save; }

  void OnValue(const char*, const ValueField& field) override {
    FieldNode& n = Add(FieldNode::Type::Value);
    n.kind = field.kind;
    if (field.kind == FieldKind::String) {
      n.text = *static_cast<const std::string*>(field.data);
    } else {
      std::memcpy(n.bytes, field.data, ValueSize(field.kind));
    }
  }
  void OnEnum(const char*, const EnumField& field) override { Add(FieldNode::Type::Enum).enumValue = field.Get(); }
  void OnRef(const char*, const RefField& field) override { Add(FieldNode::Type::Ref).ref = field.Get(); }
  void OnAsset(const char*, const AssetField& field) override {
    FieldNode& n = Add(FieldNode::Type::Asset);
    n.text = *field.key;
    n.ref = field.asset.Get();
  }
  bool BeginStruct(const char*) override {
    m_stack.push_back(&Add(FieldNode::Type::Struct));
    return true;
  }
  void EndStruct() override { m_stack.pop_back(); }
  // The array node stays open while the base class walks the elements, so they land as its
  // children. SnapshotApply takes the child count as the array's length, which relies on each
  // element reporting exactly one field.
  void OnArray(const char*, const ArrayField& field) override {
    m_stack.push_back(&Add(FieldNode::Type::Array));
    Reflector::OnArray("", field);
    m_stack.pop_back();
  }

 private:
  // The returned reference lasts only until the next Add to the same parent, which may reallocate
  // the children. Pointers on the stack stay valid because a node gets new siblings only after it
  // has been popped.
  FieldNode& Add(FieldNode::Type type) {
    auto& children = m_stack.back()->children;
    children.emplace_back();
    children.back().type = type;
    return children.back();
  }
  std::vector<FieldNode*> m_stack;
};

// Replays a snapshot onto an object by reading nodes in the order they were captured. Each frame
// keeps its own position, so returning from a struct or array resumes at the parent's next field.
// The snapshot and the remap table are held by reference and must outlive this object.
class SnapshotApply final : public Reflector {
 public:
  SnapshotApply(const FieldNode& root, const std::unordered_map<Object*, Object*>& remap) : m_remap(remap) {
    m_stack.push_back({&root, 0});
  }
  ReflectPurpose Purpose() const override { return ReflectPurpose::Load; }

  void OnValue(const char*, const ValueField& field) override {
    const FieldNode* n = Next(FieldNode::Type::Value);
    // A node of another kind is used up but not copied, because its bytes would be misread; the
    // target field keeps its value.
    if (!n || n->kind != field.kind) return;
    if (field.kind == FieldKind::String) {
      *static_cast<std::string*>(field.data) = n->text;
    } else {
      std::memcpy(field.data, n->bytes, ValueSize(field.kind));
    }
  }
  void OnEnum(const char*, const EnumField& field) override {
    if (const FieldNode* n = Next(FieldNode::Type::Enum)) field.Set(n->enumValue);
  }
  void OnRef(const char*, const RefField& field) override {
    if (const FieldNode* n = Next(FieldNode::Type::Ref)) field.Set(Remap(n->ref.Raw()));
  }
  void OnAsset(const char*, const AssetField& field) override {
    if (const FieldNode* n = Next(FieldNode::Type::Asset)) {
      *field.key = n->text;
      // Assets bypass Remap, so the copy shares the asset with the original.
      field.asset.Set(n->ref.Raw());
    }
  }
  bool BeginStruct(const char*) override {
    const FieldNode* n = Next(FieldNode::Type::Struct);
    // No frame is pushed here, so EndStruct may be called only after a true result; otherwise it
    // would pop the parent's frame.
    if (!n) return false;
    m_stack.push_back({n, 0});
    return true;
  }
  void EndStruct() override { m_stack.pop_back(); }
  void OnArray(const char*, const ArrayField& field) override {
    const FieldNode* n = Next(FieldNode::Type::Array);
    // Resizing comes first so that every element exists before it is filled. An empty captured
    // array resizes the target to 0, and a refused resize leaves the target's elements unfilled.
    if (!n || !field.Resize(n->children.size())) return;
    m_stack.push_back({n, 0});
    for (size_t i = 0; i < n->children.size(); ++i) field.Element(i, *this);
    m_stack.pop_back();
  }

 private:
  struct Frame {
    const FieldNode* node;
    size_t next;
  };
  // Both objects have the same type, so the fields come in the same order.
  const FieldNode* Next(FieldNode::Type type) {
    Frame& f = m_stack.back();
    if (f.next >= f.node->children.size()) return nullptr;
    // The position advances even when the type doesn't match, so one mismatch skips one field and
    // the later ones stay aligned.
    const FieldNode* n = &f.node->children[f.next++];
    return n->type == type ? n : nullptr;
  }
  Object* Remap(Object* o) const {
    if (!o) return nullptr;
    auto it = m_remap.find(o);
    // Objects missing from the table lie outside the copied tree and are kept as they are.
    return it != m_remap.end() ? it->second : o;
  }
  const std::unordered_map<Object*, Object*>& m_remap;
  std::vector<Frame> m_stack;
};

// [SECTION] Tree copies

Object* NewInstanceLike(const Object& original) {
  // typeid on the reference gives the dynamic type, so a component held through a base pointer is
  // still created as its own class.
  const std::string_view name = TypeRegistry::NameOf(typeid(original));
  const TypeRegistry::Entry* entry = name.empty() ? nullptr : TypeRegistry::Find(name);
  if (!entry) {
    throw InvalidOperationException(fmt::format(
        "Instantiate: the component type '{}' ({}) is not registered, so it can't be copied", original.TypeName(),
        typeid(original).name()));
  }
  return entry->factory();
}

// Copies one game object and then recurses into its children, adding to the shared map and pair
// list on the way. No reflected fields are copied here. Only the outermost call passes rootOut.
void CopyStructure(GameObject* original, Transform* copyParent, std::unordered_map<Object*, Object*>& map,
                   std::vector<std::pair<Component*, Component*>>& components, Ref<GameObject>* rootOut) {
  Transform* originalTransform = original->GetTransform();
  Transform* transformCopy = nullptr;
  // A plain Transform needs no registry lookup: the null pointer makes CreateDetached supply one.
  // A subclass must be created here, because the transform is fixed when the object is made.
  if (typeid(*originalTransform) != typeid(Transform)) {
    transformCopy = dynamic_cast<Transform*>(NewInstanceLike(*originalTransform));
  }
  Ref<GameObject> copy = GameObject::CreateDetached(original->Name(), transformCopy);
  // Handed out at once, so a failure further down destroys the partial copy (its cycles too).
  if (rootOut) *rootOut = copy;
  copy->SetLayer(original->Layer());
  copy->SetTag(original->Tag());
  // Detached objects run no lifecycle, so the active flag can be set directly.
  if (!original->ActiveSelf()) copy->SetActive(false);
  if (copyParent) copy->GetTransform()->SetParent(copyParent, false);
  map[original] = copy.Raw();
  map[originalTransform] = copy->GetTransform();
  components.emplace_back(originalTransform, copy->GetTransform());
  // A copy of the list, whose Refs hold the components while the loop runs.
  const auto originals = original->Components();
  // Index 0 is the Transform, which the copy already has.
  for (size_t i = 1; i < originals.size(); ++i) {
    Component* c = originals[i].Raw();
    // Skipping destroyed components can shift later ones to lower indexes in the copy;
    // InstantiateComponent allows for this.
    if (c->IsDestroyed()) continue;
    Ref<Object> instance(NewInstanceLike(*c));
    auto* componentCopy = dynamic_cast<Component*>(instance.Get());
    if (!componentCopy) throw InvalidOperationException("Instantiate: a registered component type made a non-component");
    copy->AddComponentInstance(componentCopy);
    map[c] = componentCopy;
    components.emplace_back(c, componentCopy);
  }
  for (int i = 0; i < originalTransform->ChildCount(); ++i) {
    CopyStructure(originalTransform->GetChild(i)->GetGameObject(), copy->GetTransform(), map, components, nullptr);
  }
}

}  // namespace

// The order matters: the source refreshes its plain fields before they are captured, and the
// target rebuilds its own state only after they have been filled.
void CopyReflectedFields(Object& from, Object& to, const std::unordered_map<Object*, Object*>& remap) {
  FieldNode root;
  NotifyBeforeSerialize(from);
  SnapshotCapture capture(root);
  from.Reflect(capture);
  SnapshotApply apply(root, remap);
  to.Reflect(apply);
  NotifyAfterDeserialize(to);
}

Ref<GameObject> CloneDetached(GameObject* original, std::unordered_map<Object*, Object*>* mapping) {
  if (!original || original->IsDestroyed()) throw ArgumentNullException("Instantiate: the original is null or destroyed");
  std::unordered_map<Object*, Object*> map;
  std::vector<std::pair<Component*, Component*>> components;
  Ref<GameObject> root;
  try {
    CopyStructure(original, nullptr, map, components, &root);
    // Runs only once the map is complete, since a field on the root may refer to a component on
    // the last child, which would otherwise still point into the original tree.
    for (auto& [from, to] : components) CopyReflectedFields(*from, *to, map);
  } catch (...) {
    // root is still null if the failure came before the first game object was made.
    if (root) Object::DestroyImmediate(root);
    throw;
  }
  // Filled only on success, so a caller's map is untouched when the copy throws.
  if (mapping) *mapping = std::move(map);
  return root;
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original || original->IsDestroyed()) throw ArgumentNullException("Instantiate: the original is null or destroyed");
  Transform* ot = original->GetTransform();
  // With a parent and no worldPositionStays these values go unused, and the clone keeps the local
  // pose it was copied with.
  const Vector3 worldPosition = ot->Position();
  const Quaternion worldRotation = ot->Rotation();
  const Vector3 worldScale = ot->LossyScale();
  Ref<GameObject> copy = CloneDetached(original);
  copy->SetName(original->Name() + "(Clone)");
  Transform* t = copy->GetTransform();
  // The pose is set before attaching, so the lifecycle already sees it.
  if (parent && worldPositionStays) {
    const Vector3 ps = parent->LossyScale();
    // A world scale of 6 under a parent scale of 2 gives a local 3. A parent scale of 0 returns
    // the world value unchanged instead of dividing by zero.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    t->SetLocalPosition(parent->InverseTransformPoint(worldPosition));
    // Chosen so that the parent's rotation times this local one gives the world rotation again.
    t->SetLocalRotation(Quaternion::Inverse(parent->Rotation()) * worldRotation);
    t->SetLocalScale(Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)));
  } else if (!parent) {
    // A root has no parent to offset it, so its world pose is its local pose, whatever
    // worldPositionStays says.
    t->SetLocalPosition(worldPosition);
    t->SetLocalRotation(worldRotation);
    t->SetLocalScale(worldScale);
  }
  if (parent) {
    // The pose is already local to the parent, so it must not be converted again; hence false.
    copy->AttachDetached(nullptr, parent, false);
  } else {
    copy->AttachDetached(SceneManager::GetActiveScene());
  }
  return copy.Raw();
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (!original || original->IsDestroyed()) throw ArgumentNullException("Instantiate: the original is null or destroyed");
  Ref<GameObject> copy = CloneDetached(original);
  copy->SetName(original->Name() + "(Clone)");
  Transform* t = copy->GetTransform();
  // Only position and rotation are taken as world values. The local scale is kept, so a scale of 3
  // under a parent scaled by 2 appears as 6.
  t->SetLocalScale(original->GetTransform()->LocalScale());
  if (parent) {
    t->SetLocalPosition(parent->InverseTransformPoint(position));
    t->SetLocalRotation(Quaternion::Inverse(parent->Rotation()) * rotation);
    copy->AttachDetached(nullptr, parent, false);
  } else {
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    copy->AttachDetached(SceneManager::GetActiveScene());
  }
  return copy.Raw();
}

namespace detail {
Component* InstantiateComponent(Component* original, Transform* parent, bool worldPositionStays) {
  if (!original || original->IsDestroyed()) throw ArgumentNullException("Instantiate: the original is null or destroyed");
  GameObject* go = original->GetGameObject();
  // Find the copy's component at the same position of the same game object.
  const auto& list = go->Components();
  size_t index = 0;
  while (index < list.size() && list[index].Raw() != original) ++index;
  GameObject* copy = Instantiate(go, parent, worldPositionStays);
  // Counts the live components before the original, as only those were copied. In a list of
  // Transform, a destroyed component and the original, index is 2 but live is 1, so the match is
  // copies[1].
  size_t live = 0;
  for (size_t i = 0; i < index; ++i) live += list[i].Raw()->IsDestroyed() ? 0 : 1;
  const auto& copies = copy->Components();
  return live < copies.size() ? copies[live].Raw() : nullptr;
}
}  // namespace detail

}  // namespace engine
