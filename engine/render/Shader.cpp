/*
 * Keeps one shader object per kind and a process-wide table that turns property names into small
 * integers. Names pass through an alias step before the lookup, so two spellings of a property
 * share one id. An id is the index of its name in a vector, and entries are only added, so an id
 * stays valid once given.
 */
#include "engine/render/Shader.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {
// The two containers mirror each other: names[ids[n]] equals n for each stored name n. Take the
// mutex before touching either.
struct PropertyTable {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};
PropertyTable& Properties() {
  static PropertyTable table;
  return table;
}
// Aliases the game's materials use for the same property.
std::string_view Canonical(std::string_view name) {
  // PropertyToID("_Color") thus returns the id of "_BaseColor", and PropertyName of that id gives
  // "_BaseColor", not the spelling passed in.
  if (name == "_Color") return "_BaseColor";
  if (name == "_BaseMap") return "_MainTex";
  return name;
}
}  // namespace

Shader::Shader(std::string name, ShaderKind kind) : m_kind(kind) {
  SetName(std::move(name));
  AddRef();  // built-ins live for the whole process
}

Shader* Shader::Get(ShaderKind kind) {
  // The first call, whatever its kind, builds all three; later calls return the same pointers.
  static Shader* lit = new Shader("Lit", ShaderKind::Lit);
  static Shader* unlit = new Shader("Unlit", ShaderKind::Unlit);
  static Shader* skybox = new Shader("Skybox", ShaderKind::Skybox);
  switch (kind) {
    case ShaderKind::Lit: return lit;
    case ShaderKind::Unlit: return unlit;
    case ShaderKind::Skybox: return skybox;
  }
  return lit;
}

Shader* Shader::Find(std::string_view name) {
  if (name == "Lit") return Get(ShaderKind::Lit);
  if (name == "Unlit") return Get(ShaderKind::Unlit);
  if (name == "Skybox") return Get(ShaderKind::Skybox);
  return nullptr;
}

int Shader::PropertyToID(std::string_view name) {
  auto& t = Properties();
  std::lock_guard lock(t.mutex);
  std::string key(Canonical(name));
  auto it = t.ids.find(key);
  if (it != t.ids.end()) return it->second;
  // The next id is the current count, read before the push: with three names stored, the new one
  // gets 3.
  const int id = static_cast<int>(t.names.size());
  t.names.push_back(key);
  t.ids.emplace(std::move(key), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  // The function returns a reference, so the empty result needs storage that outlives the call.
  static const std::string empty;
  auto& t = Properties();
  std::lock_guard lock(t.mutex);
  if (id < 0 || id >= static_cast<int>(t.names.size())) return empty;
  return t.names[static_cast<size_t>(id)];
}

namespace ShaderProperty {
// These accessors cache their id in a static, so the lock and hash lookup happen on the first call
// only. The numbers depend on the order in which names are first requested, and can differ between
// runs.
int BaseColor() { static const int id = Shader::PropertyToID("_BaseColor"); return id; }
int MainTex() { static const int id = Shader::PropertyToID("_MainTex"); return id; }
int EmissionColor() { static const int id = Shader::PropertyToID("_EmissionColor"); return id; }
int Fade() { static const int id = Shader::PropertyToID("_Fade"); return id; }
int Surface() { static const int id = Shader::PropertyToID("_Surface"); return id; }
int SkyColor() { static const int id = Shader::PropertyToID("_SkyColor"); return id; }
int EquatorColor() { static const int id = Shader::PropertyToID("_EquatorColor"); return id; }
int GroundColor() { static const int id = Shader::PropertyToID("_GroundColor"); return id; }
}  // namespace ShaderProperty

}  // namespace engine
