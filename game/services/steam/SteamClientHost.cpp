#include "game/services/steam/SteamClientHost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"
#include "game/framework/PersistentHost.h"

namespace game {
namespace {
constexpr const char* HostObjectName = "SteamClientHost";

struct HostStatics {
  engine::Ref<SteamClientHost> instance;
  SteamClientHost::ClientStart start;
};
void ResetStatics();
HostStatics& Statics() {
  static HostStatics statics;
  static const bool registered = (engine::RegisterStaticReset(&ResetStatics), true);
  (void)registered;
  return statics;
}
void ResetStatics() { Statics() = HostStatics{}; }
}  // namespace

SteamClientHost* SteamClientHost::Instance() {
  if (!Statics().instance) {
    PersistentHostObject::Create(HostObjectName)->AddComponent<SteamClientHost>();
  }
  return Statics().instance.Get();
}

bool SteamClientHost::Initialized() { return Instance()->m_initialized; }

void SteamClientHost::SetClientStart(ClientStart start) { Statics().start = std::move(start); }

void SteamClientHost::Awake() {
  const ClientStart& start = Statics().start;
  m_initialized = start && start();
}

void SteamClientHost::OnEnable() {
  if (!Statics().instance) Statics().instance = this;
}

void SteamClientHost::OnDestroy() {
  if (Statics().instance.Raw() != this) return;
  Statics().instance = nullptr;
}

}  // namespace game
