#pragma once
// Engine-internal: where the build put content (the source content/ and the generated content).

#include <filesystem>
#include <vector>

namespace engine {

// The source tree's content/, then the build tree's generated content.
std::vector<std::filesystem::path> DefaultContentRoots();

}  // namespace engine
