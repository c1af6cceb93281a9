/*
 * Turns JSON text into action maps and looks maps and actions up by name. Loading a file reads it
 * whole and hands the text to the parser, which adds a map, then its actions, then its bindings,
 * since each step needs the one before. The first fault throws ArgumentException, so a caller
 * never receives a half-built asset. Both lookups share the same name comparison, and enabling or
 * disabling simply passes through the maps in the order they were added.
 */
#include "engine/input/InputActionAsset.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/input/InputControlPath.h"

namespace engine {
namespace {
using Json = nlohmann::json;

// Returns a reference into the parsed document, so the result is valid only while that document
// lives and stays unchanged. FromJson keeps its root alive until it returns.
const std::string& RequireString(const Json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    throw ArgumentException(fmt::format("{}: missing text field '{}'", where, key));
  }
  return it->get_ref<const std::string&>();
}

// A missing field gives an empty string, the same as a field written as "". A field of another
// type, null included, throws.
std::string OptionalString(const Json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  if (!it->is_string()) throw ArgumentException(fmt::format("{}: field '{}' must be text", where, key));
  return it->get<std::string>();
}

const Json& RequireArray(const Json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) {
    throw ArgumentException(fmt::format("{}: missing list '{}'", where, key));
  }
  return *it;
}

InputBinding ParseBinding(const Json& b, const std::string& where) {
  if (!b.is_object()) throw ArgumentException(fmt::format("{}: a binding must be an object", where));
  InputBinding binding;
  binding.path = OptionalString(b, "path", where);
  binding.composite = OptionalString(b, "composite", where);
  binding.processors = OptionalString(b, "processors", where);
  binding.parameters = OptionalString(b, "parameters", where);
  // The two sides are equal when both fields are empty or both are filled, so this one test
  // rejects a binding with neither and a binding with both.
  if (binding.path.empty() == binding.composite.empty()) {
    throw ArgumentException(fmt::format("{}: a binding has either a 'path' or a 'composite'", where));
  }
  if (!binding.composite.empty()) {
    const auto parts = b.find("parts");
    if (parts == b.end() || !parts->is_object()) {
      throw ArgumentException(fmt::format("{}: composite '{}' needs 'parts'", where, binding.composite));
    }
    // The JSON library keeps object keys sorted, so parts arrive in name order, not file order:
    // "negative" comes before "positive" however they were written. A lone path becomes a list of
    // one, and an empty array gives a part with no paths.
    for (const auto& [name, paths] : parts->items()) {
      std::vector<std::string> list;
      if (paths.is_string()) {
        list.push_back(paths.get<std::string>());
      } else if (paths.is_array()) {
        for (const Json& p : paths) {
          if (!p.is_string()) throw ArgumentException(fmt::format("{}: part '{}' lists a non-text path", where, name));
          list.push_back(p.get<std::string>());
        }
      } else {
        throw ArgumentException(fmt::format("{}: part '{}' must be a path or a list of paths", where, name));
      }
      binding.parts.emplace_back(name, std::move(list));
    }
  }
  return binding;
}
}  // namespace

Ref<InputActionAsset> InputActionAsset::FromJson(std::string_view json, std::string_view sourceName) {
  Json root;
  try {
    root = Json::parse(json);
  } catch (const Json::parse_error& e) {
    // Callers then have one exception type to catch for both bad syntax and bad content.
    throw ArgumentException(fmt::format("{}: invalid JSON: {}", sourceName, e.what()));
  }
  if (!root.is_object()) throw ArgumentException(fmt::format("{}: the root must be an object", sourceName));
  Ref<InputActionAsset> asset = MakeObject<InputActionAsset>();
  // The name must be set before maps are added, because AddActionMap quotes it when it reports a
  // duplicate.
  asset->SetName(std::string(sourceName));
  for (const Json& m : RequireArray(root, "maps", std::string(sourceName))) {
    if (!m.is_object()) throw ArgumentException(fmt::format("{}: a map must be an object", sourceName));
    const std::string& mapName = RequireString(m, "name", std::string(sourceName));
    const std::string where = fmt::format("{}, map '{}'", sourceName, mapName);
    InputActionMap& map = asset->AddActionMap(mapName);
    // All actions of the map are created before its bindings are read, since each binding finds
    // its action by name.
    for (const Json& a : RequireArray(m, "actions", where)) {
      if (!a.is_object()) throw ArgumentException(fmt::format("{}: an action must be an object", where));
      const std::string& name = RequireString(a, "name", where);
      const std::string& type = RequireString(a, "type", where);
      InputActionType actionType;
      if (type == "Button") {
        actionType = InputActionType::Button;
      } else if (type == "Value") {
        actionType = InputActionType::Value;
      } else {
        throw ArgumentException(fmt::format("{}: action '{}' has unknown type '{}' (Button or Value)", where, name, type));
      }
      try {
        map.AddAction(name, actionType);
      } catch (const ArgumentException& e) {
        // AddAction knows its map but not the source, so the message is rethrown with both in
        // front, as in "game, map 'Play': ...".
        throw ArgumentException(fmt::format("{}: {}", where, e.what()));
      }
    }
    // A map may leave out "bindings", but if the key is present it must hold a list; null throws.
    if (m.contains("bindings")) {
      for (const Json& b : RequireArray(m, "bindings", where)) {
        const std::string& actionName = RequireString(b, "action", where);
        InputAction* action = map.FindAction(actionName);
        if (!action) throw ArgumentException(fmt::format("{}: a binding names unknown action '{}'", where, actionName));
        try {
          action->AddBinding(ParseBinding(b, where));
        } catch (const ArgumentException& e) {
          throw ArgumentException(fmt::format("{}, action '{}': {}", where, actionName, e.what()));
        }
      }
    }
  }
  return asset;
}

Ref<InputActionAsset> InputActionAsset::LoadFromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IOException(fmt::format("Cannot read input actions '{}'", file.string()));
  std::stringstream text;
  text << in.rdbuf();
  // The file name without folder or extension becomes the asset's name and the prefix of its
  // errors: "content/game.json" gives "game".
  return FromJson(text.str(), file.stem().string());
}

InputActionMap& InputActionAsset::AddActionMap(std::string name) {
  if (name.empty()) throw ArgumentException("An action map needs a name");
  // The check uses the same comparison as lookup, which ignores case, so adding "game" after
  // "Game" throws. Otherwise the second map could never be found by name.
  if (FindActionMap(name)) throw ArgumentException(fmt::format("Input actions '{}' already have a map '{}'", Name(), name));
  Ref<InputActionMap> map = MakeObject<InputActionMap>(std::move(name));
  map->m_asset = this;
  // The vector holds references, not the maps themselves, so the returned map stays put when later
  // additions make the vector grow.
  m_maps.push_back(map);
  return *map;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name, bool throwIfNotFound) const {
  for (const Ref<InputActionMap>& m : m_maps) {
    if (InputControlPath::NamesEqual(m.Raw()->Name(), name)) return m.Raw();
  }
  if (throwIfNotFound) throw ArgumentException(fmt::format("Cannot find action map '{}' in '{}'", name, Name()));
  return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  // Only the first slash splits: "Game/Throw" looks for "Throw" in map "Game", and "Game/a/b"
  // looks for "a/b". With an unknown map the result is null; the other maps are not tried.
  if (slash != std::string_view::npos) {
    InputActionMap* map = FindActionMap(nameOrPath.substr(0, slash));
    return map ? map->FindAction(nameOrPath.substr(slash + 1)) : nullptr;
  }
  // Without a slash the first map that has the action wins, so a name used in two maps needs the
  // "Map/Action" form to reach the later one.
  for (const Ref<InputActionMap>& m : m_maps) {
    if (InputAction* a = m.Raw()->FindAction(nameOrPath)) return a;
  }
  return nullptr;
}

void InputActionAsset::Enable() {
  for (const Ref<InputActionMap>& m : m_maps) m.Raw()->Enable();
}

void InputActionAsset::Disable() {
  for (const Ref<InputActionMap>& m : m_maps) m.Raw()->Disable();
}

}  // namespace engine
