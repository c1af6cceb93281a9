#pragma once
// SteamClientHost: the persistent component that owns the store client for the process. Asking for
// Instance or Initialized makes the host (on a game object of its own) when there is none. The
// store client's callback pump, warning hook and shutdown are not built yet; until then the host asks a
// replaceable client start (none by default, so the client counts as not initialised).

#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class SteamClientHost final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(SteamClientHost)

  // Starts the store client; true when it initialised.
  using ClientStart = std::function<bool()>;

  // The current host, made on a new persistent game object when there is none.
  static SteamClientHost* Instance();
  // Whether the store client initialised (asking makes the host).
  static bool Initialized();
  // Replaces the client start used by hosts made from now on (empty: no client). Reset when play starts.
  static void SetClientStart(ClientStart start);

  // The host's own initialised flag.
  bool IsClientInitialized() const noexcept { return m_initialized; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool m_initialized = false;
};

}  // namespace game
