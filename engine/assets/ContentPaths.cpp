#include "engine/assets/ContentPaths.h"

namespace engine {

std::vector<std::filesystem::path> DefaultContentRoots() { return {TM_CONTENT_DIR, TM_GENERATED_CONTENT_DIR}; }

}  // namespace engine
