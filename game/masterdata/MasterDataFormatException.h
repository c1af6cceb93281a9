#pragma once
// MasterDataFormatException: the master-data image cannot be read (truncated, oversized, garbage or
// a value of the wrong type). The message names the table and the place where reading stopped.

#include "engine/core/Exceptions.h"

namespace game {

class MasterDataFormatException : public engine::EngineException {
 public:
  using engine::EngineException::EngineException;
};

}  // namespace game
