#pragma once
// LanguageManager: applies the chosen language, reached through its singleton. The switch of the
// selected locale is not built yet; for now the manager keeps the language it was
// given.

#include <optional>
#include <string>

#include "engine/task/Task.h"
#include "game/framework/Singleton.h"
#include "game/services/language/GameLanguage.h"

namespace game {

class LanguageManager final : public Singleton<LanguageManager> {
 public:
  LanguageManager() = default;

  // Parses name as a GameLanguage and switches to it; an unknown name logs an error that contains
  // the name and completes normally.
  engine::Task<> ChangeLanguageAsync(std::string name);
  // The language last switched to, or none.
  std::optional<GameLanguage> Current() const noexcept { return m_current; }

 private:
  std::optional<GameLanguage> m_current;
};

}  // namespace game
