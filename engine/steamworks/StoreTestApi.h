#pragma once
// Test API of the local store stand-in: fault switches, the user, the app's set-up, and a look at
// the boards, stats, files, calls and pending results. Not for game code.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonFields.h"
#include "engine/steamworks/SteamTypes.h"

namespace engine::steamworks::testing {

// Called by TestWorld: a fresh stand-in with no faults, seeing an empty environment.
void ResetForTestWorld();
// The environment variables the stand-in sees from now on (THROWMERGE_STORE_FAULTS, LC_ALL, ...).
void SetEnvironment(std::map<std::string, std::string> variables);
// Back to the process environment.
void UseProcessEnvironment();

// Replaces the fault switches at once and for every later init, over config.json and the
// environment ("write=fail,read=short"; "" for none). Unknown names log an error as elsewhere.
void SetFaults(std::string_view list);
// Back to the switches of config.json and the environment (read at the next init).
void ClearFaults();
// The switches in force, as given.
std::vector<std::string> ActiveFaults();

// The signed-in player from the next init on (over config.json).
void SetUser(CSteamID id, std::string personaName);
void SetUiLanguage(std::string language);
void SetOnDeck(bool onDeck);
// Replaces content/store/app.json from the next init on.
void SetApp(Json app);

// The store folder (Paths::DataDir()/store).
std::filesystem::path StoreDirectory();
// A remote file's bytes; nullopt when absent.
std::optional<std::string> ReadRemoteFile(std::string_view name);

// One entry of a board as it stands, in rank order.
struct BoardEntryView {
  int32_t rank = 0;
  CSteamID user = 0;
  std::string name;
  int32_t score = 0;
  std::vector<int32_t> details;
};
// The entries of a board; empty when there is no such board.
std::vector<BoardEntryView> BoardEntries(std::string_view board);
// A stat's value and an achievement's state in memory; nullopt when unknown.
std::optional<int32_t> Stat(std::string_view name);
std::optional<bool> Achieved(std::string_view name);

// How often a flat function was called (by its name, "SteamAPI_ISteamRemoteStorage_FileWrite").
int CallCount(std::string_view function);
// Results queued and not yet handed out by the pump; calls never answered ("silent").
int PendingResults();
int SilentCalls();

}  // namespace engine::steamworks::testing
