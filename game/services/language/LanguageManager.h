#pragma once
// LanguageManager: decides the default language, makes a language current by selecting its locale,
// and remembers the current language; reached through its singleton (state resets when play
// starts).
//
// The default language is the store's user-interface language when the store is ready (its exact
// name among the eleven, anything else english), otherwise the operating system's language
// (japanese, english, traditional and simplified Chinese, korean, portuguese, russian, german,
// french, spanish, italian; plain Chinese without a script and every other language give english).
// Storing the chosen language in the settings is the caller's job.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/localization/SystemLanguage.h"
#include "engine/task/Task.h"
#include "game/framework/Singleton.h"
#include "game/services/language/GameLanguage.h"

namespace game {

class LanguageManager final : public Singleton<LanguageManager> {
 public:
  LanguageManager() = default;

  // The locale code of a language; any value outside 0 to 10 gives OutOfRangeLocaleCode.
  static std::string_view ToLocaleCode(GameLanguage language);
  // The locale of a value outside the eleven: the english locale.
  static constexpr std::string_view OutOfRangeLocaleCode = "en";

  // Parses name as one of the eleven names (exact case; a number is refused like any unknown name)
  // and applies it; an unknown name logs an error that contains the name and changes nothing.
  engine::Task<> ChangeLanguageAsync(std::string name);
  // Marks a language set, makes language current, selects its locale, awaits the localization's
  // initialisation and logs the language's name.
  engine::Task<> ApplyLanguageAsync(GameLanguage language);
  // Applies GetDefaultLanguage().
  engine::Task<> ApplyDefaultLanguageAsync();
  // Applies a language stored in the settings: a value outside 0 to 10 is logged and replaced by
  // the default language (the caller stores CurrentLanguage() back).
  engine::Task<> ApplySavedLanguageAsync(int32_t stored);

  // The store's language when the store is ready, else the operating system's (see above).
  static GameLanguage GetDefaultLanguage();
  // The language of a store language name: exact match of the eleven names, else english.
  static GameLanguage LanguageOfStoreName(std::string_view storeLanguage);
  // The language of an operating-system language.
  static GameLanguage LanguageOfSystem(engine::SystemLanguage language);
  // The language of a locale name such as "fr_FR.UTF-8" or "zh_TW", as GetDefaultLanguage maps it.
  static GameLanguage LanguageOfLocale(std::string_view locale);
  // The eleven languages in value order.
  static std::array<GameLanguage, 11> GetLanguages();

  // The language last applied; japanese (the first value) before any.
  GameLanguage CurrentLanguage() const noexcept { return m_current; }
  void SetCurrentLanguage(GameLanguage language) noexcept { m_current = language; }
  // True once a language was applied.
  bool IsLanguageSet() const noexcept { return m_isLanguageSet; }
  void SetIsLanguageSet(bool value) noexcept { m_isLanguageSet = value; }
  // The language last switched to, or none.
  std::optional<GameLanguage> Current() const noexcept {
    return m_isLanguageSet ? std::optional<GameLanguage>(m_current) : std::nullopt;
  }
  // Clears IsLanguageSet.
  void ResetStatics() noexcept { m_isLanguageSet = false; }

 private:
  bool m_isLanguageSet = false;
  GameLanguage m_current = GameLanguage::japanese;
};

}  // namespace game
