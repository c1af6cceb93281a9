/*
 * Turns asset keys into files, and files into cached engine objects. A load runs through LoadKind,
 * which tries the cache first and on a miss resolves the key through Candidates, reads the bytes
 * with ReadContentFile and builds the object its kind calls for. Candidates reads the roots'
 * catalogues on first use and prefers loaded bundles to catalogues, and catalogues to a folder
 * search. These steps share the one State returned by S(), which ResetState empties. An asset
 * whose last counted reference is released moves from the cache to a retired list, where it stays
 * alive but is no longer found by a load.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <typeindex>
#include <sstream>

#include <fmt/format.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/ContentFields.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/StaticState.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view CatalogueFile = "catalog.json";
// Bundle sources and packed bundles live here; their keys resolve only through a loaded bundle.
constexpr std::string_view BundleFolder = "bundles";

// The count covers only loads made with counting. An entry cached by Load alone stays at 0 and
// remains cached, because Release ignores entries whose count is not positive.
struct Entry {
  Ref<Object> asset;
  int count = 0;
};

// Cache identity: the key, the kind, and for registered kinds the type.
using CacheId = std::tuple<std::string, AssetDatabase::Kind, std::type_index>;

// Only registered kinds carry their real type. Two data asset types asked for under one key
// therefore share one entry, and the type check is left to the cast after the load.
CacheId MakeId(std::string_view key, AssetDatabase::Kind kind, const std::type_info& type) {
  return {std::string(key), kind, kind == AssetDatabase::Kind::Registered ? std::type_index(type) : std::type_index(typeid(void))};
}

// Loaders of other modules' asset types; registered once per process, never reset.
std::map<std::type_index, AssetDatabase::Loader>& Loaders() {
  static std::map<std::type_index, AssetDatabase::Loader> loaders;
  return loaders;
}

struct State {
  std::vector<fs::path> roots;
  std::map<CacheId, Entry> cache;
  // Released assets by key, alive for the references the game kept.
  std::vector<std::pair<std::string, Ref<Object>>> retired;
  std::vector<std::string> building;  // prefab keys being built, to catch a prefab that nests itself
  // Root, then catalogue key, then path relative to that root. A root without a catalogue file has
  // no entry here.
  std::map<fs::path, std::map<std::string, std::string>> catalogues;
  bool cataloguesRead = false;
  std::map<std::string, ResourceLocation> bundles;   // the catalogues' bundles by name
  std::map<std::string, std::string> bundleOfKey;    // key -> bundle name
  struct Mount {
    AssetBundle* bundle;
    std::string entry;
  };
  // The bundle pointers here and in mountRoots are not owned, so a bundle must stay alive until
  // UnmountBundle or a reset has removed them.
  std::map<std::string, Mount> mounted;            // key -> loaded bundle entry
  std::map<std::string, AssetBundle*> mountRoots;  // the path prefix of a loaded bundle's entries
};

void DestroyAsset(Ref<Object>& asset) {
  // Prefab trees hold reference cycles (components and their game object); destruction frees them.
  if (asset && dynamic_cast<GameObject*>(asset.Raw())) Object::DestroyImmediate(asset.Raw());
  asset = nullptr;
}

void ResetState();

State& S() {
  static State state = [] {
    RegisterStaticReset(&ResetState);
    State s;
    s.roots = DefaultContentRoots();
    return s;
  }();
  return state;
}

// The assets are destroyed before the containers are cleared, while their references are still at
// hand. Loaders are left alone, since modules register them once per process. Mounts are dropped
// too, so unmounting a bundle after a reset finds nothing to remove.
void ResetState() {
  State& s = S();
  for (auto& [key, entry] : s.cache) DestroyAsset(entry.asset);
  for (auto& [key, asset] : s.retired) DestroyAsset(asset);
  s.cache.clear();
  s.retired.clear();
  s.building.clear();
  s.catalogues.clear();
  s.cataloguesRead = false;
  s.bundles.clear();
  s.bundleOfKey.clear();
  s.mounted.clear();
  s.mountRoots.clear();
  s.roots = DefaultContentRoots();
}

void ValidateKey(std::string_view key) {
  auto bad = [&](std::string_view why) {
    throw InvalidKeyException(fmt::format("Invalid asset key '{}': {}", key, why));
  };
  if (key.empty()) bad("the key is empty");
  if (key.front() == '/') bad("a key is a relative path");
  if (key.find('\\') != std::string_view::npos) bad("a key separates folders with '/'");
  if (key.find('\0') != std::string_view::npos) bad("a key holds no NUL character");
  size_t start = 0;
  // The bound is inclusive so that a trailing slash is caught. For "prefabs/" (8 characters) the
  // first part ends at 7, start becomes 8, and one more pass sees an empty part and rejects the
  // key. For "prefabs/ball" the second part ends at 12, start becomes 13 and the loop stops.
  while (start <= key.size()) {
    const size_t end = std::min(key.find('/', start), key.size());
    const std::string_view part = key.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") bad("every folder name must be a plain name");
    start = end + 1;
  }
}

// A catalogue's "bundles": where each bundle lies, who provides it, and the keys it holds.
void ReadBundleList(State& s, const fs::path& root, const fs::path& file, const Json& list) {
  // Clears the read flag before throwing, so the next lookup reads the catalogues again and
  // reports the error again instead of working from a partial list.
  auto fail = [&](const std::string& pointer, const std::string& problem) {
    s.cataloguesRead = false;
    throw ContentException(file.string(), pointer, problem);
  };
  if (!list.is_object()) fail("/bundles", "the bundles are {\"<name>\": {\"path\", \"provider\", \"sha256\", \"url\", \"keys\"}}");
  for (auto it = list.begin(); it != list.end(); ++it) {
    const std::string at = JsonPointerAppend("/bundles", it.key());
    const Json& b = *it;
    // Reading "path" as a required member comes first and also rejects a bundle that is not an
    // object, so the later member lookups can rely on having one. A missing optional member gives
    // an empty string.
    auto text = [&](const char* member, bool required) -> std::string {
      if (!b.is_object() || (!b.contains(member) && required)) fail(at, fmt::format("the bundle has no \"{}\"", member));
      if (!b.contains(member)) return {};
      if (!b[member].is_string()) fail(JsonPointerAppend(at, member), "must be a string");
      return b[member].get<std::string>();
    };
    ResourceLocation location;
    location.PrimaryKey = it.key();
    const std::string path = text("path", true);
    // The key error is turned into a ContentException that names the catalogue and the member.
    // Left as it was, Exists would catch it and report a broken catalogue as a missing asset.
    try {
      ValidateKey(path);
    } catch (const InvalidKeyException& e) {
      fail(JsonPointerAppend(at, "path"), e.what());
    }
    location.InternalId = (root / path).string();
    location.ProviderId = text("provider", true);
    location.Hash = text("sha256", false);
    location.Url = text("url", false);
    if (!b.contains("keys") || !b["keys"].is_array()) fail(JsonPointerAppend(at, "keys"), "the keys are a list of strings");
    for (size_t i = 0; i < b["keys"].size(); ++i) {
      const Json& k = b["keys"][i];
      const std::string pointer = JsonPointerAppend(JsonPointerAppend(at, "keys"), i);
      if (!k.is_string()) fail(pointer, "a key is a string");
      try {
        ValidateKey(k.get<std::string>());
      } catch (const InvalidKeyException& e) {
        fail(pointer, e.what());
      }
      // A key belongs to one bundle name. If "ui/icon" is listed under bundle "a" and then under
      // "b", the second emplace inserts nothing, finds "a" and fails. Meeting the same name again
      // is accepted, which also lets a repeated read after a failure pass over the entries it left
      // behind.
      auto [held, fresh] = s.bundleOfKey.emplace(k.get<std::string>(), it.key());
      if (!fresh && held->second != it.key()) fail(pointer, fmt::format("the key is also in the bundle '{}'", held->second));
      location.Keys.push_back(k.get<std::string>());
    }
    s.bundles[it.key()] = std::move(location);
  }
}

void ReadCatalogues(State& s) {
  if (s.cataloguesRead) return;
  // The flag is set before the work starts, so each path below that throws a ContentException has
  // to set it back for a later lookup to try again.
  s.cataloguesRead = true;
  for (const auto& root : s.roots) {
    const fs::path file = root / CatalogueFile;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    Json j;
    try {
      j = ParseJsonText(text, file.string());
    } catch (const JsonSyntaxError& e) {
      s.cataloguesRead = false;
      throw ContentException(file.string(), e.Position(), e.Problem());
    }
    auto& map = s.catalogues[root];
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_object()) {
      s.cataloguesRead = false;
      throw ContentException(file.string(), "/keys", "a catalogue is {\"keys\": {\"<key>\": \"<path>\"}}");
    }
    for (auto it = j["keys"].begin(); it != j["keys"].end(); ++it) {
      if (!it->is_string()) {
        s.cataloguesRead = false;
        throw ContentException(file.string(), JsonPointerAppend("/keys", it.key()), "the path must be a string");
      }
      ValidateKey(it->get<std::string>());
      map[it.key()] = it->get<std::string>();
    }
    if (j.contains("bundles")) ReadBundleList(s, root, file, j["bundles"]);
  }
}

// Looks for the path among the catalogue's values, not its keys, because a listed file must not
// also answer to its path key. The path has to be relative to the root and use '/', as the
// catalogue writes it.
bool IsCatalogued(const State& s, const fs::path& root, const std::string& relative) {
  auto it = s.catalogues.find(root);
  if (it == s.catalogues.end()) return false;
  for (const auto& [k, path] : it->second) {
    if (path == relative) return true;
  }
  return false;
}

// Gathers the matches from all roots instead of stopping at the first, so the same key in two
// roots is ambiguous to ResolveKey. An empty result means that no file matched; invalid keys and
// keys of bundles that are not loaded throw.
std::vector<fs::path> Candidates(std::string_view key) {
  ValidateKey(key);
  State& s = S();
  ReadCatalogues(s);
  std::vector<fs::path> found;
  const std::string k(key);
  // Loaded bundles must be checked before bundleOfKey, which keeps listing their keys after
  // loading and would make the next test throw. The path returned lies inside the bundle, and
  // ReadContentFile recognises it by its prefix.
  if (auto mount = s.mounted.find(k); mount != s.mounted.end()) {
    return {fs::path(mount->second.bundle->EntryPath(mount->second.entry))};
  }
  if (auto held = s.bundleOfKey.find(k); held != s.bundleOfKey.end()) {
    throw InvalidKeyException(fmt::format("The asset '{}' is in the bundle '{}', which is not loaded (load it through Addressables)",
                                          key, held->second));
  }
  // Without a '/' find returns npos and substr yields the whole key, so the key "bundles" itself
  // counts as inside the folder.
  const bool inBundleFolder = key.substr(0, key.find('/')) == BundleFolder;
  for (const auto& root : s.roots) {
    auto cat = s.catalogues.find(root);
    if (cat != s.catalogues.end()) {
      auto entry = cat->second.find(k);
      if (entry != cat->second.end()) {
        std::error_code ec;
        if (fs::is_regular_file(root / entry->second, ec)) found.push_back(root / entry->second);
        // A catalogue entry settles the key for this root even when its file is missing; the
        // folder search is not used as a fallback.
        continue;
      }
    }
    if (inBundleFolder) continue;
    const fs::path keyPath = root / fs::path(k);
    const fs::path folder = keyPath.parent_path();
    const std::string stem = keyPath.filename().string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
      if (!item.is_regular_file(ec)) continue;
      const fs::path& p = item.path();
      // Only the last extension is removed from the file name. "ball.json" and "ball.png" both
      // match the key "ball" and make it ambiguous, while "ball.min.json" answers to "ball.min".
      // Files without an extension never match.
      if (p.stem().string() != stem || !p.has_extension()) continue;
      const std::string relative = fs::relative(p, root, ec).generic_string();
      // With "MasterData" catalogued as "masterdata/master.bytes", the key "masterdata/master"
      // finds that file here and skips it. The catalogue itself is excluded only at the top of the
      // root, since the whole relative path is compared.
      if (relative == CatalogueFile || IsCatalogued(s, root, relative)) continue;
      found.push_back(p);
    }
  }
  // Directory iteration has no fixed order; sorting keeps the list in ResolveKey's ambiguity
  // message stable.
  std::sort(found.begin(), found.end());
  return found;
}

// Builds a data asset in two stages: the text is parsed, then the named type is created and filled
// through its Reflect method. Problems with members are thrown as JsonFieldError, which knows only
// the JSON pointer, and the final catch adds the file name. The object is named after the file, so
// "items/sword.json" gives "sword".
Ref<Object> LoadDataAsset(const fs::path& file) {
  const std::string text = AssetDatabase::ReadContentFile(file);
  const std::string name = file.string();
  Json j;
  try {
    j = ParseJsonText(text, name);
  } catch (const JsonSyntaxError& e) {
    throw ContentException(name, e.Position(), e.Problem());
  }
  try {
    if (!j.is_object()) throw JsonFieldError("", "a data asset is {\"type\": \"<type>\", \"fields\": {...}}");
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() != "type" && it.key() != "fields") throw JsonFieldError("/" + it.key(), "unknown member '" + it.key() + "'");
    }
    if (!j.contains("type") || !j["type"].is_string()) throw JsonFieldError("/type", "the asset type (a string) is missing");
    const std::string type = j["type"].get<std::string>();
    Ref<Object> object(TypeRegistry::Create(type));
    if (!object) throw JsonFieldError("/type", fmt::format("unknown asset type '{}'", type));
    if (!dynamic_cast<ScriptableObject*>(object.Raw())) {
      throw JsonFieldError("/type", fmt::format("'{}' is not a data asset type", type));
    }
    object->SetName(file.stem().string());
    if (j.contains("fields")) {
      JsonFieldReader::Options options;
      options.rejectUnknownMembers = true;
      // An explicit null clears the reference. Anything else must be an asset reference, as a data
      // asset has no scene whose objects it could point to.
      options.refHook = [](const Json& v, const RefField& field, const std::string& pointer) {
        if (v.is_null()) {
          field.Set(nullptr);
          return;
        }
        if (!ReadContentAssetRef(v, field, pointer)) {
          throw JsonFieldError(pointer, "wrong field type: a data asset refers to assets only, as {\"asset\": \"<key>\"}");
        }
      };
      options.assetHook = ReadContentAssetField;
      JsonFieldReader reader(j["fields"], "/fields", std::move(options));
      object->Reflect(reader);
      reader.Finish();
    }
    // Runs after the fields are filled, and also when the file has no "fields" member.
    NotifyAfterDeserialize(*object);
    return object;
  } catch (const JsonFieldError& e) {
    throw ContentException(name, e.Pointer(), e.Problem());
  }
}

}  // namespace

// Serves paths inside loaded bundles as well as files on disk. A path that starts with a mounted
// prefix and is longer than it is read from that bundle, with the rest as the entry name. This
// depends on EntryPath(entry) being EntryPath("") followed by the entry. Disk files are opened in
// binary mode so that the bytes arrive unchanged.
std::string AssetDatabase::ReadContentFile(const std::filesystem::path& file) {
  if (!S().mountRoots.empty()) {
    const std::string path = file.generic_string();
    for (const auto& [prefix, bundle] : S().mountRoots) {
      if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
        return bundle->ReadEntry(std::string_view(path).substr(prefix.size()));
      }
    }
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentException(file.string(), "", "the file cannot be opened");
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw ContentException(file.string(), "", "the file cannot be read");
  return buffer.str();
}

void AssetDatabase::CheckKey(std::string_view key) { ValidateKey(key); }

// Answers from the catalogues alone, so the result is the same whether or not the bundle is
// loaded. The key is not validated: a malformed one is simply not found.
std::optional<ResourceLocation> AssetDatabase::BundleLocationOf(std::string_view key) {
  State& s = S();
  ReadCatalogues(s);
  auto held = s.bundleOfKey.find(std::string(key));
  if (held == s.bundleOfKey.end()) return std::nullopt;
  return s.bundles.at(held->second);
}

void AssetDatabase::MountBundle(AssetBundle& bundle) {
  State& s = S();
  // All keys are checked before any is written, so a conflict throws with the existing mounts
  // untouched. Mounting the same bundle again is allowed and overwrites its own entries.
  for (const auto& [key, entry] : bundle.Entries()) {
    auto other = s.mounted.find(key);
    if (other != s.mounted.end() && other->second.bundle != &bundle) {
      throw ContentException(bundle.Name(), "/keys", fmt::format("the key '{}' is held by the loaded bundle '{}'", key,
                                                                 other->second.bundle->Name()));
    }
  }
  for (const auto& [key, entry] : bundle.Entries()) s.mounted[key] = State::Mount{&bundle, entry};
  s.mountRoots[bundle.EntryPath("")] = &bundle;
}

// Removes the bundle's prefixes and keys first, then takes each asset loaded under those keys out
// of the cache and the retired list, whatever its count. A later Release of such a key finds no
// entry and does nothing.
void AssetDatabase::UnmountBundle(AssetBundle& bundle, bool destroyLoaded) {
  State& s = S();
  for (auto it = s.mountRoots.begin(); it != s.mountRoots.end();) {
    it = it->second == &bundle ? s.mountRoots.erase(it) : std::next(it);
  }
  std::vector<std::string> keys;
  for (auto it = s.mounted.begin(); it != s.mounted.end();) {
    if (it->second.bundle == &bundle) {
      keys.push_back(it->first);
      it = s.mounted.erase(it);
    } else {
      ++it;
    }
  }
  // Assets loaded from its keys leave the cache either way: the keys no longer name them.
  auto fromBundle = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
  // Assets are collected here first because the last loop may append to the retired list or
  // destroy objects, neither of which should happen while the containers are being walked.
  std::vector<std::pair<std::string, Ref<Object>>> loaded;
  for (auto it = s.cache.begin(); it != s.cache.end();) {
    if (fromBundle(std::get<0>(it->first))) {
      loaded.emplace_back(std::get<0>(it->first), std::move(it->second.asset));
      it = s.cache.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = s.retired.begin(); it != s.retired.end();) {
    if (fromBundle(it->first)) {
      loaded.emplace_back(it->first, std::move(it->second));
      it = s.retired.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [key, asset] : loaded) {
    if (destroyLoaded) {
      Object::DestroyImmediate(asset.Raw());
    } else {
      s.retired.emplace_back(key, std::move(asset));
    }
  }
}

std::vector<fs::path> AssetDatabase::ContentRoots() { return S().roots; }

void AssetDatabase::SetContentRoots(std::vector<fs::path> roots) {
  State& s = S();
  s.roots = std::move(roots);
  // The catalogues belong to the old roots, so they are dropped and read again at the next lookup.
  s.catalogues.clear();
  s.cataloguesRead = false;
}

fs::path AssetDatabase::ResolveKey(std::string_view key) {
  const auto found = Candidates(key);
  if (found.empty()) throw InvalidKeyException(fmt::format("No asset has the key '{}'", key));
  if (found.size() > 1) {
    std::string list;
    for (const auto& f : found) list += (list.empty() ? "" : ", ") + f.string();
    throw InvalidKeyException(fmt::format("The asset key '{}' is ambiguous: {}", key, list));
  }
  return found.front();
}

// A key held by a bundle that is not loaded gives false, as Candidates throws InvalidKeyException
// for it. A ContentException from a malformed catalogue is not caught and reaches the caller.
bool AssetDatabase::Exists(std::string_view key) {
  try {
    return !Candidates(key).empty();
  } catch (const InvalidKeyException&) {
    return false;
  }
}

void AssetDatabase::RegisterLoader(const std::type_info& type, Loader loader) {
  Loaders().emplace(std::type_index(type), std::move(loader));
}

// GameObject and TextAsset are matched exactly, not by base class. The registry must be filled
// before the loaders are consulted, or a module's type would be taken for a data asset, the
// fallback for everything else.
AssetDatabase::Kind AssetDatabase::KindOf(const std::type_info& type) {
  if (type == typeid(GameObject)) return Kind::Prefab;
  if (type == typeid(TextAsset)) return Kind::Text;
  TypeRegistry::EnsureRegistered();  // modules register their loaders there
  if (Loaders().count(std::type_index(type))) return Kind::Registered;
  return Kind::Data;
}

// Unlike Load, this makes no cast, so the caller has to check that the object has the type it
// wants.
Ref<Object> AssetDatabase::LoadForType(std::string_view key, const std::type_info& type) {
  return LoadKind(key, KindOf(type), type, false);
}

// A cached asset is returned without validating the key or touching the disk. On a miss the entry
// is added only once the asset is complete, so a failed load leaves nothing cached. Acquire calls
// this twice, first without counting and then, after its cast succeeds, with counting, so a wrong
// type adds no reference.
Ref<Object> AssetDatabase::LoadKind(std::string_view key, Kind kind, const std::type_info& type, bool count) {
  State& s = S();
  const CacheId id = MakeId(key, kind, type);
  auto it = s.cache.find(id);
  if (it == s.cache.end()) {
    const fs::path file = ResolveKey(key);
    Ref<Object> asset;
    switch (kind) {
      case Kind::Text: asset = MakeObject<TextAsset>(AssetDatabase::ReadContentFile(file)); asset->SetName(file.stem().string()); break;
      case Kind::Data: asset = LoadDataAsset(file); break;
      case Kind::Registered: {
        TypeRegistry::EnsureRegistered();  // modules register their loaders there
        auto loader = Loaders().find(std::type_index(type));
        if (loader == Loaders().end()) {
          throw InvalidCastException(fmt::format("No loader is registered for the asset type {} (asset '{}')",
                                                 TypeDisplayName(type), key));
        }
        asset = loader->second(file, key);
        if (!asset) throw ContentException(file.string(), "", "the loader made no asset");
        break;
      }
      case Kind::Prefab: {
        const std::string k(key);
        // A prefab enters the cache only after it is built, so a nested load of it arrives here
        // again. If "a" contains "b" and "b" contains "a", the list holds a and b when "a" is
        // asked for once more, and the load throws instead of recursing without end.
        if (std::find(s.building.begin(), s.building.end(), k) != s.building.end()) {
          throw ContentException(file.string(), "", fmt::format("the prefab '{}' contains itself", k));
        }
        s.building.push_back(k);
        try {
          asset = SceneFile::BuildPrefab(AssetDatabase::ReadContentFile(file), file.string(), file.stem().string());
        } catch (...) {
          // The key must come off the list on failure too, or the next attempt to load this prefab
          // would report that it contains itself.
          s.building.erase(std::find(s.building.begin(), s.building.end(), k));
          throw;
        }
        s.building.erase(std::find(s.building.begin(), s.building.end(), k));
        break;
      }
    }
    it = s.cache.emplace(id, Entry{asset, 0}).first;
  }
  if (count) ++it->second.count;
  return it->second.asset;
}

// Releasing a key that is not cached or has no counted references does nothing. After two Acquires
// the first release leaves the count at 1; the second brings it to 0 and retires the asset, so the
// next load reads the file again and makes a separate object.
void AssetDatabase::Release(std::string_view key, Kind kind, const std::type_info& type) {
  State& s = S();
  auto it = s.cache.find(MakeId(key, kind, type));
  if (it == s.cache.end() || it->second.count <= 0) return;
  if (--it->second.count == 0) {
    // The key and the asset are taken from the entry before the erase, which ends the entry's
    // life.
    s.retired.emplace_back(std::get<0>(it->first), std::move(it->second.asset));
    s.cache.erase(it);
  }
}

// 0 can also mean an asset cached without counting; IsCached tells the two cases apart.
int AssetDatabase::ReferenceCount(std::string_view key, Kind kind, const std::type_info& type) {
  auto& cache = S().cache;
  auto it = cache.find(MakeId(key, kind, type));
  return it == cache.end() ? 0 : it->second.count;
}

bool AssetDatabase::IsCached(std::string_view key, Kind kind, const std::type_info& type) {
  return S().cache.count(MakeId(key, kind, type)) > 0;
}

// Compares object identity in a linear scan. The retired list is searched as well, so an asset the
// game still holds after its release keeps its key.
std::string AssetDatabase::KeyOf(const Object* asset) {
  if (!asset) return {};
  for (const auto& [id, entry] : S().cache) {
    if (entry.asset.Raw() == asset) return std::get<0>(id);
  }
  for (const auto& [key, retired] : S().retired) {
    if (retired.Raw() == asset) return key;
  }
  return {};
}

void AssetDatabase::ThrowWrongType(std::string_view key, const Object* asset, const std::type_info& wanted) {
  // Dereferencing the asset in typeid gives its runtime type. The null test comes first because
  // typeid on a dereferenced null pointer throws std::bad_typeid.
  throw InvalidCastException(fmt::format("The asset '{}' is a {}, not a {}", key,
                                         asset ? TypeDisplayName(typeid(*asset)) : std::string("null"),
                                         TypeDisplayName(wanted)));
}

}  // namespace engine
