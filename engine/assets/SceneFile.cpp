/*
 * Turns the JSON text of scenes and prefabs into game objects and back. Builder creates all
 * objects first and records their local ids, then links parents, and reads fields last, so a
 * reference may name an object that comes later in the file. What it builds stays detached until
 * the whole file has been read; on an error it is destroyed again. Writer works the other way in
 * two passes, numbering every object before it writes any. References to assets bypass the local
 * ids in both directions.
 */
#include "engine/assets/SceneFile.h"

#include <map>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/ContentFields.h"
#include "engine/assets/JsonFields.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// [SECTION] Reading

void CheckMembers(const Json& object, const std::string& pointer, std::initializer_list<std::string_view> known) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool ok = false;
    for (auto k : known) ok = ok || it.key() == k;
    if (!ok) throw JsonFieldError(JsonPointerAppend(pointer, it.key()), "unknown member '" + it.key() + "'");
  }
}

// Null means the member is absent. A member written as JSON null gives a pointer to a null value,
// so callers can tell the two apart: a null name is an error, a null parent makes a root.
const Json* Member(const Json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

std::string StringMember(const Json& object, const char* name, const std::string& pointer, std::string fallback) {
  const Json* v = Member(object, name);
  if (!v) return fallback;
  if (!v->is_string()) throw JsonFieldError(JsonPointerAppend(pointer, name), fmt::format("wrong field type: expected a string, found {}", v->type_name()));
  return v->get<std::string>();
}

// Serves one Build, since the ids and jobs gathered are not cleared. It keeps a reference to the
// document, and its entries and jobs point into it, so the document must outlive the builder.
class Builder {
 public:
  Builder(const Json& doc, std::string file) : m_doc(doc), m_file(std::move(file)) {}

  // The two lists run in parallel: rootEntries[i] is the position of roots[i] in the file's
  // "objects". With a root, its child and a second root in that order, rootEntries is 0, 2.
  struct Result {
    std::vector<Ref<GameObject>> roots;
    std::vector<size_t> rootEntries;
  };

  // Both handlers destroy what was built before an exception leaves. A field error gains the file
  // name on the way; other exceptions pass through unchanged.
  Result Build() {
    try {
      return BuildAll();
    } catch (const JsonFieldError& e) {
      DestroyBuilt();
      throw ContentException(m_file, e.Pointer(), e.Problem());
    } catch (...) {
      DestroyBuilt();
      throw;
    }
  }

 private:
  // Field values put off until all ids are known. The target is a raw pointer, kept alive by the
  // game objects in m_built; pointer is the place in the file used in error messages.
  struct Job {
    Object* target;
    const Json* fields;
    std::string pointer;
  };
  struct Entry {
    Ref<GameObject> go;
    const Json* json;
    std::string pointer;
  };

  void DestroyBuilt() {
    // Goes from the newest object to the oldest. The list also holds an object whose own reading
    // failed halfway, because each one is added right after it is created.
    for (auto it = m_built.rbegin(); it != m_built.rend(); ++it) Object::DestroyImmediate(*it);
    m_built.clear();
  }

  // Game objects and components share one set of ids, so a component may not reuse the id of a
  // game object.
  void RegisterId(const Json& v, const std::string& pointer, Object* object) {
    if (!v.is_number_integer() || v.get<int64_t>() <= 0) {
      throw JsonFieldError(pointer, "wrong field type: a local id is a positive integer");
    }
    const int64_t id = v.get<int64_t>();
    if (!m_ids.emplace(id, object).second) throw JsonFieldError(pointer, fmt::format("duplicate local id {}", id));
  }

  Result BuildAll() {
    if (!m_doc.is_object()) throw JsonFieldError("", "a scene or prefab file is {\"objects\": [...]}");
    CheckMembers(m_doc, "", {"objects"});
    const Json* objects = Member(m_doc, "objects");
    if (!objects || !objects->is_array()) throw JsonFieldError("/objects", "the list of objects is missing");

    std::vector<Entry> entries;
    // First pass: every object is created here, before any parent is looked up, so a child may be
    // listed ahead of its parent.
    for (size_t i = 0; i < objects->size(); ++i) {
      const std::string p = JsonPointerAppend("/objects", i);
      const Json& e = (*objects)[i];
      if (!e.is_object()) throw JsonFieldError(p, "wrong field type: a game object is an object");
      entries.push_back(Entry{BuildObject(e, p), &e, p});
    }
    Result result;
    for (size_t i = 0; i < entries.size(); ++i) {
      const Json* parent = Member(*entries[i].json, "parent");
      if (!parent || parent->is_null()) {
        result.roots.push_back(entries[i].go);
        result.rootEntries.push_back(i);
        continue;
      }
      const std::string p = JsonPointerAppend(entries[i].pointer, "parent");
      if (!parent->is_number_integer()) throw JsonFieldError(p, "wrong field type: the parent is a local id");
      auto it = m_ids.find(parent->get<int64_t>());
      if (it == m_ids.end()) throw JsonFieldError(p, fmt::format("dangling reference: no object has the local id {}", parent->get<int64_t>()));
      // The ids also name components, which cannot be parents; for those the cast gives null.
      auto* parentGo = dynamic_cast<GameObject*>(it->second);
      if (!parentGo) throw JsonFieldError(p, "the parent must be a game object");
      // SetParent's InvalidOperationException is taken to mean a cycle. If object 1 names 2 as its
      // parent and object 2 names 1, the first link succeeds and the second is reported, at
      // /objects/1/parent.
      try {
        entries[i].go->GetTransform()->SetParent(parentGo->GetTransform(), false);
      } catch (const InvalidOperationException&) {
        throw JsonFieldError(p, "the parents form a cycle");
      }
    }
    // Last pass, in the order the jobs were added: for each object its transform, then its
    // components or its overrides. An override of the root's transform therefore comes after the
    // "transform" member and wins where both give a field.
    for (const Job& job : m_jobs) ReadFields(job);
    return result;
  }

  Ref<GameObject> BuildObject(const Json& e, const std::string& p) {
    const Json* prefab = Member(e, "prefab");
    Ref<GameObject> go;
    if (prefab) {
      // An instance takes its components from the prefab, so "components" and "transformType" are
      // refused here, just as "overrides" is refused for a plain object.
      CheckMembers(e, p, {"id", "prefab", "name", "parent", "active", "layer", "tag", "transform", "overrides"});
      if (!prefab->is_string()) throw JsonFieldError(JsonPointerAppend(p, "prefab"), "wrong field type: the prefab is an asset key");
      const std::string key = prefab->get<std::string>();
      Ref<GameObject> original;
      try {
        original = AssetDatabase::Load<GameObject>(key);
      } catch (const std::exception& ex) {
        throw JsonFieldError(JsonPointerAppend(p, "prefab"), fmt::format("the prefab '{}' cannot be loaded: {}", key, ex.what()));
      }
      // The name, layer, overrides and other settings below go to the clone, so the loaded prefab
      // itself is not changed by them.
      go = CloneDetached(original.Raw());
      m_built.push_back(go);
    } else {
      CheckMembers(e, p, {"id", "name", "parent", "active", "layer", "tag", "transformType", "transform", "components"});
      Transform* transform = nullptr;
      Ref<Object> transformObject;
      if (const Json* type = Member(e, "transformType")) {
        const std::string tp = JsonPointerAppend(p, "transformType");
        if (!type->is_string()) throw JsonFieldError(tp, "wrong field type: the transform type is a string");
        // The reference holds the new transform until the game object is created with it. An
        // unregistered name and a type that is not a Transform end in the same error.
        transformObject = Ref<Object>(TypeRegistry::Create(type->get<std::string>()));
        transform = dynamic_cast<Transform*>(transformObject.Raw());
        if (!transform) throw JsonFieldError(tp, fmt::format("unknown transform type '{}'", type->get<std::string>()));
      }
      // Without "transformType" the pointer is null and the choice of transform is left to
      // CreateDetached.
      go = GameObject::CreateDetached("GameObject", transform);
      m_built.push_back(go);
    }
    // Required for a game object but optional for a component, which can also be reached through
    // the id of its game object, as ReadRef shows.
    if (const Json* id = Member(e, "id")) {
      RegisterId(*id, JsonPointerAppend(p, "id"), go.Raw());
    } else {
      throw JsonFieldError(JsonPointerAppend(p, "id"), "the local id is missing");
    }
    // The current name and tag are the fallbacks, so a prefab instance keeps those of its prefab
    // unless the entry gives others.
    go->SetName(StringMember(e, "name", p, go->Name()));
    go->SetTag(StringMember(e, "tag", p, go->Tag()));
    if (const Json* layer = Member(e, "layer")) {
      if (!layer->is_number_integer() || layer->get<int64_t>() < 0 || layer->get<int64_t>() > 31) {
        throw JsonFieldError(JsonPointerAppend(p, "layer"), "a layer is an integer from 0 to 31");
      }
      go->SetLayer(static_cast<int>(layer->get<int64_t>()));
    }
    if (const Json* active = Member(e, "active")) {
      if (!active->is_boolean()) throw JsonFieldError(JsonPointerAppend(p, "active"), "wrong field type: expected a boolean");
      go->SetActive(active->get<bool>());
    }
    if (const Json* transform = Member(e, "transform")) {
      m_jobs.push_back(Job{go->GetTransform(), transform, JsonPointerAppend(p, "transform")});
    }
    if (const Json* components = Member(e, "components")) {
      const std::string cp = JsonPointerAppend(p, "components");
      if (!components->is_array()) throw JsonFieldError(cp, "wrong field type: the components are a list");
      for (size_t i = 0; i < components->size(); ++i) BuildComponent(*go, (*components)[i], JsonPointerAppend(cp, i));
    }
    if (const Json* overrides = Member(e, "overrides")) {
      const std::string op = JsonPointerAppend(p, "overrides");
      if (!overrides->is_array()) throw JsonFieldError(op, "wrong field type: the overrides are a list");
      for (size_t i = 0; i < overrides->size(); ++i) AddOverride(*go, (*overrides)[i], JsonPointerAppend(op, i));
    }
    return go;
  }

  void BuildComponent(GameObject& go, const Json& c, const std::string& p) {
    if (!c.is_object()) throw JsonFieldError(p, "wrong field type: a component is an object");
    CheckMembers(c, p, {"type", "id", "enabled", "fields"});
    const std::string type = StringMember(c, "type", p, "");
    if (type.empty()) throw JsonFieldError(JsonPointerAppend(p, "type"), "the component type is missing");
    const TypeRegistry::Entry* entry = TypeRegistry::Find(type);
    // An unregistered type gives a null object, which the cast passes on as null, so it meets the
    // same error as a registered type that is not a component.
    Ref<Object> object(entry ? entry->factory() : nullptr);
    auto* component = dynamic_cast<Component*>(object.Raw());
    if (!component) throw JsonFieldError(JsonPointerAppend(p, "type"), fmt::format("unknown component type '{}'", type));
    if (dynamic_cast<Transform*>(component)) {
      throw JsonFieldError(JsonPointerAppend(p, "type"), "a transform is given by \"transform\" and \"transformType\"");
    }
    // Added before the checks below, so that a component refused by one of them already belongs to
    // its game object when that is destroyed.
    go.AddComponentInstance(component);
    if (const Json* id = Member(c, "id")) RegisterId(*id, JsonPointerAppend(p, "id"), component);
    if (const Json* enabled = Member(c, "enabled")) {
      const std::string ep = JsonPointerAppend(p, "enabled");
      if (!enabled->is_boolean()) throw JsonFieldError(ep, "wrong field type: expected a boolean");
      // Only a Behaviour has an enabled state. For other components "enabled": true is accepted
      // without effect and false is an error.
      if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        behaviour->SetEnabled(enabled->get<bool>());
      } else if (!enabled->get<bool>()) {
        throw JsonFieldError(ep, fmt::format("a {} cannot be disabled", type));
      }
    }
    // Without "fields" no job is added, so the component keeps the values from its factory and
    // gets no after-deserialize notice.
    if (const Json* fields = Member(c, "fields")) m_jobs.push_back(Job{component, fields, JsonPointerAppend(p, "fields")});
  }

  void AddOverride(GameObject& root, const Json& o, const std::string& p) {
    if (!o.is_object()) throw JsonFieldError(p, "wrong field type: an override is an object");
    CheckMembers(o, p, {"path", "type", "index", "fields"});
    const std::string path = StringMember(o, "path", p, "");
    // An empty path means the root of the instance. The search runs before parents are linked, so
    // it sees the prefab's own objects and not those this file places under them.
    Transform* t = path.empty() ? root.GetTransform() : root.GetTransform()->Find(path);
    if (!t) throw JsonFieldError(JsonPointerAppend(p, "path"), fmt::format("the prefab has no object at '{}'", path));
    const std::string type = StringMember(o, "type", p, "");
    int64_t index = 0;
    if (const Json* i = Member(o, "index")) {
      if (!i->is_number_integer() || i->get<int64_t>() < 0) throw JsonFieldError(JsonPointerAppend(p, "index"), "an index is a non-negative integer");
      index = i->get<int64_t>();
    }
    Component* target = nullptr;
    int64_t seen = 0;
    for (const auto& c : t->GetGameObject()->Components()) {
      // The index counts components of exactly this type, from 0. With Transform, A, B, A and
      // index 1, the first A raises seen to 1, B is skipped without counting because && stops
      // early, and the second A matches.
      if (TypeRegistry::NameOf(typeid(*c.Raw())) == type && seen++ == index) {
        target = c.Raw();
        break;
      }
    }
    if (!target) throw JsonFieldError(JsonPointerAppend(p, "type"), fmt::format("the object '{}' has no component '{}' number {}", path, type, index));
    if (const Json* fields = Member(o, "fields")) m_jobs.push_back(Job{target, fields, JsonPointerAppend(p, "fields")});
  }

  // The after-deserialize notice follows once this target's fields are set. Objects it refers to
  // may still wait for their own job, so at that point their fields need not have been read.
  void ReadFields(const Job& job) {
    JsonFieldReader::Options options;
    options.rejectUnknownMembers = true;
    options.refHook = [this](const Json& v, const RefField& field, const std::string& pointer) { ReadRef(v, field, pointer); };
    options.assetHook = ReadContentAssetField;
    JsonFieldReader reader(*job.fields, job.pointer, std::move(options));
    job.target->Reflect(reader);
    reader.Finish();
    NotifyAfterDeserialize(*job.target);
  }

  void ReadRef(const Json& v, const RefField& field, const std::string& pointer) {
    if (v.is_null()) {
      field.Set(nullptr);
      return;
    }
    // An asset reference is tried before the local ids; what it does not handle must be an
    // integer.
    if (ReadContentAssetRef(v, field, pointer)) return;
    if (!v.is_number_integer()) {
      throw JsonFieldError(pointer, fmt::format("wrong field type: expected a local id, null or {{\"asset\": key}}, found {}", v.type_name()));
    }
    const int64_t id = v.get<int64_t>();
    auto it = m_ids.find(id);
    if (it == m_ids.end()) throw JsonFieldError(pointer, fmt::format("dangling reference: no object has the local id {}", id));
    // Set refuses an object of the wrong type. For a game object its components are then tried in
    // order and the first that fits is taken, so a field that holds a component may give the id of
    // the game object.
    if (field.Set(it->second)) return;
    if (auto* go = dynamic_cast<GameObject*>(it->second)) {
      for (const auto& c : go->Components()) {
        if (field.Set(c.Raw())) return;
      }
    }
    throw JsonFieldError(pointer, fmt::format("wrong field type: local id {} is a {}, the field holds a {}", id,
                                              it->second->TypeName(), TypeDisplayName(*field.type)));
  }

  const Json& m_doc;
  std::string m_file;
  std::map<int64_t, Object*> m_ids;
  std::vector<Ref<GameObject>> m_built;
  std::vector<Job> m_jobs;
};

// Reports a syntax error as a ContentException with its position in the text, so callers meet the
// same exception type for bad syntax and bad fields.
Json ParseFile(std::string_view text, const std::string& file) {
  try {
    return ParseJsonText(text, file);
  } catch (const JsonSyntaxError& e) {
    throw ContentException(file, e.Position(), e.Problem());
  }
}

// [SECTION] Writing

class Writer {
 public:
  explicit Writer(const std::vector<GameObject*>& roots) {
    int64_t next = 1;
    // All trees are numbered before the first is written, so a field can refer to an object that
    // is written later or under another root.
    for (GameObject* root : roots) Number(root, next);
    for (GameObject* root : roots) WriteTree(root, nullptr);
  }
  // Moves the list out of the writer, so it gives the document once.
  Json Take() {
    Json doc = Json::object();
    doc["objects"] = std::move(m_objects);
    return doc;
  }

 private:
  void Number(GameObject* go, int64_t& next) {
    m_ids[go] = next++;
    // The transform shares the number of its game object, and a reference to it finds its way back
    // through the component search in ReadRef. For a root with one more component and one child,
    // the root and its transform get 1, the component 2 and the child 3.
    m_ids[go->GetTransform()] = m_ids[go];
    const auto& cs = go->Components();
    // Starts at 1 because component 0 is the transform, numbered above.
    for (size_t i = 1; i < cs.size(); ++i) m_ids[cs[i].Raw()] = next++;
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) Number(t->GetChild(i)->GetGameObject(), next);
  }

  Json Fields(Object& object) {
    // Called before Reflect, so the object can bring its fields up to date before they are read.
    NotifyBeforeSerialize(object);
    Json out = Json::object();
    JsonFieldWriter writer(
        out,
        [this](const RefField& field) -> Json {
          Object* target = field.Get();
          // A reference to a destroyed object is saved as null, like an empty one.
          if (!target || target->IsDestroyed()) return nullptr;
          auto it = m_ids.find(target);
          // Objects being saved are looked up first. Anything else must be an asset; otherwise the
          // save fails rather than losing the reference silently.
          if (it != m_ids.end()) return it->second;
          Json asset = WriteContentAssetRef(target);
          if (!asset.is_null()) return asset;
          throw ArgumentException(fmt::format("The saved objects refer to '{}' ({}), which is neither among them nor an asset",
                                              target->Name(), TypeDisplayName(typeid(*target))));
        },
        nullptr);
    object.Reflect(writer);
    return out;
  }

  // Writes a flat list, each object before its children, with the tree kept in the "parent" ids.
  // Prefab instances are written out as plain objects with all their components, without a link to
  // the prefab.
  void WriteTree(GameObject* go, GameObject* parent) {
    Json e = Json::object();
    e["id"] = m_ids[go];
    e["name"] = go->Name();
    // A root passed in by the caller is written without a parent even if it has one in the scene,
    // so it loads again as a root.
    if (parent) e["parent"] = m_ids[parent];
    e["active"] = go->ActiveSelf();
    e["layer"] = go->Layer();
    e["tag"] = go->Tag();
    Transform* t = go->GetTransform();
    // Named only for a type derived from Transform; a plain one is what loading creates by
    // default.
    if (typeid(*t) != typeid(Transform)) e["transformType"] = std::string(TypeRegistry::NameOf(typeid(*t)));
    e["transform"] = Fields(*t);
    Json components = Json::array();
    const auto& cs = go->Components();
    for (size_t i = 1; i < cs.size(); ++i) {
      Component* c = cs[i].Raw();
      const std::string_view type = TypeRegistry::NameOf(typeid(*c));
      // Loading creates components by registered name, so one without a name could not be read
      // back.
      if (type.empty()) {
        throw ArgumentException(fmt::format("The component type '{}' is not registered, so it can't be saved", TypeDisplayName(typeid(*c))));
      }
      Json cj = Json::object();
      cj["type"] = std::string(type);
      cj["id"] = m_ids[c];
      cj["fields"] = Fields(*c);
      components.push_back(std::move(cj));
    }
    e["components"] = std::move(components);
    m_objects.push_back(std::move(e));
    for (int i = 0; i < t->ChildCount(); ++i) WriteTree(t->GetChild(i)->GetGameObject(), go);
  }

  std::unordered_map<const Object*, int64_t> m_ids;
  Json m_objects = Json::array();
};

}  // namespace

void SceneFile::LoadInto(Scene& scene, std::string_view text, const std::string& file) {
  const Json doc = ParseFile(text, file);
  Builder builder(doc, file);
  Builder::Result result = builder.Build();
  // Reached only when the whole file has been built, so a faulty file leaves the scene as it was.
  for (auto& root : result.roots) root->AttachDetached(&scene);
}

void SceneFile::LoadKeyInto(Scene& scene, std::string_view key) {
  const std::filesystem::path file = AssetDatabase::ResolveKey(key);
  LoadInto(scene, AssetDatabase::ReadContentFile(file), file.string());
}

Ref<GameObject> SceneFile::BuildPrefab(std::string_view text, const std::string& file, const std::string& defaultName) {
  const Json doc = ParseFile(text, file);
  Builder builder(doc, file);
  Builder::Result result = builder.Build();
  // Build has succeeded by now and no longer cleans up after itself, so extra roots are destroyed
  // here. A file with an empty list has no roots and fails too.
  if (result.roots.size() != 1) {
    for (auto& root : result.roots) Object::DestroyImmediate(root);
    throw ContentException(file, "/objects", fmt::format("a prefab has exactly one root object, this file has {}", result.roots.size()));
  }
  // Looks in the document because the object cannot tell: without "name" it already carries
  // "GameObject" or its prefab's name. rootEntries gives the right entry even when the root is
  // listed after its children.
  if (!doc["objects"][result.rootEntries.front()].contains("name")) result.roots.front()->SetName(defaultName);
  return result.roots.front();
}

std::string SceneFile::Write(const std::vector<GameObject*>& roots) {
  Writer writer(roots);
  return writer.Take().dump(2);
}

std::string SceneFile::Write(const Scene& scene) {
  std::vector<GameObject*> roots;
  for (const auto& r : scene.RootGameObjects()) {
    // Empty references in the scene's root list are passed over, as Writer uses each pointer
    // unchecked.
    if (r) roots.push_back(r.Raw());
  }
  return Write(roots);
}

}  // namespace engine
