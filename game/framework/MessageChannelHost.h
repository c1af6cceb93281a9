#pragma once
// MessageChannelHost: the hidden game object that carries every channel's subscriber list and every
// request channel's handler slot. Made on first use while playing, kept across scene loads.

#include "game/framework/PersistentHost.h"

namespace game {

class MessageChannelHost : public PersistentHost<MessageChannelHost> {
 public:
  // Name of the host game object.
  static constexpr const char* HostName = "[MessageChannelHost]";
};

}  // namespace game
