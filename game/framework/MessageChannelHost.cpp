/*
 * Returns null outside play, the remembered host while it exists, and otherwise a new one; Reset
 * clears the reference, so the next Get during play makes another.
 */
#include "game/framework/MessageChannelHost.h"

#include "engine/core/Application.h"
#include "engine/core/StaticState.h"

namespace game {

engine::GameObject* MessageChannelHost::Get() {
  if (!engine::Application::IsPlaying()) return nullptr;
  if (engine::GameObject* host = s_host.Get()) return host;
  engine::RegisterStaticReset(&MessageChannelHost::Reset);
  engine::GameObject* host = engine::GameObject::Create(HostName);
  host->DontDestroyOnLoad();
  s_host = host;
  return host;
}

void MessageChannelHost::Reset() { s_host = nullptr; }

}  // namespace game
