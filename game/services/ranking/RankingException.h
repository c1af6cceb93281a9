#pragma once
// RankingException: the ranking modules' error. The manager raises it when a service or the local
// ranking is used before its initialisation and reports it as status 4.

#include <string>

#include "engine/core/Exceptions.h"

namespace game {

class RankingException : public engine::EngineException {
 public:
  // The message of a use before initialisation.
  static constexpr const char* NotInitializedMessage = "The ranking service is not initialised.";

  explicit RankingException(const std::string& message) : engine::EngineException(message) {}
};

}  // namespace game
