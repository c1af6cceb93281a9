#pragma once
// PersistentHost: the one way the game makes a hidden persistent host, a game object of its own
// kept across scene loads. CreateObject makes such an object; PersistentHost<Tag> remembers one:
// made on first use while playing, made again once destroyed, forgotten when play starts.
// Tag::HostName names the host's game object and each Tag keeps a host of its own.

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"

namespace game {

struct PersistentHostObject {
  // A new root game object named name, kept across scene loads.
  static engine::GameObject* Create(std::string name);
};

template <class Tag>
class PersistentHost {
 public:
  PersistentHost() = delete;

  // The host, made now when there is none (or it was destroyed); null when the application is not playing.
  static engine::GameObject* Get() {
    if (!engine::Application::IsPlaying()) return nullptr;
    if (engine::GameObject* host = s_host.Get()) return host;
    engine::RegisterStaticReset(&PersistentHost::Reset);
    engine::GameObject* host = PersistentHostObject::Create(Tag::HostName);
    s_host = host;
    return host;
  }
  // Forgets the remembered host; runs when play starts.
  static void Reset() { s_host = nullptr; }

 private:
  static inline engine::Ref<engine::GameObject> s_host;
};

}  // namespace game
