// The input module's registered types.

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"

namespace engine {

namespace {
// An input action asset is its JSON file; a fault in it names the file.
Ref<Object> LoadInputActions(const std::filesystem::path& file, std::string_view) {
  try {
    return InputActionAsset::LoadFromFile(file);
  } catch (const std::exception& e) {
    throw ContentException(file.string(), "", e.what());
  }
}
}  // namespace

void RegisterTypes_engine_input() {
  AssetDatabase::RegisterLoader<InputActionAsset>(LoadInputActions);
  ENGINE_COMPONENT(PlayerInput);
}

}  // namespace engine
