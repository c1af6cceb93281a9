#pragma once
// The errors of the asset system.

#include <string>

#include "engine/core/Exceptions.h"

namespace engine {

// An asset key that names no asset, names more than one file, or is not a valid key.
class InvalidKeyException : public EngineException {
 public:
  using EngineException::EngineException;
};

// A content file (scene, prefab, data asset, image) that cannot be read: the message names the
// file, the position (a line and column, or the JSON pointer of the member) and the problem.
class ContentException : public EngineException {
 public:
  ContentException(std::string file, std::string position, std::string problem);
  const std::string& File() const noexcept { return m_file; }
  const std::string& Position() const noexcept { return m_position; }
  const std::string& Problem() const noexcept { return m_problem; }

 private:
  std::string m_file;
  std::string m_position;
  std::string m_problem;
};

}  // namespace engine
