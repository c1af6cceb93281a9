/*
 * Turns a language choice, given as a name, a stored number or the platform's own language, into
 * the selected localization locale. Accepted names, stored numbers and the default all end in
 * ApplyLanguageAsync, which records the language before it awaits the localization's
 * initialisation. The mapping functions are static and touch no state, so they can be called
 * without the singleton.
 */
#include "game/services/language/LanguageManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/steamworks/SteamUtils.h"
#include "game/services/steam/SteamStatus.h"

namespace game {
namespace {

// Indexed by the GameLanguage value, so a reordered enumeration needs the same reordering here;
// tchinese, value 2, gives "zh-Hant".
constexpr std::array<std::string_view, 11> LocaleCodes = {"ja", "en", "zh-Hant", "zh-Hans", "ko", "pt",
                                                          "ru", "de", "fr",      "es",      "it"};

}  // namespace

std::string_view LanguageManager::ToLocaleCode(GameLanguage language) {
  const auto value = static_cast<int32_t>(language);
  // A cast can put any number into the enumeration, so the value is checked before it becomes an
  // index.
  if (value < 0 || value >= static_cast<int32_t>(LocaleCodes.size())) return OutOfRangeLocaleCode;
  return LocaleCodes[static_cast<size_t>(value)];
}

engine::Task<> LanguageManager::ChangeLanguageAsync(std::string name) {
  const std::optional<GameLanguage> language = ParseGameLanguage(name);
  if (!language) {
    engine::Log::Error(fmt::format("LanguageManager: unknown language '{}'", name));
    co_return;
  }
  co_await ApplyLanguageAsync(*language);
}

engine::Task<> LanguageManager::ApplyLanguageAsync(GameLanguage language) {
  if (!m_isLanguageSet) m_isLanguageSet = true;
  // Set before the await, so code that runs while the initialisation is pending already reads the
  // new language.
  m_current = language;
  engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::LocaleFromCode(ToLocaleCode(language)));
  co_await engine::LocalizationSettings::InitializationOperation();
  engine::Log::Info(fmt::format("LanguageManager: language {} applied", GameLanguageName(static_cast<int32_t>(language))));
}

engine::Task<> LanguageManager::ApplyDefaultLanguageAsync() { co_await ApplyLanguageAsync(GetDefaultLanguage()); }

engine::Task<> LanguageManager::ApplySavedLanguageAsync(int32_t stored) {
  // Without this test a stored 11 would reach ChangeLanguageAsync as the text "11", which logs an
  // error and applies no language.
  if (stored < 0 || stored > 10) {
    engine::Log::Warning(fmt::format("LanguageManager: the saved language {} is none of the eleven; the default language is used", stored));
    co_await ApplyDefaultLanguageAsync();
    co_return;
  }
  // The number makes a round trip through its name: 3 becomes "schinese" and is parsed back to
  // value 3.
  co_await ChangeLanguageAsync(GameLanguageName(stored));
}

GameLanguage LanguageManager::GetDefaultLanguage() {
  if (!SteamStatus::IsReady()) return LanguageOfSystem(engine::GetSystemLanguage());
  const char* storeLanguage = engine::steamworks::SteamAPI_ISteamUtils_GetSteamUILanguage();
  // The null test must come first, because the second test reads the first character and the
  // string_view built below needs a valid pointer.
  if (!storeLanguage || !*storeLanguage) return GameLanguage::english;
  return LanguageOfStoreName(storeLanguage);
}

GameLanguage LanguageManager::LanguageOfStoreName(std::string_view storeLanguage) {
  return ParseGameLanguage(storeLanguage).value_or(GameLanguage::english);
}

GameLanguage LanguageManager::LanguageOfSystem(engine::SystemLanguage language) {
  using engine::SystemLanguage;
  switch (language) {
    case SystemLanguage::Japanese: return GameLanguage::japanese;
    case SystemLanguage::English: return GameLanguage::english;
    case SystemLanguage::ChineseTraditional: return GameLanguage::tchinese;
    case SystemLanguage::ChineseSimplified: return GameLanguage::schinese;
    case SystemLanguage::Korean: return GameLanguage::koreana;
    case SystemLanguage::Portuguese: return GameLanguage::portuguese;
    case SystemLanguage::Russian: return GameLanguage::russian;
    case SystemLanguage::German: return GameLanguage::german;
    case SystemLanguage::French: return GameLanguage::french;
    case SystemLanguage::Spanish: return GameLanguage::spanish;
    case SystemLanguage::Italian: return GameLanguage::italian;
    default: return GameLanguage::english;
  }
}

GameLanguage LanguageManager::LanguageOfLocale(std::string_view locale) {
  return LanguageOfSystem(engine::SystemLanguageOfLocaleName(locale));
}

std::array<GameLanguage, 11> LanguageManager::GetLanguages() {
  std::array<GameLanguage, 11> all{};
  // Relies on the enumerators running from 0 to 10 without gaps.
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<GameLanguage>(i);
  return all;
}

}  // namespace game
