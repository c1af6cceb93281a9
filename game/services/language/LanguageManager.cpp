#include "game/services/language/LanguageManager.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {

engine::Task<> LanguageManager::ChangeLanguageAsync(std::string name) {
  const std::optional<GameLanguage> language = ParseGameLanguage(name);
  if (!language) {
    engine::Log::Error(fmt::format("LanguageManager: unknown language '{}'", name));
    co_return;
  }
  co_await ApplyLanguageAsync(*language);
}

engine::Task<> LanguageManager::ApplyLanguageAsync(GameLanguage language) {
  m_current = language;
  co_return;
}

engine::Task<> LanguageManager::ApplyDefaultLanguageAsync() { co_await ApplyLanguageAsync(GetDefaultLanguage()); }

GameLanguage LanguageManager::LanguageOfLocale(std::string_view locale) {
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  const std::string_view code = base.substr(0, base.find('_'));
  const std::string_view region = base.find('_') == std::string_view::npos ? "" : base.substr(base.find('_') + 1);
  if (code == "ja") return GameLanguage::japanese;
  if (code == "zh") {
    if (region == "TW" || region == "HK" || region == "MO") return GameLanguage::tchinese;
    if (region == "CN" || region == "SG") return GameLanguage::schinese;
    return GameLanguage::english;
  }
  if (code == "ko") return GameLanguage::koreana;
  if (code == "pt") return GameLanguage::portuguese;
  if (code == "ru") return GameLanguage::russian;
  if (code == "de") return GameLanguage::german;
  if (code == "fr") return GameLanguage::french;
  if (code == "es") return GameLanguage::spanish;
  if (code == "it") return GameLanguage::italian;
  return GameLanguage::english;
}

GameLanguage LanguageManager::GetDefaultLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageOfLocale(value);
  }
  return GameLanguage::english;
}

}  // namespace game
