#pragma once
// MessageChannelHost: the hidden game object that carries every channel's subscriber list and every
// request channel's handler slot. Made on first use while playing, kept across scene loads.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class MessageChannelHost {
 public:
  // Name of the host game object.
  static constexpr const char* HostName = "[MessageChannelHost]";

  MessageChannelHost() = delete;

  // The host, made now when there is none (or it was destroyed); null when the application is not playing.
  static engine::GameObject* Get();
  // Forgets the remembered host; runs when play starts.
  static void Reset();

 private:
  static inline engine::Ref<engine::GameObject> s_host;
};

}  // namespace game
