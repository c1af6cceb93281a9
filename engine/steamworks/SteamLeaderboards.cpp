/*
 * Answers the leaderboard calls from the boards held in StoreState. Find, download and upload
 * check their arguments, apply the fault switch of their kind and queue a result whose call handle
 * they return; the name, count, sort and entry getters answer at once. A download stores a
 * snapshot of entries under a new id, which its result carries and GetDownloadedLeaderboardEntry
 * reads. An upload changes the board in memory, writes all boards to disk and undoes the change if
 * the write fails.
 */
#include <algorithm>

#include "engine/steamworks/SteamUserStats.h"
#include "engine/steamworks/StoreState.h"

namespace engine::steamworks {
namespace {

using namespace detail;

constexpr size_t BoardNameMax = 128;
constexpr int32_t UsersMax = 100;

// A handle is the board's index plus one, so 0 can mean none: with two boards, 1 and 2 are valid
// and 3 gives null. The pointer leads into s.boards and must not be kept past a change of that
// list.
Board* FindBoard(SteamLeaderboard_t handle) {
  StoreState& s = State();
  if (!s.initialized) return nullptr;
  EnsureBoards();
  if (handle == 0 || handle > s.boards.size()) return nullptr;
  return &s.boards[handle - 1];
}

// The rank is the position in the list plus one, which holds only while entries are kept sorted.
// Gives 0 for a user without an entry.
int RankOf(const Board& board, CSteamID user) {
  for (size_t i = 0; i < board.entries.size(); ++i) {
    if (board.entries[i].user == user) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Queues a download of the board's entries at 1-based ranks (already in rank order).
SteamAPICall_t QueueDownload(SteamLeaderboard_t handle, const Board& board, const std::vector<int>& ranks) {
  StoreState& s = State();
  const CallFault fault = s.faults.download;
  // Leaves before anything is stored, so a silent call uses up no download id.
  if (fault.kind == CallFault::Kind::Silent) return SilentCall();
  LeaderboardScoresDownloaded_t result;
  result.m_hSteamLeaderboard = handle;
  const bool ioFailure = fault.kind == CallFault::Kind::IoFail;
  if (!ioFailure) {
    // A refused download is answered with no entries.
    std::vector<LeaderboardEntry_t> entries;
    // Runs parallel to entries: the same index in both belongs to the same player.
    std::vector<std::vector<int32_t>> details;
    if (fault.kind != CallFault::Kind::Refuse) {
      for (int rank : ranks) {
        const BoardEntry& e = board.entries[static_cast<size_t>(rank - 1)];
        LeaderboardEntry_t entry;
        entry.m_steamIDUser = e.user;
        entry.m_nGlobalRank = rank;
        entry.m_nScore = e.score;
        entry.m_cDetails = static_cast<int32_t>(e.details.size());
        entries.push_back(entry);
        details.push_back(e.details);
      }
    }
    // An id is taken even for a refused download, so its result names a real but empty list. After
    // an IO failure no id is set. The lists are copies, so later uploads do not alter them;
    // SteamAPI_Shutdown clears them.
    const SteamLeaderboardEntries_t id = s.nextEntries++;
    result.m_hSteamLeaderboardEntries = id;
    result.m_cEntryCount = static_cast<int32_t>(entries.size());
    s.downloads[id] = std::move(entries);
    s.downloadDetails[id] = std::move(details);
  }
  return QueueResult(result, ioFailure, fault.kind == CallFault::Kind::Delay ? fault.delayFrames : 0);
}

}  // namespace

SteamAPICall_t SteamAPI_ISteamUserStats_FindLeaderboard(const char* name) {
  CountCall(__func__);
  StoreState& s = State();
  // Bad arguments give the invalid handle and queue nothing. The length counts bytes: 128 is
  // accepted, 129 is not.
  if (!s.initialized || !name || !*name || std::string_view(name).size() > BoardNameMax) return k_uAPICallInvalid;
  const CallFault fault = s.faults.find;
  if (fault.kind == CallFault::Kind::Silent) return SilentCall();
  EnsureBoards();
  LeaderboardFindResult_t result;
  const bool ioFailure = fault.kind == CallFault::Kind::IoFail;
  // A board that is unknown or listed in missingBoards still gets a queued result, only without a
  // handle, so callers must check m_bLeaderboardFound.
  if (!ioFailure && fault.kind != CallFault::Kind::Refuse && !s.faults.missingBoards.count(name)) {
    for (size_t i = 0; i < s.boards.size(); ++i) {
      if (s.boards[i].name == name) {
        result.m_hSteamLeaderboard = i + 1;
        result.m_bLeaderboardFound = 1;
      }
    }
  }
  return QueueResult(result, ioFailure, fault.kind == CallFault::Kind::Delay ? fault.delayFrames : 0);
}

const char* SteamAPI_ISteamUserStats_GetLeaderboardName(SteamLeaderboard_t board) {
  CountCall(__func__);
  const Board* b = FindBoard(board);
  // The text belongs to the board itself, so it lasts only as long as the loaded boards do.
  return b ? b->name.c_str() : "";
}

int32_t SteamAPI_ISteamUserStats_GetLeaderboardEntryCount(SteamLeaderboard_t board) {
  CountCall(__func__);
  const Board* b = FindBoard(board);
  return b ? static_cast<int32_t>(b->entries.size()) : 0;
}

int32_t SteamAPI_ISteamUserStats_GetLeaderboardSortMethod(SteamLeaderboard_t board) {
  CountCall(__func__);
  const Board* b = FindBoard(board);
  return b ? b->sortMethod : k_ELeaderboardSortMethodNone;
}

SteamAPICall_t SteamAPI_ISteamUserStats_DownloadLeaderboardEntries(SteamLeaderboard_t board,
                                                                   ELeaderboardDataRequest request, int32_t first,
                                                                   int32_t last) {
  CountCall(__func__);
  const Board* b = FindBoard(board);
  if (!b) return k_uAPICallInvalid;
  const int count = static_cast<int>(b->entries.size());
  // An empty range to start with: a player without an entry gets a queued result with no entries,
  // not an invalid handle.
  int from = 0;
  int to = -1;
  switch (request) {
    case k_ELeaderboardDataRequestGlobal:
      // Ranks are cut to the board: with 50 entries, 45 to 60 becomes 45 to 50, and a first of 0
      // becomes 1.
      from = std::max(first, 1);
      to = std::min(last, count);
      break;
    case k_ELeaderboardDataRequestGlobalAroundUser:
      if (const int own = RankOf(*b, State().userId); own > 0) {
        // Here first and last are offsets from the player's rank, in either order. At rank 3 of 7,
        // -4 and 5 give -1 to 8, cut to 1 to 7.
        from = std::max(own + std::min(first, last), 1);
        to = std::min(own + std::max(first, last), count);
      }
      break;
    case k_ELeaderboardDataRequestFriends:
      // Only the player's own entry is returned; first and last are ignored.
      if (const int own = RankOf(*b, State().userId); own > 0) from = to = own;
      break;
    default:
      return k_uAPICallInvalid;
  }
  std::vector<int> ranks;
  for (int r = from; r <= to && r >= 1; ++r) ranks.push_back(r);
  return QueueDownload(board, *b, ranks);
}

SteamAPICall_t SteamAPI_ISteamUserStats_DownloadLeaderboardEntriesForUsers(SteamLeaderboard_t board,
                                                                           const CSteamID* users, int32_t count) {
  CountCall(__func__);
  const Board* b = FindBoard(board);
  if (!b || !users || count <= 0 || count > UsersMax) return k_uAPICallInvalid;
  std::vector<int> ranks;
  for (int32_t i = 0; i < count; ++i) {
    // Users without an entry are left out, so the result may be shorter than the request.
    if (const int rank = RankOf(*b, users[i]); rank > 0) ranks.push_back(rank);
  }
  // Sorting gives rank order and puts repeats side by side, which unique needs: ranks 7, 2, 7
  // become 2, 7. Callers must match entries by user id, not by request position.
  std::sort(ranks.begin(), ranks.end());
  ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  return QueueDownload(board, *b, ranks);
}

bool SteamAPI_ISteamUserStats_GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int32_t index,
                                                            LeaderboardEntry_t* entry, int32_t* details,
                                                            int32_t maxDetails) {
  CountCall(__func__);
  StoreState& s = State();
  const auto it = s.downloads.find(entries);
  if (!s.initialized || !entry || it == s.downloads.end() || index < 0 ||
      index >= static_cast<int32_t>(it->second.size())) {
    return false;
  }
  *entry = it->second[static_cast<size_t>(index)];
  const auto& d = s.downloadDetails[entries][static_cast<size_t>(index)];
  if (details) {
    // Copies no more than fits. With five details and a maxDetails of 3, three are written while
    // the entry's m_cDetails still says 5.
    for (int32_t i = 0; i < maxDetails && i < static_cast<int32_t>(d.size()); ++i) details[i] = d[static_cast<size_t>(i)];
  }
  return true;
}

SteamAPICall_t SteamAPI_ISteamUserStats_UploadLeaderboardScore(SteamLeaderboard_t board,
                                                               ELeaderboardUploadScoreMethod method, int32_t score,
                                                               const int32_t* details, int32_t detailCount) {
  CountCall(__func__);
  Board* b = FindBoard(board);
  if (!b || detailCount < 0 || detailCount > k_cLeaderboardDetailsMax || (!details && detailCount > 0) ||
      (method != k_ELeaderboardUploadScoreMethodKeepBest && method != k_ELeaderboardUploadScoreMethodForceUpdate)) {
    return k_uAPICallInvalid;
  }
  StoreState& s = State();
  const CallFault fault = s.faults.upload;
  if (fault.kind == CallFault::Kind::Silent) return SilentCall();
  LeaderboardScoreUploaded_t result;
  result.m_hSteamLeaderboard = board;
  // This is the score sent in, even when a better stored one stays.
  result.m_nScore = score;
  const bool ioFailure = fault.kind == CallFault::Kind::IoFail;
  const int previous = RankOf(*b, s.userId);
  result.m_nGlobalRankPrevious = previous;
  result.m_nGlobalRankNew = previous;
  if (!ioFailure && fault.kind != CallFault::Kind::Refuse) {
    // Kept whole, so that a failed write can restore entries, order and details together.
    const Board before = *b;
    BoardEntry* own = previous > 0 ? &b->entries[static_cast<size_t>(previous - 1)] : nullptr;
    const bool ascending = b->sortMethod == k_ELeaderboardSortMethodAscending;
    // An equal score is not better, so KeepBest leaves the old entry with its details. On a
    // descending board holding 500, KeepBest ignores 400 while ForceUpdate stores it.
    const bool better = !own || (ascending ? score < own->score : score > own->score);
    bool changed = false;
    if (!own) {
      b->entries.push_back(BoardEntry{s.userId, s.personaName, score, {}, 0});
      // Taken after push_back, which may move the entries in memory.
      own = &b->entries.back();
      changed = true;
    } else if (method == k_ELeaderboardUploadScoreMethodForceUpdate || better) {
      // A forced upload of the same score reports no change, yet still replaces the details and
      // the upload order below.
      changed = own->score != score;
    } else {
      own = nullptr;  // the stored score stays
    }
    if (own) {
      own->score = score;
      own->name = s.personaName;
      // The old details are replaced, not merged; a null pointer, allowed only with a count of 0,
      // empties them.
      own->details.assign(details, details + detailCount);
      own->order = s.nextUploadOrder++;
      // From here own may point at another player's entry, so the new rank is looked up by user
      // id.
      SortEntries(*b);
    }
    // Runs even when the stored score stays; such an upload succeeds with an unchanged score and
    // rank.
    if (WriteDataFile("leaderboards.json", Json{{"boards", BoardsToJson(s.boards)}})) {
      result.m_bSuccess = 1;
      result.m_bScoreChanged = changed ? 1 : 0;
      result.m_nGlobalRankNew = RankOf(*b, s.userId);
    } else {
      *b = before;
    }
  }
  return QueueResult(result, ioFailure, fault.kind == CallFault::Kind::Delay ? fault.delayFrames : 0);
}

}  // namespace engine::steamworks
