/*
 * Runs each ranking operation behind a check that its source is initialised. Local reads look up
 * the board's index in LocalRanking and store the outcome under the Local category. Online work is
 * split in two: an outer coroutine turns exceptions into a status through StatusOfError, and an
 * inner one walks the online categories in order and stops at the first failure. The list from
 * FetchOwnEntriesAsync has the order UploadScoreAsync expects, so it can be passed straight on.
 * HasNoFailedCategory judges a board purely by what these calls left in the caches.
 */
#include "game/services/ranking/RankingManager.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/services/ranking/RankingCategory.h"
#include "game/services/ranking/RankingException.h"

namespace game {
namespace {

// Must equal the size of OnlineCategories() and OnlineNames(), since the loops below index both
// with it.
constexpr size_t OnlineCount = 3;

// The status an error of a fetch or the upload is reported as, logged as the table says.
RankingStatus StatusOfError(const std::exception_ptr& error) {
  // Rethrowing recovers the concrete type for the handlers. The pointer must not be null, which
  // holds because callers get here only after catching something.
  try {
    std::rethrow_exception(error);
  } catch (const engine::OperationCanceledException&) {
    engine::Log::Exception(error);
    return RankingStatus::Failed;
  } catch (const RankingException&) {
    engine::Log::Exception(error);
    return RankingStatus::NotInitialized;
  } catch (const engine::TimeoutException& timeout) {
    engine::Log::Warning(timeout.what());
    return RankingStatus::TimedOut;
  } catch (...) {
    engine::Log::Exception(error);
    return RankingStatus::Failed;
  }
}

}  // namespace

RankingManager::RankingManager(std::unique_ptr<LocalRanking> local, std::unique_ptr<IRankingService> online,
                               std::vector<std::shared_ptr<IRankingBoard>> boards)
    : m_local(std::move(local)), m_online(std::move(online)), m_boards(std::move(boards)) {
  for (const std::shared_ptr<IRankingBoard>& board : m_boards) {
    // A null board gets no cache but keeps its slot, so the indexes of the boards after it, and
    // with them their local-ranking categories, do not shift.
    if (!board) continue;
    m_ownEntryCaches.Add(*board, std::make_shared<RankingCache<RankingEntryResult>>());
    m_topEntriesCaches.Add(*board, std::make_shared<RankingCache<RankingEntriesResult>>());
  }
}

engine::Task<bool> RankingManager::InitializeAsync(engine::CancellationToken token) {
  std::exception_ptr onlineFailure;
  try {
    // The returned bool is dropped: only an exception counts as a failed start here, and later
    // calls rely on IsInitialized() through RequireOnline.
    if (m_online) (void)co_await m_online->InitializeAsync(token);
  } catch (const RankingException&) {
    // The online service could not start: the game goes on with the local ranking.
    onlineFailure = std::current_exception();
  } catch (const engine::OperationCanceledException&) {
    throw;  // a normal early stop (the start-up object went away): not an error to log
  } catch (...) {
    engine::Log::Exception(std::current_exception());
    throw;
  }
  if (onlineFailure) {
    engine::Log::Exception(onlineFailure);
    engine::Log::Warning("RankingManager: the online ranking service is offline; only the local ranking is kept");
  }
  // Reached after an online RankingException too, but not after a cancellation or any other online
  // error, which leave the local ranking uninitialised.
  try {
    if (m_local) (void)co_await m_local->InitializeAsync(token);
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const RankingException&) {
    engine::Log::Exception(std::current_exception());
    throw RankingException("RankingManager: the local ranking could not be initialised.");
  } catch (...) {
    engine::Log::Exception(std::current_exception());
    throw;
  }
  co_return true;
}

void RankingManager::Dispose() {
  // The two service pointers are not reset, so Online() and Local() still return the disposed
  // objects.
  m_disposed = true;
  m_ownEntryCaches.Clear();
  m_topEntriesCaches.Clear();
  if (m_online) m_online->Dispose();
  if (m_local) m_local->Dispose();
}

int RankingManager::BoardIndex(const IRankingBoard& board) const noexcept {
  for (size_t i = 0; i < m_boards.size(); ++i) {
    // Compares addresses, so an equal copy of a board is not found.
    if (m_boards[i].get() == &board) return static_cast<int>(i);
  }
  return -1;
}

void RankingManager::RequireLocal() const {
  if (!m_local || !m_local->IsInitialized()) throw RankingException(RankingException::NotInitializedMessage);
}

void RankingManager::RequireOnline() const {
  if (!m_online || !m_online->IsInitialized()) throw RankingException(RankingException::NotInitializedMessage);
}

std::string RankingManager::GetPlayerName() const { return m_local ? m_local->GetPlayerName() : std::string(); }

RankingEntry RankingManager::GetLocalBestEntry(const IRankingBoard& board) {
  try {
    // A missing initialisation is thrown to the caller here, whereas GetLocalTopEntries turns the
    // same case into a NotInitialized result.
    RequireLocal();
  } catch (const RankingException&) {
    engine::Log::Exception(std::current_exception());
    throw;
  }
  const std::vector<LocalRankingEntry>& list = m_local->GetEntries(BoardIndex(board));
  RankingCache<RankingEntryResult>& cache = m_ownEntryCaches.GetOrCreate(board);
  if (list.empty()) {
    // The cached status tells "no score yet" apart from a real entry; the caller sees only a
    // default entry, recognisable by rank 0.
    cache.Set(RankingCategory::Local, RankingEntryResult::None());
    return RankingEntry{};
  }
  // Takes the first row as the best, so this relies on LocalRanking keeping its list best first.
  RankingEntry best(GetPlayerName(), 1, list.front().Score, list.front().Extra);
  cache.Set(RankingCategory::Local, RankingEntryResult::Success(best));
  return best;
}

RankingEntriesResult RankingManager::GetLocalTopEntries(const IRankingBoard& board) {
  try {
    RequireLocal();
  } catch (const RankingException&) {
    engine::Log::Exception(std::current_exception());
    return RankingEntriesResult::NotInitialized();
  }
  const std::vector<LocalRankingEntry>& list = m_local->GetEntries(BoardIndex(board));
  RankingCache<RankingEntriesResult>& cache = m_topEntriesCaches.GetOrCreate(board);
  if (list.empty()) {
    cache.Set(RankingCategory::Local, RankingEntriesResult::None());
    return RankingEntriesResult::None();
  }
  const std::string name = GetPlayerName();
  std::vector<RankingEntry> entries;
  entries.reserve(list.size());
  for (size_t j = 0; j < list.size(); ++j) {
    // Rank is the row's position plus one, so row 0 gets rank 1, and equal scores still get
    // different ranks. All rows carry the current player name, because the local rows supply only
    // score and extra.
    entries.emplace_back(name, static_cast<int32_t>(j + 1), list[j].Score, list[j].Extra);
  }
  RankingEntriesResult result = RankingEntriesResult::Success(std::move(entries));
  cache.Set(RankingCategory::Local, result);
  return result;
}

bool RankingManager::TryAddLocalScore(const IRankingBoard& board, int32_t score, int32_t extra) {
  try {
    RequireLocal();
  } catch (const RankingException&) {
    engine::Log::Exception(std::current_exception());
    throw;
  }
  // Neither cache is updated here; views see the new score once GetLocalBestEntry or
  // GetLocalTopEntries runs again.
  return m_local->TryAdd(BoardIndex(board), score, extra);
}

engine::Task<RankingBoardResult> RankingManager::FetchTopEntriesAsync(const IRankingBoard& board,
                                                                      engine::CancellationToken token) {
  std::exception_ptr error;
  try {
    // The board is held by reference across the awaits, so the caller must keep it alive until the
    // task completes.
    co_return co_await FetchTopCoreAsync(board, token);
  } catch (...) {
    error = std::current_exception();
  }
  co_return RankingBoardResult(StatusOfError(error), std::nullopt);
}

engine::Task<RankingBoardResult> RankingManager::FetchTopCoreAsync(const IRankingBoard& board,
                                                                   engine::CancellationToken token) {
  // Comes before the cache is touched, so an uninitialised service leaves earlier results in
  // place.
  RequireOnline();
  RankingCache<RankingEntriesResult>& cache = m_topEntriesCaches.GetOrCreate(board);
  const auto& categories = RankingCategoryNames::OnlineCategories();
  std::vector<RankingEntriesResult> results(OnlineCount, RankingEntriesResult::Failed());
  // If Season1 then times out, the cache ends as AllTime read, Season1 TimedOut and Season2 still
  // Failed.
  for (size_t i = 0; i < OnlineCount; ++i) cache.Set(categories[i], results[i]);
  const std::string boardName = board.BoardName();
  for (size_t i = 0; i < OnlineCount; ++i) {
    const std::string name = RankingCategoryNames::LeaderboardName(static_cast<int>(i), boardName);
    RankingTopRead read = co_await m_online->GetTopEntriesAsync(name, token);
    if (read.first == RankingStatus::None) {
      results[i] = RankingEntriesResult::None();
    } else if (read.first == RankingStatus::Success) {
      // A Success without a list becomes an empty list, which keeps the rule that status 1 carries
      // one.
      results[i] = RankingEntriesResult::Success(read.second.value_or(std::vector<RankingEntry>{}));
    } else {
      cache.Set(categories[i], RankingEntriesResult(read.first, std::nullopt));
      co_return RankingBoardResult(read.first, std::nullopt);
    }
    cache.Set(categories[i], results[i]);
  }
  // The board result is Success even when single categories are None, so callers must look at each
  // element's status.
  co_return RankingBoardResult::Success(std::move(results));
}

engine::Task<RankingEntriesResult> RankingManager::FetchOwnEntriesAsync(const IRankingBoard& board,
                                                                        engine::CancellationToken token) {
  std::exception_ptr error;
  try {
    co_return co_await FetchOwnCoreAsync(board, token);
  } catch (...) {
    error = std::current_exception();
  }
  co_return RankingEntriesResult(StatusOfError(error), std::nullopt);
}

engine::Task<RankingEntriesResult> RankingManager::FetchOwnCoreAsync(const IRankingBoard& board,
                                                                     engine::CancellationToken token) {
  RequireOnline();
  RankingCache<RankingEntryResult>& cache = m_ownEntryCaches.GetOrCreate(board);
  const auto& categories = RankingCategoryNames::OnlineCategories();
  // Nothing is marked failed beforehand, unlike in the top fetch: after an early stop, later
  // categories keep their previous cached entries.
  std::vector<RankingEntry> entries(OnlineCount);
  const std::string boardName = board.BoardName();
  for (size_t i = 0; i < OnlineCount; ++i) {
    const std::string name = RankingCategoryNames::LeaderboardName(static_cast<int>(i), boardName);
    RankingOwnRead read = co_await m_online->GetOwnEntryAsync(name, token);
    if (IsFailure(read.first)) {
      cache.Set(categories[i], RankingEntryResult(read.first, RankingEntry{}));
      co_return RankingEntriesResult(read.first, std::nullopt);
    }
    entries[i] = read.second;
    // The status None survives only in the cache; in the returned list such a category is just
    // whatever entry the service gave.
    cache.Set(categories[i], RankingEntryResult(read.first, read.second));
  }
  co_return RankingEntriesResult::Success(std::move(entries));
}

engine::Task<RankingStatus> RankingManager::UploadScoreAsync(const IRankingBoard& board, int32_t score,
                                                             std::vector<int32_t> details,
                                                             std::vector<RankingEntry> ownEntries,
                                                             engine::CancellationToken token) {
  std::exception_ptr error;
  try {
    // The inner coroutine takes both vectors by reference; they stay valid because this frame owns
    // them until the await ends.
    co_return co_await UploadCoreAsync(board, score, details, ownEntries, token);
  } catch (...) {
    error = std::current_exception();
  }
  co_return StatusOfError(error);
}

engine::Task<RankingStatus> RankingManager::UploadCoreAsync(const IRankingBoard& board, int32_t score,
                                                            const std::vector<int32_t>& details,
                                                            const std::vector<RankingEntry>& ownEntries,
                                                            engine::CancellationToken token) {
  RequireOnline();
  // Guards the indexing below. The exception does not reach the caller, as the outer coroutine
  // reports it as Failed; surplus entries are ignored.
  if (ownEntries.size() < OnlineCount) {
    throw engine::ArgumentException(
        fmt::format("ownEntries: {} entries given, one per online category ({}) needed", ownEntries.size(), OnlineCount));
  }
  bool any = false;
  // Only a strictly higher score counts. With own scores 500, 300 and 0, a score of 300 is sent to
  // the third category alone.
  for (size_t i = 0; i < OnlineCount; ++i) any = any || ownEntries[i].Score < score;
  if (!any) co_return RankingStatus::None;
  const std::string boardName = board.BoardName();
  for (size_t i = 0; i < OnlineCount; ++i) {
    if (ownEntries[i].Score >= score) continue;
    const std::string name = RankingCategoryNames::LeaderboardName(static_cast<int>(i), boardName);
    RankingUpload upload = co_await m_online->UploadScoreAsync(name, score, details, token);
    // Uploads already made for earlier categories stay in place. A None from the service is no
    // failure, so the loop goes on and can still end in Success.
    if (IsFailure(upload.first)) co_return upload.first;
  }
  co_return RankingStatus::Success;
}

bool RankingManager::HasNoFailedCategory(const IRankingBoard& board) {
  RankingCache<RankingEntriesResult>& top = m_topEntriesCaches.GetOrCreate(board);
  RankingCache<RankingEntryResult>& own = m_ownEntryCaches.GetOrCreate(board);
  for (RankingCategory category : RankingCategoryNames::CycleOrder()) {
    // Get stores a default None for a category never fetched, so a board without any results
    // passes as having no failure.
    if (IsFailure(top.Get(category).Status())) return false;
    if (IsFailure(own.Get(category).Status())) return false;
  }
  return true;
}

}  // namespace game
