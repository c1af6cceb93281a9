#pragma once
// SteamClientHost: the persistent component that owns the store client for the process. Asking for
// Instance or Initialized makes the host (on a game object of its own) when there is none; its
// awake starts the client. While the client is up the host sets the client's warning hook once,
// runs the callback pump every frame (which delivers the call results the leaderboard and
// achievement code wait for), and, when it is the Instance host, shuts the client down on destroy.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class SteamClientHost final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(SteamClientHost)

  // The current host, made on a new persistent game object when there is none.
  static SteamClientHost* Instance();
  // Whether the store client initialised (asking makes the host).
  static bool Initialized();
  // Clears the current host and the once-started flag (a fresh start of the static state).
  static void ResetStatics();

  // The host's own initialised flag.
  bool IsClientInitialized() const noexcept { return m_initialized; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Logs the client's warnings; the severity is not used.
  static void OnWarning(int severity, const char* text);

  bool m_initialized = false;
  bool m_warningHookSet = false;
};

}  // namespace game
