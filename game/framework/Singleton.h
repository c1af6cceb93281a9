#pragma once
// Singleton<T>: a plain object made on first use with T's default constructor. It lives until play
// starts again (or the engine stops), so each play and each test world begins without it.

#include <memory>

#include "engine/core/StaticState.h"

namespace game {

template <class T>
class Singleton {
 public:
  // The instance, made now on first use; an exception of T's constructor reaches the caller.
  static T& Instance() {
    if (!s_instance) {
      engine::RegisterStaticReset(&Singleton::Reset);
      s_instance = std::make_unique<T>();
    }
    return *s_instance;
  }

 protected:
  Singleton() = default;

 private:
  static void Reset() { s_instance.reset(); }
  static inline std::unique_ptr<T> s_instance;
};

}  // namespace game
