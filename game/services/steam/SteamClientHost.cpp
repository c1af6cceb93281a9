/*
 * Starts the store client when a host awakes, pumps its callbacks each frame and shuts it down
 * when the recorded host is destroyed. The recorded host and the started flag live in one static
 * record, which is registered for the engine's static reset on first use.
 */
#include "game/services/steam/SteamClientHost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"
#include "engine/steamworks/CallResult.h"
#include "engine/steamworks/SteamApi.h"

namespace game {
namespace {
constexpr const char* HostObjectName = "SteamClientHost";

struct HostStatics {
  engine::Ref<SteamClientHost> instance;
  bool everStarted = false;  // some host has started the client in this run
};
void ResetHostStatics();
HostStatics& Statics() {
  static HostStatics statics;
  // The comma expression registers the reset during this one-time initialisation, so repeated
  // calls do not register it again.
  static const bool registered = (engine::RegisterStaticReset(&ResetHostStatics), true);
  (void)registered;
  return statics;
}
void ResetHostStatics() { Statics() = HostStatics{}; }
}  // namespace

SteamClientHost* SteamClientHost::Instance() {
  if (!Statics().instance) {
    engine::GameObject* go = engine::GameObject::Create(HostObjectName);
    go->DontDestroyOnLoad();
    // OnEnable records the host, so it has to run inside AddComponent for the return below to find
    // it.
    go->AddComponent<SteamClientHost>();
  }
  return Statics().instance.Get();
}

bool SteamClientHost::Initialized() { return Instance()->m_initialized; }

void SteamClientHost::ResetStatics() { ResetHostStatics(); }

void SteamClientHost::Awake() {
  m_initialized = engine::steamworks::SteamAPI_Init();
  Statics().everStarted = true;
  engine::Log::Info(m_initialized ? "SteamClientHost: the store client is up"
                                  : "SteamClientHost: the store client did not initialise");
}

void SteamClientHost::OnEnable() {
  if (!Statics().instance) Statics().instance = this;
  // The flag outlives a disable, so enabling the host again does not set the hook twice.
  if (m_initialized && !m_warningHookSet) {
    m_warningHookSet = true;
    engine::steamworks::SteamAPI_ISteamClient_SetWarningMessageHook(&SteamClientHost::OnWarning);
  }
}

void SteamClientHost::Update() {
  if (m_initialized) engine::steamworks::SteamCallbacks::RunFrame();
}

void SteamClientHost::OnDestroy() {
  // An extra host that was not recorded must not clear the pointer or shut down the client in use.
  if (Statics().instance.Raw() != this) return;
  Statics().instance = nullptr;
  if (m_initialized) engine::steamworks::SteamAPI_Shutdown();
}

void SteamClientHost::OnWarning(int /*severity*/, const char* text) { engine::Log::Warning(text ? text : ""); }

}  // namespace game
