#include "game/boot/GameBootstrap.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneManager.h"
#include "engine/rx/Disposable.h"
#include "game/framework/ComponentLease.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/presentation/SceneProviderA.h"
#include "game/presentation/SceneProviderB.h"
#include "game/rootflow/BootState.h"
#include "game/rootflow/GameRootState.h"
#include "game/rootflow/QuitState.h"
#include "game/rootflow/SplashScreenState.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/input/InputActionNames.h"
#include "game/services/input/InputSystemManager.h"
#include "game/services/language/GameLanguage.h"
#include "game/services/language/LanguageManager.h"
#include "game/services/ranking/NullRankingService.h"
#include "game/services/ranking/SteamLocalRanking.h"
#include "game/services/ranking/SteamRankingService.h"
#include "game/services/save/SaveManager.h"
#include "game/services/steam/SteamClientHost.h"
#include "game/ui/ITweenPanel.h"
#include "game/ui/TweenPanel.h"

namespace game {
namespace {

// Runs a release when the sequence leaves its scope, on every way out (the releases at its end).
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F release) : m_release(std::move(release)) {}
  ~ScopeExit() { m_release(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F m_release;
};

// Switches back to the map that was active before the game's map was bound, when an input manager
// is still there; without one nothing happens (no search error either).
void RestoreActionMap(const ActionMapScope& scope) {
  if (!engine::FindObjectOfType<InputSystemManager>(true)) return;
  InputSystemManager::SwitchActionMapIfPresent(scope);
}

}  // namespace

const InputActionSet& GameBootstrap::GetActions() const {
  if (!m_actionScope) throw engine::InvalidOperationException("GameBootstrap: the game's action map is not bound yet");
  return m_actionScope->Actions();
}

void GameBootstrap::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_targetFrameRate", m_targetFrameRate);
  r.Field("m_modeAParameters", m_modeAParameters);
  r.Field("m_modeBParameters", m_modeBParameters);
}

void GameBootstrap::Start() {
  engine::Application::SetTargetFrameRate(m_targetFrameRate);
  m_startCts = engine::CancellationTokenSource::CreateLinkedTokenSource(GetCancellationTokenOnDestroy(),
                                                                        engine::Application::ExitCancellationToken());
  // Nobody awaits the sequence: an exception that leaves it is logged (cancellation is not).
  InitializeAsync(engine::Ref<GameBootstrap>(this), m_startCts.Token()).Forget();
}

engine::Task<> GameBootstrap::InitializeAsync(engine::Ref<GameBootstrap> self, engine::CancellationToken token) {
  // The memory stays alive through `self` even once the component is destroyed.
  GameBootstrap& boot = *self.Raw();

  // The shared counters and the two play results.
  boot.m_sharedData = std::make_shared<FlowSharedData>();
  boot.m_modeAResult = std::make_shared<ModeAPlayResult>(boot.m_modeAParameters);
  boot.m_modeBResult = std::make_shared<ModeBPlayResult>(boot.m_modeBParameters);

  // No stack traces for any log type.
  for (engine::LogType type : {engine::LogType::Log, engine::LogType::Warning, engine::LogType::Error,
                               engine::LogType::Exception, engine::LogType::Assert}) {
    engine::Log::SetStackTraceType(type, engine::StackTraceLogType::None);
  }

  // The online service: the store's leaderboards when its client is up, else the one that does nothing.
  std::unique_ptr<IRankingService> online;
  if (SteamClientHost::Initialized()) {
    online = std::make_unique<SteamRankingService>();
    engine::Log::Info("GameBootstrap: online rankings use the store's leaderboards");
  } else {
    online = std::make_unique<NullRankingService>();
    engine::Log::Info("GameBootstrap: no store client; online rankings use the service that does nothing");
  }
  // The local ranking, LocalRankingCapacity entries per board kept in the saved progress.
  auto local = std::make_unique<SteamLocalRanking>(LocalRankingCapacity);
  // The ranking over both: mode A's result is board 0, mode B's board 1.
  boot.m_ranking = std::make_shared<RankingManager>(
      std::move(local), std::move(online),
      std::vector<std::shared_ptr<IRankingBoard>>{boot.m_modeAResult, boot.m_modeBResult});
  ScopeExit releaseRanking([&boot] {
    boot.m_ranking->Dispose();
    boot.m_ranking = nullptr;
  });

  // Initialising the ranking loads the saved data on the way.
  const bool rankingReady = co_await boot.m_ranking->InitializeAsync(token);
  // Master data and achievements load to their end whatever happens to the token.
  co_await MasterDataStore::Instance().LoadAsync(std::string(MasterDataKeys::AssetKey),
                                                 engine::CancellationToken::None());
  AchievementManager* achievements = AchievementManager::Instance();
  if (!achievements) throw engine::NullReferenceException("GameBootstrap: the scene holds no AchievementManager");
  co_await achievements->InitializeAsync();
  // A ranking that failed to initialise ends the sequence here.
  if (!rankingReady) co_return;
  // The objects' assets.
  co_await ObjectAssetCache::Instance().LoadAsync();
  // The saved language.
  co_await LanguageManager::Instance().ApplySavedLanguageAsync(SaveManager::Instance().GetLanguage());
  SaveManager::Instance().SetLanguage(static_cast<int>(LanguageManager::Instance().CurrentLanguage()));
  // The game's action map; destroying this game object later switches back to the map active before.
  boot.m_actionScope = InputSystemManager::BindActionMap(GameActionMapName);
  engine::rx::AddTo(engine::rx::MakeDisposable([scope = *boot.m_actionScope] { RestoreActionMap(scope); }),
                    boot.GetGameObject());

  // The root flow of the four root states, this component as its context.
  std::vector<std::shared_ptr<RootFlowState>> states{std::make_shared<BootState>(),
                                                     std::make_shared<SplashScreenState>(),
                                                     std::make_shared<GameRootState>(), std::make_shared<QuitState>()};
  boot.m_rootFlow = RootFlow::Create(&boot, std::move(states));
  ScopeExit disposeFlow([&boot] { boot.m_rootFlow->Dispose(); });

  // The ranking manager to every state that takes one.
  boot.m_rootFlow->Broadcast<IRankingManager>(boot.m_ranking.get());
  // The two scene providers and the tween panel: each is handed on as soon as it is acquired.
  const ComponentLease<SceneProviderA> leaseA = co_await SceneComponentRequest<SceneProviderA>::AcquireAsync(token);
  ScopeExit releaseA([leaseA] { leaseA.Dispose(); });
  boot.m_rootFlow->Broadcast<SceneProviderA>(leaseA.Value().Get());
  const ComponentLease<SceneProviderB> leaseB = co_await SceneComponentRequest<SceneProviderB>::AcquireAsync(token);
  ScopeExit releaseB([leaseB] { leaseB.Dispose(); });
  boot.m_rootFlow->Broadcast<SceneProviderB>(leaseB.Value().Get());
  const ComponentLease<TweenPanel> leasePanel = co_await SceneComponentRequest<TweenPanel>::AcquireAsync(token);
  ScopeExit releasePanel([leasePanel] { leasePanel.Dispose(); });
  boot.m_rootFlow->Broadcast<ITweenPanel>(leasePanel.As<ITweenPanel>());

  // Runs the flow; it ends when the quit state finishes it. The scopes above then release, innermost first.
  co_await boot.m_rootFlow->RunAsync(token);
}

}  // namespace game
