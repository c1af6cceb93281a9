#pragma once
// SequenceRunnerHost: the hidden game object that carries the SequenceRunner. Made on first use while
// playing and kept across scene loads.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class SequenceRunnerHost {
 public:
  // Name of the host game object.
  static constexpr const char* HostName = "[SequenceRunner]";

  SequenceRunnerHost() = delete;

  // The host, made now when there is none (or it was destroyed); null when the application is not playing.
  static engine::GameObject* Get();
  // Forgets the remembered host; runs when play starts.
  static void Reset();

 private:
  static inline engine::Ref<engine::GameObject> s_host;
};

}  // namespace game
