#pragma once
// The asset database over content/: maps keys to files and loads, caches and counts assets.
//
// Keys. A file's key is its path under a content root without its extension, with '/' between
// folders ("prefabs/ball" for content/prefabs/ball.json), unless a catalogue names another key for
// it: a root's catalog.json, {"keys": {"MasterData": "masterdata/master.bytes"}}, maps keys to
// paths, and a catalogued file answers to its catalogue key only. The roots are the source tree's
// content/ and the build tree's generated content (same keys); tests may set others. A key that
// matches no file, matches several, or is not a plain relative path (absolute, "..", "\") fails
// with InvalidKeyException.
//
// Bundles. The build catalogue may also list asset bundles, {"bundles": {"<name>": {"path":
// "bundles/<name>.bundle", "provider": "<provider id>", "sha256": "<hex>", "url": "<address or
// empty>", "keys": ["<key>", ...]}}}. A bundle's keys resolve only while the bundle is loaded
// (AssetBundle, through Addressables), to paths inside it that ReadContentFile reads; a root's
// bundles/ folder is never served directly.
//
// Types by file: GameObject (a prefab: a scene-format JSON file with one root, kept as a detached
// game object), TextAsset (any file), data assets (a ScriptableObject type registered with
// ENGINE_ASSET, from a JSON file naming its type), and the types other modules register a loader
// for (RegisterLoader: the renderer's textures, sprites and materials, audio clips, fonts ...).
// A malformed file fails with ContentException naming it.
//
// Cache and counts. A loaded asset is cached per key and type. Acquire (the handles of
// Addressables) counts up, ReleaseAsset counts down; when the count reaches zero the asset leaves
// the cache, so a later load reads the file again. Assets are never destroyed while play runs (a
// released prefab stays usable through the references the game kept); all are destroyed when play
// stops. Load (scene fields, Resources) uses the cached asset or caches a new one without counting.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/assets/ResourceLocation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class AssetBundle;

class AssetDatabase {
 public:
  // The kinds of loadable assets; a type maps to one kind.
  enum class Kind { Prefab, Text, Data, Registered };

  // Reads one file as an asset of a registered type; throws ContentException on a bad file.
  using Loader = std::function<Ref<Object>(const std::filesystem::path& file, std::string_view key)>;
  // Registers the loader of an asset type of another module (from its RegisterTypes_<library>()).
  // Registering a type twice keeps the first loader.
  template <class T>
  static void RegisterLoader(Loader loader) {
    static_assert(std::is_base_of_v<Object, T>, "an asset type is an engine object");
    RegisterLoader(typeid(T), std::move(loader));
  }
  static void RegisterLoader(const std::type_info& type, Loader loader);

  // The content roots, searched in order: by default the source content/ and the generated content.
  static std::vector<std::filesystem::path> ContentRoots();
  // Replaces the roots (tests); reset to the defaults when play starts.
  static void SetContentRoots(std::vector<std::filesystem::path> roots);

  // The file of a key; throws InvalidKeyException.
  static std::filesystem::path ResolveKey(std::string_view key);
  // True when the key is valid and names a file (an ambiguous key counts; loading it then fails).
  static bool Exists(std::string_view key);
  // The bytes of a content file (or of a loaded bundle's entry), for loaders; throws
  // ContentException when it cannot be opened or read.
  static std::string ReadContentFile(const std::filesystem::path& file);
  // Throws InvalidKeyException unless key is a valid key (a plain relative path).
  static void CheckKey(std::string_view key);
  // The location of the bundle the build catalogue places key in, or none.
  static std::optional<ResourceLocation> BundleLocationOf(std::string_view key);
  // AssetBundle's own: its keys start and stop resolving to its entries. Mounting a key another
  // loaded bundle holds throws ContentException; unmounting with destroyLoaded destroys the assets
  // loaded from its keys.
  static void MountBundle(AssetBundle& bundle);
  static void UnmountBundle(AssetBundle& bundle, bool destroyLoaded);

  // Loads (or takes from the cache) the asset of key as T, without counting a reference.
  // Throws InvalidKeyException, ContentException, or InvalidCastException when the asset is no T.
  template <class T>
  static Ref<T> Load(std::string_view key);
  // The same for a type known at run time (a Ref<T> field's T); the result is of that kind.
  static Ref<Object> LoadForType(std::string_view key, const std::type_info& type);

  // Loads as Load does and counts one reference (a handle).
  template <class T>
  static Ref<T> Acquire(std::string_view key);
  // Drops one counted reference of key's asset of T's kind; at zero it leaves the cache.
  template <class T>
  static void ReleaseAsset(std::string_view key) {
    Release(key, KindOf<T>(), typeid(T));
  }
  // The counted references of key's asset of a kind (0 when not cached); `type` names the
  // registered type for Kind::Registered.
  static int ReferenceCount(std::string_view key, Kind kind, const std::type_info& type = typeid(void));
  // True when key's asset of a kind is in the cache.
  static bool IsCached(std::string_view key, Kind kind, const std::type_info& type = typeid(void));
  // The key of a loaded asset (a prefab's root game object, a data asset ...), or empty.
  static std::string KeyOf(const Object* asset);

  // The kind a type loads as.
  template <class T>
  static constexpr Kind KindOf();
  static Kind KindOf(const std::type_info& type);

 private:
  static Ref<Object> LoadKind(std::string_view key, Kind kind, const std::type_info& type, bool count);
  static void Release(std::string_view key, Kind kind, const std::type_info& type);
  template <class T>
  static Ref<T> Cast(Ref<Object> asset, std::string_view key);
  [[noreturn]] static void ThrowWrongType(std::string_view key, const Object* asset, const std::type_info& wanted);
};

}  // namespace engine

#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"

namespace engine {

template <class T>
constexpr AssetDatabase::Kind AssetDatabase::KindOf() {
  if constexpr (std::is_same_v<T, GameObject>) return Kind::Prefab;
  else if constexpr (std::is_same_v<T, TextAsset>) return Kind::Text;
  else if constexpr (std::is_base_of_v<ScriptableObject, T>) return Kind::Data;
  else {
    static_assert(std::is_base_of_v<Object, T>, "not a loadable asset type");
    return Kind::Registered;
  }
}

template <class T>
Ref<T> AssetDatabase::Cast(Ref<Object> asset, std::string_view key) {
  T* typed = dynamic_cast<T*>(asset.Raw());
  if (!typed) ThrowWrongType(key, asset.Raw(), typeid(T));
  return Ref<T>(typed);
}

template <class T>
Ref<T> AssetDatabase::Load(std::string_view key) {
  return Cast<T>(LoadKind(key, KindOf<T>(), typeid(T), false), key);
}

template <class T>
Ref<T> AssetDatabase::Acquire(std::string_view key) {
  Ref<Object> asset = LoadKind(key, KindOf<T>(), typeid(T), false);
  Ref<T> typed = Cast<T>(asset, key);
  LoadKind(key, KindOf<T>(), typeid(T), true);
  return typed;
}

}  // namespace engine
