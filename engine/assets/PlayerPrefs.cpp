/*
 * Keeps preferences in memory as one JSON object and mirrors it to a file. Reads and changes go
 * through Loaded, which arranges the save at quit and reads the file on first use; after that the
 * memory copy alone answers. Setters and deletions mark the store dirty, and Save, called directly
 * or by the shutdown hook, writes the whole object and clears the mark. A static reset replaces
 * the store with a fresh one, so the next use reads the file again.
 */
#include "engine/assets/PlayerPrefs.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/FileAside.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

struct Store {
  bool loaded = false;
  bool dirty = false;
  // Set when an unreadable file could not be moved aside: saving would overwrite it.
  bool saveBlocked = false;
  // Starts as an empty object rather than null, so saving an empty store writes {} and the next
  // load accepts it.
  Json values = Json::object();
  uint64_t hookGeneration = 0;
};

void ResetStore();

// The lambda runs on the first call only, so the reset is registered once however often the store
// is replaced later.
Store& Raw() {
  static Store store = [] {
    RegisterStaticReset(&ResetStore);
    return Store{};
  }();
  return store;
}

void ResetStore() { Raw() = Store{}; }

// Moves an unreadable preferences file aside so nothing overwrites it.
void KeepAside(Store& s, const fs::path& file, const std::string& problem) {
  std::error_code ec;
  const fs::path aside = MoveFileAside(file, "unreadable", ec);
  if (ec) {
    s.saveBlocked = true;
    Log::Error(fmt::format("PlayerPrefs: the preferences file '{}' cannot be read ({}) nor moved aside ({}); "
                           "the game starts with default settings and will not overwrite it",
                           file.string(), problem, ec.message()));
    return;
  }
  Log::Error(fmt::format("PlayerPrefs: the preferences file '{}' cannot be read ({}); it was kept as '{}' and the "
                         "game starts with default settings",
                         file.string(), problem, aside.string()));
}

// Adds one hook per engine generation, however many calls reach it. Without a current engine
// nothing is recorded, so a later call can still register.
void RegisterQuitSave(Store& s) {
  Engine* engine = Engine::Current();
  if (!engine || s.hookGeneration == engine->Generation()) return;
  s.hookGeneration = engine->Generation();
  // The preferences are written when the application quits.
  engine->AddShutdownHook([] {
    Store& st = Raw();
    if (!st.dirty) return;
    // Save throws when saving is blocked or the write fails; the error is logged here and does not
    // leave the hook.
    try {
      PlayerPrefs::Save();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  });
}

Store& Loaded() {
  Store& s = Raw();
  RegisterQuitSave(s);
  if (s.loaded) return s;
  // Set before the file is read, so a missing or unreadable file is tried once and the store then
  // simply stays empty.
  s.loaded = true;
  const fs::path file = PlayerPrefs::FilePath();
  // A write cut short by a crash leaves its temporary file; the previous file still stands.
  AtomicFile::RemoveStrayTemporaries(file);
  std::error_code ec;
  if (!fs::exists(file, ec)) return s;
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (!in && !in.eof()) {
    KeepAside(s, file, "it cannot be opened");
    return s;
  }
  Json j;
  try {
    // Empty text is not valid JSON, so a zero-length file throws here and is moved aside like any
    // other broken one.
    j = Json::parse(buffer.str());
  } catch (const std::exception& e) {
    KeepAside(s, file, e.what());
    return s;
  }
  if (!j.is_object()) {
    KeepAside(s, file, "it does not hold a JSON object");
    return s;
  }
  // A bad value costs its own key only: every other preference is kept.
  for (auto it = j.begin(); it != j.end(); ++it) {
    // The dirty mark is left alone while loading, so a game that only reads its preferences does
    // not rewrite the file at quit.
    if (it->is_number() || it->is_string()) {
      s.values[it.key()] = std::move(*it);
    } else {
      Log::Warning(fmt::format("PlayerPrefs: the value of '{}' in '{}' is neither a number nor a string; it is left out",
                               it.key(), file.string()));
    }
  }
  return s;
}

// The pointer leads into the store and holds only until the next change to it; the getters copy
// the value out at once.
const Json* Find(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(std::string(key));
  return it == s.values.end() ? nullptr : &*it;
}

// Decodes each sequence instead of only checking its shape. Example: C3 A9 has a two-byte lead,
// giving 3, then (3 << 6) | 0x29 = 0xE9, which is accepted. C0 80 decodes to 0, which fits in one
// byte, so it is refused as overlong.
bool ValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d >> 6) != 0x2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

// Checks the key before touching the store, because the JSON library throws on invalid UTF-8 when
// it writes: one bad key would make every later Save fail.
void Put(std::string_view key, Json value) {
  if (!ValidUtf8(key)) throw PlayerPrefsException("PlayerPrefs: a key must be valid UTF-8 text");
  Store& s = Loaded();
  s.values[std::string(key)] = std::move(value);
  s.dirty = true;
}

}  // namespace

fs::path PlayerPrefs::FilePath() { return Paths::ConfigDir() / "prefs.json"; }

bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const Json* v = Find(key);
  if (!v || !v->is_number_integer()) return defaultValue;
  const int64_t n = v->is_number_unsigned() ? static_cast<int64_t>(v->get<uint64_t>()) : v->get<int64_t>();
  // A stored 3000000000 is above INT32_MAX and gives the default rather than a truncated int.
  return (n < INT32_MIN || n > INT32_MAX) ? defaultValue : static_cast<int>(n);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const Json* v = Find(key);
  return v && v->is_number_float() ? static_cast<float>(v->get<double>()) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const Json* v = Find(key);
  return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, value); }

// Going through text keeps the file short: 0.1f is stored as 0.1, where a plain widening to double
// would write 0.10000000149011612. GetFloat narrows it back to the same float.
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  // The file holds JSON numbers, which have no NaN or infinity.
  if (!std::isfinite(value)) {
    throw ArgumentException(fmt::format("PlayerPrefs: the value for '{}' must be a finite number, not {}", key, value));
  }
  // Shortest text of the float, kept a JSON float even when integral ("2.0").
  Put(key, std::strtod(fmt::format("{}", value).c_str(), nullptr));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (!ValidUtf8(value)) {
    throw PlayerPrefsException(fmt::format("PlayerPrefs: the value for '{}' cannot be stored: it is not valid UTF-8", key));
  }
  Put(key, std::string(value));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& s = Loaded();
  // Deleting an absent key changes nothing and so causes no write at quit.
  if (s.values.erase(std::string(key)) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  Store& s = Loaded();
  s.values = Json::object();
  s.dirty = true;
}

void PlayerPrefs::Save() {
  // Loading first matters when Save is the first call of a play: otherwise an empty store would
  // replace the preferences on disk.
  Store& s = Loaded();
  const fs::path file = FilePath();
  if (s.saveBlocked) {
    throw PlayerPrefsException(fmt::format("PlayerPrefs: not saving over the unreadable preferences file '{}'", file.string()));
  }
  try {
    Paths::EnsureDirectory(file.parent_path());
    AtomicFile::Write(file, s.values.dump());
  } catch (const std::exception& e) {
    throw PlayerPrefsException(fmt::format("PlayerPrefs: the preferences cannot be saved: {}", e.what()));
  }
  // Cleared only after the write succeeded, so after a failure the shutdown hook tries again.
  s.dirty = false;
}

}  // namespace engine
