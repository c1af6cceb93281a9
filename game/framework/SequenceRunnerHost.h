#pragma once
// SequenceRunnerHost: the hidden game object that carries the SequenceRunner. Made on first use while
// playing and kept across scene loads.

#include "game/framework/PersistentHost.h"

namespace game {

class SequenceRunnerHost : public PersistentHost<SequenceRunnerHost> {
 public:
  // Name of the host game object.
  static constexpr const char* HostName = "[SequenceRunner]";
};

}  // namespace game
