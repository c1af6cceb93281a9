#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/steamworks/StoreState.h"

namespace engine::steamworks::detail {
namespace {

int32_t Int32(const Json& v, const std::string& what) {
  if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) {
    throw ArgumentException(fmt::format("{} is not a 32-bit integer", what));
  }
  return v.get<int32_t>();
}

}  // namespace

void SortEntries(Board& board) {
  const bool ascending = board.sortMethod == k_ELeaderboardSortMethodAscending;
  std::stable_sort(board.entries.begin(), board.entries.end(), [ascending](const BoardEntry& a, const BoardEntry& b) {
    if (a.score != b.score) return ascending ? a.score < b.score : a.score > b.score;
    return a.order < b.order;
  });
}

std::vector<Board> BoardsFromJson(const Json& json) {
  if (!json.is_array()) throw ArgumentException("the boards are not a list");
  std::vector<Board> boards;
  uint64_t order = 1;
  for (const Json& b : json) {
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || b["name"].get<std::string>().empty()) {
      throw ArgumentException("a board has no name");
    }
    Board board;
    board.name = b["name"].get<std::string>();
    const std::string where = fmt::format("board '{}'", board.name);
    for (const Board& other : boards) {
      if (other.name == board.name) throw ArgumentException(fmt::format("{} appears twice", where));
    }
    if (b.contains("sort_method")) {
      board.sortMethod = Int32(b["sort_method"], where + " 'sort_method'");
      if (board.sortMethod != k_ELeaderboardSortMethodAscending && board.sortMethod != k_ELeaderboardSortMethodDescending) {
        throw ArgumentException(fmt::format("{} 'sort_method' is neither 1 (ascending) nor 2 (descending)", where));
      }
    }
    if (b.contains("display_type")) board.displayType = Int32(b["display_type"], where + " 'display_type'");
    if (b.contains("entries")) {
      if (!b["entries"].is_array()) throw ArgumentException(fmt::format("{} 'entries' is not a list", where));
      for (const Json& e : b["entries"]) {
        if (!e.is_object() || !e.contains("user_id") || !e["user_id"].is_number_unsigned() ||
            e["user_id"].get<uint64_t>() == 0) {
          throw ArgumentException(fmt::format("an entry of {} has no 'user_id'", where));
        }
        BoardEntry entry;
        entry.user = e["user_id"].get<CSteamID>();
        for (const BoardEntry& other : board.entries) {
          if (other.user == entry.user) throw ArgumentException(fmt::format("{} holds user {} twice", where, entry.user));
        }
        if (e.contains("name")) {
          if (!e["name"].is_string()) throw ArgumentException(fmt::format("an entry name of {} is not a text", where));
          entry.name = e["name"].get<std::string>();
        }
        entry.score = e.contains("score") ? Int32(e["score"], where + " entry 'score'") : 0;
        if (e.contains("details")) {
          if (!e["details"].is_array() || e["details"].size() > static_cast<size_t>(k_cLeaderboardDetailsMax)) {
            throw ArgumentException(fmt::format("entry 'details' of {} are not a list of at most 64", where));
          }
          for (const Json& d : e["details"]) entry.details.push_back(Int32(d, where + " entry detail"));
        }
        if (e.contains("order")) {
          if (!e["order"].is_number_unsigned()) throw ArgumentException(fmt::format("an entry 'order' of {} is wrong", where));
          entry.order = e["order"].get<uint64_t>();
        } else {
          entry.order = order;
        }
        ++order;
        board.entries.push_back(std::move(entry));
      }
    }
    SortEntries(board);
    boards.push_back(std::move(board));
  }
  return boards;
}

Json BoardsToJson(const std::vector<Board>& boards) {
  Json list = Json::array();
  for (const Board& board : boards) {
    Json entries = Json::array();
    for (const BoardEntry& e : board.entries) {
      entries.push_back(Json{{"user_id", e.user}, {"name", e.name}, {"score", e.score}, {"details", e.details},
                             {"order", e.order}});
    }
    list.push_back(Json{{"name", board.name}, {"sort_method", board.sortMethod}, {"display_type", board.displayType},
                        {"entries", std::move(entries)}});
  }
  return list;
}

void EnsureBoards() {
  StoreState& s = State();
  if (s.boardsLoaded) return;
  s.boardsLoaded = true;
  s.boards = s.seedBoards;
  const bool read = LoadDataFile("leaderboards.json", [&](const Json& json) {
    if (!json.is_object() || !json.contains("boards")) throw ArgumentException("'boards' is missing");
    s.boards = BoardsFromJson(json["boards"]);
  });
  if (!read) s.boards = s.seedBoards;
  uint64_t last = 0;
  for (const Board& b : s.boards) {
    for (const BoardEntry& e : b.entries) last = std::max(last, e.order);
    for (const BoardEntry& e : b.entries) {
      if (!e.name.empty()) s.knownNames[e.user] = e.name;
    }
  }
  s.nextUploadOrder = last + 1;
}

}  // namespace engine::steamworks::detail
