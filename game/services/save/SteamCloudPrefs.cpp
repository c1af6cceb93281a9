/*
 * Holds a string dictionary in memory and mirrors it to one file in Steam remote storage. Load
 * reads, decodes and checks the file before replacing the dictionary; the key methods then touch
 * memory only, and Save writes the whole dictionary back. A file that cannot be decoded is copied
 * aside by KeepDamaged and the dictionary starts empty. If the file could not be read in full, or
 * the copy fails, BlockWrites makes each later Save refuse, so the stored file is not overwritten.
 * All of this state is shared through S().
 */
#include "game/services/save/SteamCloudPrefs.h"

#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonUtility.h"
#include "engine/core/LengthPrefixedString.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/steamworks/SteamRemoteStorage.h"
#include "game/framework/SerializableDictionary.h"
#include "game/services/save/PlayerPrefsSaveHandler.h"

namespace game {
namespace {

using Store = SerializableDictionary<std::string, std::string>;

struct State {
  std::unique_ptr<Store> store = std::make_unique<Store>();
  std::string lastRead;  // the file's bytes as last read
  std::string blocked;   // why writes are refused
};

void ResetState();

State& S() {
  static State state;
  // A static initializer runs once, so the reset is registered a single time, on the first use of
  // the state.
  static const bool registered = (engine::RegisterStaticReset(&ResetState), true);
  (void)registered;
  return state;
}

void ResetState() { S() = State{}; }

// The Steam calls take a null-terminated C string, which a string_view does not promise.
const std::string FileNameText(SteamCloudPrefs::FileName);

// Throws engine::FormatException unless json is the dictionary's form: two arrays of strings of one length.
void CheckDictionaryShape(std::string_view text) {
  // With exceptions turned off, a parse error gives a discarded value, which is turned into the
  // exception type used for the other shape errors.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) throw engine::FormatException("the text is not JSON");
  const auto strings = [&](const char* name) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_array()) return static_cast<size_t>(-1);
    for (const auto& v : *it) {
      // The largest size_t stands for a missing or unsuitable array, so it cannot be mistaken for
      // a real length. Two keys with one value give 2 and 1 and are refused; two empty arrays pass
      // as an empty dictionary.
      if (!v.is_string()) return static_cast<size_t>(-1);
    }
    return it->size();
  };
  if (!j.is_object()) throw engine::FormatException("the JSON is not an object");
  const size_t keys = strings("m_keys");
  const size_t values = strings("m_values");
  if (keys == static_cast<size_t>(-1) || values == static_cast<size_t>(-1) || keys != values) {
    throw engine::FormatException("the JSON is not a dictionary of strings (two string arrays of one length)");
  }
}

}  // namespace

bool SteamCloudPrefs::HasKey(std::string_view key) { return S().store->ContainsKey(std::string(key)); }

std::string SteamCloudPrefs::GetString(std::string_view key) {
  std::string value;
  // A missing key and a stored empty text look the same here; HasKey tells them apart.
  return S().store->TryGetValue(std::string(key), value) ? value : std::string();
}

void SteamCloudPrefs::SetString(std::string_view key, std::string_view value) {
  S().store->Set(std::string(key), std::string(value));
}

bool SteamCloudPrefs::DeleteKey(std::string_view key) { return S().store->Remove(std::string(key)); }

void SteamCloudPrefs::Load() {
  State& s = S();
  const int32_t size = engine::steamworks::SteamAPI_ISteamRemoteStorage_GetFileSize(FileNameText.c_str());
  // No file is a normal first start: the dictionary stays as it was and writing remains allowed.
  if (size <= 0) {
    engine::Log::Warning(fmt::format("Save: no progress file in remote storage: {}", FileName));
    return;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  const int32_t read = engine::steamworks::SteamAPI_ISteamRemoteStorage_FileRead(FileNameText.c_str(), bytes.data(), size);
  // A partial read does not show that the file is damaged, so it is neither decoded nor replaced;
  // writes are blocked to preserve it.
  if (read != size) {
    BlockWrites(fmt::format("it holds {} bytes but {} could be read", size, read));
    return;
  }
  // Stored before decoding because KeepDamaged writes these raw bytes to the copy.
  s.lastRead = std::move(bytes);
  try {
    const std::string text = engine::LengthPrefixedString::Decode(s.lastRead);
    CheckDictionaryShape(text);
    // Filled apart from the live dictionary, so an exception halfway leaves the current one
    // untouched.
    auto store = std::make_unique<Store>();
    engine::JsonUtility::FromJsonOverwrite(text, *store);
    s.store = std::move(store);
    engine::Log::Info(fmt::format("Save: progress file {} read ({} bytes)", FileName, size));
  } catch (const std::exception& e) {
    KeepDamaged(e.what());
  }
}

bool SteamCloudPrefs::Save() {
  State& s = S();
  // Returns without a log line, as BlockWrites has already reported the reason.
  if (!s.blocked.empty()) return false;
  const std::string bytes = engine::LengthPrefixedString::Encode(engine::JsonUtility::ToJson(*s.store));
  if (!engine::steamworks::SteamAPI_ISteamRemoteStorage_FileWrite(FileNameText.c_str(), bytes.data(),
                                                                   static_cast<int32_t>(bytes.size()))) {
    engine::Log::Warning(fmt::format("Save: the progress could not be written to {} and stays pending", FileName));
    return false;
  }
  return true;
}

void SteamCloudPrefs::BlockWrites(std::string_view why) {
  State& s = S();
  // The first reason is kept and logged once. An empty text means writes are allowed, so why must
  // not be empty; only ResetState lifts the block.
  if (!s.blocked.empty()) return;
  s.blocked = std::string(why);
  engine::Log::Error(fmt::format("Save: the progress file {} was not read ({}); it is kept as it is and not written "
                                 "over in this run, so progress made now is not saved",
                                 FileName, why));
}

const std::string& SteamCloudPrefs::WriteBlockedReason() { return S().blocked; }

// Needs the bytes of an earlier Load, since it copies lastRead and not the current dictionary. The
// original file stays in place until the next successful Save replaces it.
bool SteamCloudPrefs::KeepDamaged(std::string_view problem) {
  State& s = S();
  std::string copy = DamagedCopyName(FileName);
  // A copy made earlier in the same second is kept too.
  for (int n = 2; engine::steamworks::SteamAPI_ISteamRemoteStorage_GetFileSize(copy.c_str()) > 0; ++n) {
    // Numbering starts at 2: if the plain name is taken, the copy ends in -2, then -3, until a
    // name without stored bytes is found.
    copy = fmt::format("{}-{}", DamagedCopyName(FileName), n);
  }
  if (!engine::steamworks::SteamAPI_ISteamRemoteStorage_FileWrite(copy.c_str(), s.lastRead.data(),
                                                                   static_cast<int32_t>(s.lastRead.size()))) {
    BlockWrites(fmt::format("it cannot be read ({}) and the copy {} could not be made", problem, copy));
    return false;
  }
  // Emptied only once the copy is written; on failure the dictionary stays as it is and writes are
  // blocked.
  s.store = std::make_unique<Store>();
  engine::Log::Error(fmt::format("Save: the progress file {} cannot be read ({}); it was kept as {} and the progress "
                                 "starts new",
                                 FileName, problem, copy));
  return true;
}

}  // namespace game
