#pragma once
// SteamRankingException: the store's ranking service could not be used (the store's stats are not
// available at initialisation, or the service is used before it).

#include <string>

#include "game/services/ranking/RankingException.h"

namespace game {

class SteamRankingException : public RankingException {
 public:
  static constexpr const char* DefaultMessage = "The store's ranking service failed.";

  SteamRankingException() : RankingException(DefaultMessage) {}
  explicit SteamRankingException(const std::string& message) : RankingException(message) {}
};

}  // namespace game
