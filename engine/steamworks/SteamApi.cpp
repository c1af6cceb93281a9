/*
 * Runs the local store client: its start, its stop and the queue that carries call results back.
 * Starting loads the settings, picks the fault switches, then reads the app set-up and the stats
 * into the one shared StoreState. A result moves from pending to ready when its frame comes, then
 * to current while its message is out, with a copy in fetchable. A pump therefore calls RunFrame
 * once, then GetNextCallback, GetAPICallResult and FreeLastCallback for each message in turn.
 */
#include "engine/steamworks/SteamApi.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/steamworks/StoreState.h"

namespace engine::steamworks {
namespace {

using namespace detail;

// Default player of a store folder without config.json.
constexpr CSteamID DefaultUserId = 76561197960266729ull;
constexpr const char* DefaultPersona = "Player";

// Throws at the first item that is not a string, so one bad item rejects the whole list. The text
// in what is only the member name for the message.
std::vector<std::string> StringList(const Json& json, const char* what) {
  if (!json.is_array()) throw ArgumentException(fmt::format("'{}' is not a list of texts", what));
  std::vector<std::string> out;
  for (const Json& item : json) {
    if (!item.is_string()) throw ArgumentException(fmt::format("'{}' is not a list of texts", what));
    out.push_back(item.get<std::string>());
  }
  return out;
}

// The app's set-up: content/store/app.json (or the test API's).
bool LoadApp(StoreState& s) {
  Json app;
  // Names the source for the error log; the real path replaces it once a file is found.
  std::string where = "store/app.json";
  try {
    if (s.testApp) {
      app = *s.testApp;
    } else {
      std::filesystem::path file;
      // The first content root that has the file wins; files in later roots are not merged in.
      for (const auto& root : AssetDatabase::ContentRoots()) {
        if (std::filesystem::exists(root / "store" / "app.json")) {
          file = root / "store" / "app.json";
          break;
        }
      }
      if (file.empty()) throw IOException("the file is missing from the content");
      where = file.string();
      app = ParseJsonText(AssetDatabase::ReadContentFile(file), where);
    }
    if (!app.is_object() || !app.contains("app_id") || !app["app_id"].is_number_unsigned()) {
      throw ArgumentException("'app_id' (a positive number) is missing");
    }
    s.appId = app["app_id"].get<AppId_t>();
    s.achievementNames.clear();
    s.statNames.clear();
    s.seedBoards.clear();
    if (app.contains("achievements")) {
      for (auto& n : StringList(app["achievements"], "achievements")) s.achievementNames.insert(n);
    }
    if (app.contains("stats")) {
      for (auto& n : StringList(app["stats"], "stats")) s.statNames.insert(n);
    }
    if (app.contains("leaderboards")) s.seedBoards = BoardsFromJson(app["leaderboards"]);
    return true;
  } catch (const std::exception& e) {
    // A failure in any step above ends here, and the false makes SteamAPI_Init fail. Members
    // already set before the throw keep their new values.
    Log::Error(fmt::format("Store: the app set-up '{}' cannot be read: {}", where, e.what()));
    return false;
  }
}

// config.json: the tester's settings.
void LoadConfig(StoreState& s, std::vector<std::string>& fileFaults) {
  s.userId = DefaultUserId;
  s.personaName = DefaultPersona;
  s.uiLanguage = LocaleLanguage();
  s.onDeck = false;
  LoadDataFile("config.json", [&](const Json& json) {
    if (!json.is_object()) throw ArgumentException("not a JSON object");
    // Values are gathered in locals and stored only after the last member has passed, so a throw
    // halfway leaves the defaults set above. A valid persona_name beside an on_deck of 1 therefore
    // changes nothing.
    CSteamID user = DefaultUserId;
    std::string persona = DefaultPersona;
    std::string language = s.uiLanguage;
    bool onDeck = false;
    std::vector<std::string> faults;
    for (auto it = json.begin(); it != json.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      if (key == "user_id") {
        if (!v.is_number_unsigned() || v.get<uint64_t>() == 0) throw ArgumentException("'user_id' is not a positive number");
        user = v.get<CSteamID>();
      } else if (key == "persona_name") {
        if (!v.is_string()) throw ArgumentException("'persona_name' is not a text");
        persona = v.get<std::string>();
      } else if (key == "ui_language") {
        if (!v.is_string()) throw ArgumentException("'ui_language' is not a text");
        language = v.get<std::string>();
      } else if (key == "on_deck") {
        if (!v.is_boolean()) throw ArgumentException("'on_deck' is not true or false");
        onDeck = v.get<bool>();
      } else if (key == "faults") {
        faults = StringList(v, "faults");
      } else {
        // A misspelt member counts as a bad value and costs the whole file, rather than being
        // skipped unnoticed.
        throw ArgumentException(fmt::format("unknown member '{}'", key));
      }
    }
    s.userId = user;
    s.personaName = persona;
    s.uiLanguage = language;
    s.onDeck = onDeck;
    fileFaults = std::move(faults);
  });
  // Test values come last, so they win over both the file and the defaults.
  if (s.testUserId) s.userId = *s.testUserId;
  if (s.testPersona) s.personaName = *s.testPersona;
  if (s.testUiLanguage) s.uiLanguage = *s.testUiLanguage;
  if (s.testOnDeck) s.onDeck = *s.testOnDeck;
}

void LoadStats(StoreState& s) {
  s.achievements.clear();
  s.stats.clear();
  LoadDataFile("stats.json", [&](const Json& json) {
    if (!json.is_object()) throw ArgumentException("not a JSON object");
    // Filled aside and moved in at the end: a bad entry leaves both maps empty, not half loaded.
    std::map<std::string, bool> achievements;
    std::map<std::string, int32_t> stats;
    if (json.contains("achievements")) {
      if (!json["achievements"].is_object()) throw ArgumentException("'achievements' is not an object");
      for (auto it = json["achievements"].begin(); it != json["achievements"].end(); ++it) {
        if (!it.value().is_boolean()) throw ArgumentException(fmt::format("achievement '{}' is not true or false", it.key()));
        achievements[it.key()] = it.value().get<bool>();
      }
    }
    if (json.contains("stats")) {
      if (!json["stats"].is_object()) throw ArgumentException("'stats' is not an object");
      for (auto it = json["stats"].begin(); it != json["stats"].end(); ++it) {
        const Json& v = it.value();
        // Compared as 64 bits before narrowing, so a value out of range is refused and not cut:
        // 2147483647 passes, 2147483648 throws. So does 3.0, which is parsed as a floating-point
        // number.
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) {
          throw ArgumentException(fmt::format("stat '{}' is not a 32-bit integer", it.key()));
        }
        stats[it.key()] = v.get<int32_t>();
      }
    }
    s.achievements = std::move(achievements);
    s.stats = std::move(stats);
  });
}

}  // namespace

bool SteamAPI_Init() {
  CountCall(__func__);
  StoreState& s = State();
  // While the client runs nothing is read again; changed files count only after a shutdown and a
  // new start.
  if (s.initialized) return true;
  std::vector<std::string> fileFaults;
  LoadConfig(s, fileFaults);
  // One source supplies all the switches, they are not combined: the test's, else the environment
  // variable, else config.json. A set variable thus hides the file's list completely.
  if (s.testFaults) {
    s.faults = *s.testFaults;
  } else if (auto env = Env("THROWMERGE_STORE_FAULTS")) {
    s.faults = ParseFaults(SplitFaultList(*env), "THROWMERGE_STORE_FAULTS");
  } else {
    s.faults = ParseFaults(fileFaults, "config.json");
  }
  // Needs the switches, so it follows LoadConfig. The settings are loaded by now, but initialized
  // stays false and the next call starts from the top.
  if (s.faults.offline) {
    Log::Info("Store: the client is offline (fault switch \"offline\")");
    return false;
  }
  if (!LoadApp(s)) return false;
  LoadStats(s);
  s.statsRequested = false;
  // Boards are not read here; the leaderboard calls run EnsureBoards when they first need them.
  s.boardsLoaded = false;
  s.boards.clear();
  s.initialized = true;
  return true;
}

// Drops results at every stage of the queue, and the downloaded entries with them. The warning
// hook goes too, so it has to be set again after a restart.
void SteamAPI_Shutdown() {
  CountCall(__func__);
  StoreState& s = State();
  s.initialized = false;
  s.statsRequested = false;
  s.pending.clear();
  s.ready.clear();
  s.current.reset();
  s.fetchable.clear();
  s.downloads.clear();
  s.downloadDetails.clear();
  s.knownNames.clear();
  s.boardsLoaded = false;
  s.boards.clear();
  s.warningHook = nullptr;
}

bool SteamAPI_IsInitialized() { return State().initialized; }

void SteamAPI_ISteamClient_SetWarningMessageHook(SteamAPIWarningMessageHook_t hook) {
  CountCall(__func__);
  State().warningHook = hook;
}

void SteamAPI_ManualDispatch_Init() { CountCall(__func__); }

void SteamAPI_ManualDispatch_RunFrame() {
  CountCall(__func__);
  StoreState& s = State();
  if (!s.initialized) return;
  const int frame = Time::FrameCount();
  // Due results in call order; a later result that is due does not wait for an earlier late one.
  for (auto it = s.pending.begin(); it != s.pending.end();) {
    // With frame 10 and pending results due at 12 and 10, the first stays and the second moves to
    // ready.
    if (it->dueFrame > frame) {
      ++it;
      continue;
    }
    CompletedResult done;
    done.message.m_hAsyncCall = it->call;
    done.message.m_iCallback = it->callbackId;
    // The size is taken before the move below, which empties bytes.
    done.message.m_cubParam = static_cast<uint32_t>(it->bytes.size());
    done.result = std::move(*it);
    s.ready.push_back(std::move(done));
    it = s.pending.erase(it);
  }
}

bool SteamAPI_ManualDispatch_GetNextCallback(CallbackMsg_t* message) {
  CountCall(__func__);
  StoreState& s = State();
  if (!message || !s.initialized || s.ready.empty()) return false;
  // The message is kept in current because m_pubParam points into it. Free each message before
  // asking for the next: the free call only knows the latest one.
  s.current = std::move(s.ready.front());
  s.ready.pop_front();
  // Opens the result to GetAPICallResult under its call handle until the message is freed.
  s.fetchable[s.current->result.call] = s.current->result;
  message->m_iCallback = SteamAPICallCompleted_t::k_iCallback;
  message->m_pubParam = reinterpret_cast<uint8_t*>(&s.current->message);
  message->m_cubParam = sizeof(SteamAPICallCompleted_t);
  return true;
}

void SteamAPI_ManualDispatch_FreeLastCallback() {
  CountCall(__func__);
  StoreState& s = State();
  // The handle is read from current, so this must come before the reset. Without a message out,
  // both steps do nothing.
  if (s.current) s.fetchable.erase(s.current->result.call);
  s.current.reset();
}

bool SteamAPI_ManualDispatch_GetAPICallResult(SteamAPICall_t call, void* result, int32_t resultSize,
                                              int32_t expectedCallback, bool* ioFailure) {
  CountCall(__func__);
  StoreState& s = State();
  const auto it = s.fetchable.find(call);
  // The size must match exactly; a larger buffer is refused as well.
  if (it == s.fetchable.end() || !result || it->second.callbackId != expectedCallback ||
      resultSize != static_cast<int32_t>(it->second.bytes.size())) {
    return false;
  }
  // The result stays fetchable after the copy, so several registrations on one call can each fetch
  // it. True means only that it was fetched: a call that failed for IO also returns true, with the
  // flag set.
  std::memcpy(result, it->second.bytes.data(), it->second.bytes.size());
  if (ioFailure) *ioFailure = it->second.ioFailure;
  return true;
}

}  // namespace engine::steamworks
