#include "game/services/language/LanguageManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {

engine::Task<> LanguageManager::ChangeLanguageAsync(std::string name) {
  const std::optional<GameLanguage> language = ParseGameLanguage(name);
  if (!language) {
    engine::Log::Error(fmt::format("LanguageManager: unknown language '{}'", name));
    co_return;
  }
  m_current = language;
}

}  // namespace game
