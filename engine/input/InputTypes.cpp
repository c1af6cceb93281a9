// The input module's registered types, and the loader that makes input action assets (their own
// JSON form) available by key, so that scenes can give a player-input component its actions.

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"

namespace engine {

void RegisterTypes_engine_input() {
  AssetDatabase::RegisterLoader<InputActionAsset>([](const std::filesystem::path& file, std::string_view) {
    return Ref<Object>(InputActionAsset::LoadFromFile(file));
  });
  ENGINE_COMPONENT(PlayerInput);
}

}  // namespace engine
