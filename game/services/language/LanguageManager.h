#pragma once
// LanguageManager: decides the default language and applies the chosen one, reached through its
// singleton. The switch of the selected locale is not built yet; for now applying a language
// records it as the current language.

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
  // Makes language the current language.
  engine::Task<> ApplyLanguageAsync(GameLanguage language);
  // Applies GetDefaultLanguage().
  engine::Task<> ApplyDefaultLanguageAsync();
  // The operating system's language (LC_ALL, LC_MESSAGES, then LANG) mapped onto the eleven
  // languages; any other language, plain Chinese without a region and no setting give english.
  static GameLanguage GetDefaultLanguage();
  // The language of a locale name such as "fr_FR.UTF-8" or "zh_TW", as GetDefaultLanguage maps it.
  static GameLanguage LanguageOfLocale(std::string_view locale);

  // The language last applied; japanese (the first value) before any.
  GameLanguage CurrentLanguage() const noexcept { return m_current.value_or(GameLanguage::japanese); }
  // True once a language was applied.
  bool IsLanguageSet() const noexcept { return m_current.has_value(); }
  // The language last switched to, or none.
  std::optional<GameLanguage> Current() const noexcept { return m_current; }

 private:
  std::optional<GameLanguage> m_current;
};

}  // namespace game
