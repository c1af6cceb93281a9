#pragma once
// Scene and prefab files: JSON in content/ (a scene "scenes/boot" is content/scenes/boot.json).
//
//   {
//     "objects": [
//       { "id": 1, "name": "Stage", "active": true, "layer": 0, "tag": "Untagged",
//         "transform": { "m_LocalPosition": {"x": 0, "y": 1, "z": 0} },
//         "components": [
//           { "type": "Spinner", "id": 11, "enabled": true,
//             "fields": { "m_speed": 2.5, "m_target": 2, "m_ballPrefab": {"asset": "prefabs/ball"},
//                         "m_tuning": "tuning/game" } } ] },
//       { "id": 2, "name": "Target", "parent": 1, "transformType": "RectTransform" },
//       { "id": 3, "prefab": "prefabs/ball", "parent": 1, "name": "Ball A",
//         "transform": { "m_LocalPosition": {"x": 2, "y": 0, "z": 0} },
//         "overrides": [ { "path": "Shadow", "type": "Spinner", "fields": { "m_speed": 9 } } ] }
//     ]
//   }
//
// Game objects: "id" (a positive local id, unique in the file; components may have ids too),
// "name" ("GameObject"), "parent" (the id of an earlier or later object; absent for a root),
// "active" (true), "layer" (0..31, 0), "tag" ("Untagged"), "transformType" (a registered Transform
// subclass, "Transform"), "transform" (the transform's fields) and "components" (each "type", a
// registered component type; "id"; "enabled" for behaviours; "fields" by serialised name). Children
// keep file order. Field values: see JsonFields.h; an object reference is the local id of a game
// object or component (a game object's id given for a component field means that object's first
// component of the field's type), or null; a Ref to an asset is {"asset": "<key>"}; an AssetRef
// is the key string. Fields a file leaves out keep the defaults of their class.
//
// A nested prefab instance names "prefab" (its key) instead of "transformType" and "components":
// the prefab's tree is copied, then "name", "active", "layer", "tag" and "transform" replace the
// copy's root values where given, and each of "overrides" sets fields of one component of the copy:
// "path" (below the instance root, "" for the root), "type", optional "index" (the n-th component
// of that type, 0) and "fields". Its "id" names the copy's root.
//
// Loading builds every object outside the scene, sets every field, resolves every reference, and
// only then attaches the roots to the scene in file order, which runs Awake and OnEnable in the
// engine's order (Start follows before the first Update). Any error (malformed JSON, unknown type,
// unknown field, wrong field type, dangling reference, missing asset) destroys what was built and
// throws ContentException naming the file, the position and the problem: nothing half-built is left.
// A prefab file holds exactly one root object; its tree is kept as a detached game object.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class SceneFile {
 public:
  // Builds the objects of a scene file (text, read from `file`) into scene.
  static void LoadInto(Scene& scene, std::string_view text, const std::string& file);
  // Loads content/<key>.json into scene (the scene loader SceneManager uses).
  static void LoadKeyInto(Scene& scene, std::string_view key);
  // Builds a prefab's detached tree; `defaultName` names a root the file leaves unnamed.
  static Ref<GameObject> BuildPrefab(std::string_view text, const std::string& file, const std::string& defaultName);

  // The file text of these root trees (pretty printed). References inside them become local ids,
  // references to loaded assets {"asset": key}; a reference to any other object throws
  // ArgumentException. Prefab instances are written expanded.
  static std::string Write(const std::vector<GameObject*>& roots);
  // The file text of every root of scene.
  static std::string Write(const Scene& scene);
};

}  // namespace engine
