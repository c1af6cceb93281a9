#pragma once
// RankingServiceBase: the initialised flag shared by the local ranking and the online services.

#include "game/services/ranking/IRankingLifecycle.h"

namespace game {

class RankingServiceBase : public virtual IRankingLifecycle {
 public:
  bool IsInitialized() const override { return m_isInitialized; }

 protected:
  void SetInitialized(bool value) noexcept { m_isInitialized = value; }

 private:
  bool m_isInitialized = false;
};

}  // namespace game
