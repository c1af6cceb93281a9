#include "engine/steamworks/StoreState.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/assets/JsonText.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FileAside.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/steamworks/StoreTestApi.h"

namespace engine::steamworks::detail {
namespace {

namespace fs = std::filesystem;

void ResetState();

StoreState& Raw() {
  static StoreState state = [] {
    RegisterStaticReset(&ResetState);
    return StoreState{};
  }();
  return state;
}

void ResetState() { Raw() = StoreState{}; }

// The environment the stand-in sees: the process's, or (in tests) a given one.
std::optional<std::map<std::string, std::string>>& EnvironmentOverride() {
  static std::optional<std::map<std::string, std::string>> env;
  return env;
}

void KeepAside(const fs::path& file, const std::string& problem) {
  std::error_code ec;
  const fs::path aside = MoveFileAside(file, "unreadable", ec);
  if (ec) {
    State().blockedFiles.insert(file.filename().string());
    Log::Error(fmt::format("Store: the file '{}' cannot be read ({}) nor moved aside ({}); it is not overwritten",
                           file.string(), problem, ec.message()));
    return;
  }
  Log::Error(fmt::format("Store: the file '{}' cannot be read ({}); it was kept as '{}'", file.string(), problem,
                         aside.string()));
}

}  // namespace

StoreState& State() { return Raw(); }

void CountCall(std::string_view function) {
  auto& counts = State().callCounts;
  auto it = counts.find(function);
  if (it == counts.end()) it = counts.emplace(std::string(function), 0).first;
  ++it->second;
}

fs::path StoreDir() { return Paths::DataDir() / "store"; }
fs::path RemoteDir() { return StoreDir() / "remote"; }

bool IsPlainFileName(const char* name, std::string* problem) {
  auto fail = [&](const char* why) {
    if (problem) *problem = why;
    return false;
  };
  if (!name) return fail("no name");
  const std::string_view n(name);
  if (n.empty()) return fail("the name is empty");
  if (n.size() > 255) return fail("the name is over 255 bytes");
  if (n.find('/') != std::string_view::npos || n.find('\\') != std::string_view::npos) {
    return fail("the name holds a path separator");
  }
  if (n == "." || n.find("..") != std::string_view::npos) return fail("the name holds '..'");
  return true;
}

bool LoadDataFile(const std::string& name, const std::function<void(const Json&)>& apply) {
  const fs::path file = StoreDir() / name;
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  std::string problem;
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IOException("the file cannot be opened");
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw IOException("the file cannot be read");
    const Json json = ParseJsonText(buffer.str(), name);
    apply(json);
    return true;
  } catch (const std::exception& e) {
    problem = e.what();
  }
  KeepAside(file, problem);
  return false;
}

bool WriteDataFile(const std::string& name, const Json& content) {
  const fs::path file = StoreDir() / name;
  if (State().blockedFiles.count(name)) {
    Log::Error(fmt::format("Store: '{}' is not written: the unreadable file there is kept", file.string()));
    return false;
  }
  try {
    Paths::EnsureDirectory(StoreDir());
    AtomicFile::Write(file, content.dump(2) + "\n");
    return true;
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Store: '{}' cannot be written: {}", file.string(), e.what()));
    return false;
  }
}

std::optional<std::string> Env(const char* name) {
  if (const auto& env = EnvironmentOverride()) {
    const auto it = env->find(name);
    if (it == env->end()) return std::nullopt;
    return it->second;
  }
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string LocaleLanguage() {
  std::string locale;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (auto v = Env(var); v && !v->empty()) {
      locale = *v;
      break;
    }
  }
  // language[_TERRITORY][.codeset][@modifier]
  const std::string base = locale.substr(0, locale.find_first_of(".@"));
  const std::string language = base.substr(0, base.find('_'));
  const std::string territory = base.find('_') == std::string::npos ? "" : base.substr(base.find('_') + 1);
  static const std::map<std::string, std::string> names = {
      {"ja", "japanese"}, {"en", "english"}, {"ko", "koreana"}, {"pt", "portuguese"},
      {"ru", "russian"},  {"de", "german"},  {"fr", "french"},  {"es", "spanish"},
      {"it", "italian"},
  };
  if (language == "zh") {
    return territory == "TW" || territory == "HK" || territory == "MO" ? "tchinese" : "schinese";
  }
  const auto it = names.find(language);
  return it == names.end() ? "english" : it->second;
}

void Warn(const std::string& text) {
  if (State().warningHook) {
    State().warningHook(1, text.c_str());
  } else {
    Log::Warning("Store: " + text);
  }
}

SteamAPICall_t QueueBytes(int32_t callbackId, std::vector<uint8_t> bytes, bool ioFailure, int extraDelayFrames) {
  StoreState& s = State();
  PendingResult result;
  result.call = s.nextCall++;
  result.callbackId = callbackId;
  result.bytes = std::move(bytes);
  result.ioFailure = ioFailure;
  // At the earliest with the pump of the next frame.
  result.dueFrame = Time::FrameCount() + 1 + s.faults.delayFrames + extraDelayFrames;
  s.pending.push_back(std::move(result));
  return s.pending.back().call;
}

SteamAPICall_t SilentCall() {
  StoreState& s = State();
  ++s.silentCalls;
  return s.nextCall++;
}

}  // namespace engine::steamworks::detail

namespace engine::steamworks::testing {

void SetEnvironment(std::map<std::string, std::string> variables) {
  detail::EnvironmentOverride() = std::move(variables);
}

void UseProcessEnvironment() { detail::EnvironmentOverride().reset(); }

}  // namespace engine::steamworks::testing
