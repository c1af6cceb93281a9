#pragma once
// Engine-internal: the state of the local store stand-in behind the flat functions, its fault
// switches and its data files. Main thread only.

#include <cstdint>
#include <cstring>
#include <functional>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonFields.h"
#include "engine/steamworks/SteamTypes.h"

namespace engine::steamworks::detail {

// How one kind of leaderboard call is disturbed.
struct CallFault {
  enum class Kind { None, IoFail, Refuse, Silent, Delay };
  Kind kind = Kind::None;
  int delayFrames = 0;
};

// The fault switches in force.
struct Faults {
  bool offline = false;
  bool statsRefused = false;
  int delayFrames = 0;  // every result this many frames late
  CallFault find, download, upload;
  std::set<std::string> missingBoards;
  bool achievementGetFail = false;
  bool achievementSetFail = false;
  bool statSetFail = false;
  bool statsStoreFail = false;
  bool readShort = false;
  bool readFail = false;
  bool writeFail = false;
  std::vector<std::string> names;  // the switches as given, in order
};

// The known switch names, as an error text lists them.
std::string_view KnownFaultNames();
// Parses switches; an unknown one logs one error naming it (and `where`) and the known ones.
Faults ParseFaults(const std::vector<std::string>& names, std::string_view where);
// Splits "a,b" into trimmed, non-empty names.
std::vector<std::string> SplitFaultList(std::string_view list);

// One entry of a board.
struct BoardEntry {
  CSteamID user = 0;
  std::string name;
  int32_t score = 0;
  std::vector<int32_t> details;
  uint64_t order = 0;  // upload order: earlier uploads rank first among equal scores
};

struct Board {
  std::string name;
  int32_t sortMethod = k_ELeaderboardSortMethodDescending;
  int32_t displayType = 1;
  std::vector<BoardEntry> entries;  // kept in rank order
};

// A result waiting for the pump.
struct PendingResult {
  SteamAPICall_t call = 0;
  int32_t callbackId = 0;
  std::vector<uint8_t> bytes;
  bool ioFailure = false;
  int dueFrame = 0;
};

// A result handed to the message queue, kept until its call result is fetched.
struct CompletedResult {
  PendingResult result;
  SteamAPICallCompleted_t message;
};

struct StoreState {
  bool initialized = false;

  // content/store/app.json
  AppId_t appId = 0;
  std::set<std::string> achievementNames;
  std::set<std::string> statNames;
  std::vector<Board> seedBoards;

  // config.json (and the locale)
  CSteamID userId = 0;
  std::string personaName;
  std::string uiLanguage;
  bool onDeck = false;

  Faults faults;
  std::optional<Faults> testFaults;      // set by the test API: wins over the file and environment
  std::optional<CSteamID> testUserId;    // likewise for the user
  std::optional<std::string> testPersona;
  std::optional<std::string> testUiLanguage;
  std::optional<bool> testOnDeck;
  std::optional<Json> testApp;           // replaces content/store/app.json

  bool statsRequested = false;
  std::map<std::string, bool> achievements;
  std::map<std::string, int32_t> stats;

  bool boardsLoaded = false;
  std::vector<Board> boards;  // handle = index + 1
  uint64_t nextUploadOrder = 1;
  std::map<SteamLeaderboardEntries_t, std::vector<LeaderboardEntry_t>> downloads;
  std::map<SteamLeaderboardEntries_t, std::vector<std::vector<int32_t>>> downloadDetails;
  SteamLeaderboardEntries_t nextEntries = 1;
  std::map<CSteamID, std::string> knownNames;
  std::string nameBuffer;  // GetFriendPersonaName of an unknown user

  SteamAPICall_t nextCall = 1;
  std::deque<PendingResult> pending;
  std::deque<CompletedResult> ready;       // messages not yet handed out
  std::optional<CompletedResult> current;  // the message handed out last
  std::map<SteamAPICall_t, PendingResult> fetchable;  // completed results not yet fetched
  int silentCalls = 0;

  std::map<std::string, int, std::less<>> callCounts;
  std::set<std::string> blockedFiles;  // unreadable data files that could not be moved aside
  SteamAPIWarningMessageHook_t warningHook = nullptr;
};

StoreState& State();
// Counts one call of a flat function (by its name, for the test API).
void CountCall(std::string_view function);

// Paths::DataDir()/store and its remote/ folder.
std::filesystem::path StoreDir();
std::filesystem::path RemoteDir();
// A remote-file name that is safe as one plain file name.
bool IsPlainFileName(const char* name, std::string* problem);

// Reads a data file of the store folder and hands its JSON to `apply`, which throws on a wrong
// shape; false when the file is absent. A file that cannot be read or applied is kept aside as
// <name>.unreadable-<UTC time> and reported (false); when it cannot be moved aside either, it is
// blocked from being overwritten.
bool LoadDataFile(const std::string& name, const std::function<void(const Json&)>& apply);
// Writes a data file through AtomicFile; false (logged) on failure or when the file is blocked.
bool WriteDataFile(const std::string& name, const Json& content);

// An environment variable as the stand-in sees it (tests can hide the process environment).
std::optional<std::string> Env(const char* name);
// The store name of the system locale's language (LC_ALL, LC_MESSAGES, LANG), else "english".
std::string LocaleLanguage();

// A warning of the client: to the warning hook when set, else the engine log.
void Warn(const std::string& text);

// Queues a result structure for the pump and returns its call handle.
template <class T>
SteamAPICall_t QueueResult(const T& result, bool ioFailure, int extraDelayFrames);
SteamAPICall_t QueueBytes(int32_t callbackId, std::vector<uint8_t> bytes, bool ioFailure, int extraDelayFrames);
// A call that is never answered: a valid handle, nothing queued.
SteamAPICall_t SilentCall();

template <class T>
SteamAPICall_t QueueResult(const T& result, bool ioFailure, int extraDelayFrames) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &result, sizeof(T));
  return QueueBytes(T::k_iCallback, std::move(bytes), ioFailure, extraDelayFrames);
}

// Boards from their JSON form (app.json's "leaderboards", leaderboards.json's "boards"); throws
// ArgumentException on a wrong shape. Entries are put in rank order; without "order" members the
// list order is the upload order.
std::vector<Board> BoardsFromJson(const Json& json);
Json BoardsToJson(const std::vector<Board>& boards);
// Puts a board's entries in rank order: by score in the sort direction, ties by earlier upload.
void SortEntries(Board& board);

// Makes the boards ready (leaderboards.json, else the app's seed boards).
void EnsureBoards();

}  // namespace engine::steamworks::detail
