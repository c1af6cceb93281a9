#include "game/services/ranking/RankingManager.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace game {

RankingManager::RankingManager(std::unique_ptr<SteamLocalRanking> local, std::unique_ptr<IRankingService> online,
                               std::vector<std::shared_ptr<IRankingBoard>> boards)
    : m_local(std::move(local)), m_online(std::move(online)), m_boards(std::move(boards)) {}

engine::Task<bool> RankingManager::InitializeAsync(engine::CancellationToken token) {
  try {
    if (m_online) (void)co_await m_online->InitializeAsync(token);
    if (m_local) (void)co_await m_local->InitializeAsync(token);
  } catch (const engine::OperationCanceledException&) {
    throw;  // a normal early stop (the start-up object went away): not an error to log
  } catch (...) {
    engine::Log::Exception(std::current_exception());
    throw;
  }
  co_return true;
}

void RankingManager::Dispose() {
  m_disposed = true;
  if (m_online) m_online->Dispose();
  if (m_local) m_local->Dispose();
}

}  // namespace game
