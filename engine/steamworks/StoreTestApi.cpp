/*
 * Lets tests set up and inspect the one StoreState behind the flat functions. Setters store
 * overrides there for the next init, and new fault switches also take force at once. Readers look
 * straight at that state or at the store folder.
 */
#include "engine/steamworks/StoreTestApi.h"

#include <fstream>
#include <sstream>

#include "engine/steamworks/StoreState.h"

namespace engine::steamworks::testing {

using namespace detail;

void ResetForTestWorld() {
  State() = StoreState{};
  SetEnvironment({});
}

// Keeps the parsed switches twice: testFaults holds them for later inits, faults puts them in
// force now.
void SetFaults(std::string_view list) { State().faults = *(State().testFaults = ParseFaults(SplitFaultList(list), "the test faults")); }

// Leaves faults alone, so the switches in force stay until the next init.
void ClearFaults() { State().testFaults.reset(); }

std::vector<std::string> ActiveFaults() { return State().faults.names; }

void SetUser(CSteamID id, std::string personaName) {
  State().testUserId = id;
  State().testPersona = std::move(personaName);
}

void SetUiLanguage(std::string language) { State().testUiLanguage = std::move(language); }
void SetOnDeck(bool onDeck) { State().testOnDeck = onDeck; }
void SetApp(Json app) { State().testApp = std::move(app); }

std::filesystem::path StoreDirectory() { return StoreDir(); }

std::optional<std::string> ReadRemoteFile(std::string_view name) {
  std::ifstream in(RemoteDir() / std::string(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::vector<BoardEntryView> BoardEntries(std::string_view board) {
  StoreState& s = State();
  EnsureBoards();
  std::vector<BoardEntryView> out;
  for (const Board& b : s.boards) {
    if (b.name != board) continue;
    // Rank is the position in the sorted entries, so ties still differ: scores 50, 50, 30 give 1,
    // 2, 3.
    int32_t rank = 1;
    for (const BoardEntry& e : b.entries) out.push_back({rank++, e.user, e.name, e.score, e.details});
  }
  return out;
}

// A stored value wins even for an undeclared name; a declared stat with nothing stored reads 0.
std::optional<int32_t> Stat(std::string_view name) {
  const auto& stats = State().stats;
  const auto it = stats.find(std::string(name));
  if (it != stats.end()) return it->second;
  if (State().statNames.count(std::string(name))) return 0;
  return std::nullopt;
}

// Unlike Stat, checks the declaration first: an undeclared name gives nullopt even if stored, a
// declared one without an entry gives false.
std::optional<bool> Achieved(std::string_view name) {
  if (!State().achievementNames.count(std::string(name))) return std::nullopt;
  const auto& a = State().achievements;
  const auto it = a.find(std::string(name));
  return it != a.end() && it->second;
}

int CallCount(std::string_view function) {
  const auto& counts = State().callCounts;
  const auto it = counts.find(function);
  return it == counts.end() ? 0 : it->second;
}

int PendingResults() { return static_cast<int>(State().pending.size() + State().ready.size()); }
int SilentCalls() { return State().silentCalls; }

}  // namespace engine::steamworks::testing
