/*
 * Formats a content error as file, position and problem, omitting an empty position; the base is
 * built before the members move the strings away.
 */
#include "engine/assets/AssetErrors.h"

#include <fmt/format.h>

namespace engine {

ContentException::ContentException(std::string file, std::string position, std::string problem)
    : EngineException(position.empty() ? fmt::format("{}: {}", file, problem)
                                       : fmt::format("{}: {}: {}", file, position, problem)),
      m_file(std::move(file)),
      m_position(std::move(position)),
      m_problem(std::move(problem)) {}

}  // namespace engine
