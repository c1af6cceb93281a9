#pragma once
// LocalizationSettings: the game's locales and string tables.
//
// Locales. content/localization/locales.json lists the available locales in order:
//   { "locales": [ { "code": "en", "name": "English (en)" }, ... ] }
// The selected locale is none at start (lookups then use the fallback locale "en") and is set by
// SetSelectedLocale; every change runs the SelectedLocaleChanged listeners at once, in the order
// added. A locale that is not available may be selected: its lookups fall back to "en".
//
// String tables. content/localization/<table>/<code>.json holds one table in one locale as a JSON
// object of key → text. A table is read on its first lookup and kept until play stops. A missing or
// malformed file is logged once and reads as an empty table.
//
// Lookup. GetLocalizedString(table, key, arguments, locale) takes the entry of the locale (the
// selected one by default), else the entry of "en" (logged as a warning naming the locale, table
// and key, once per entry and locale), else the key itself with a warning: a text is never empty
// because an entry is missing. With arguments the entry is formatted by StringFormatter; a bad
// format is logged as an error and the unformatted entry is returned. Lookups never throw.
//
// Initialisation. InitializationOperation() completes on a later frame the first time it is asked
// for, and at once after that; the state (selection, listeners, tables) resets when play starts.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/Locale.h"
#include "engine/localization/StringFormatter.h"
#include "engine/task/Task.h"

namespace engine {

class LocalizationSettings {
 public:
  // The code every lookup falls back to.
  static constexpr std::string_view FallbackLocaleCode = "en";

  static const std::vector<Locale>& AvailableLocales();
  // The available locale with that code, or none.
  static std::optional<Locale> GetLocale(std::string_view code);
  // A locale for a code: the available one, or a locale of that code named after it.
  static Locale LocaleFromCode(std::string_view code);

  // The selected locale, or none before the first selection.
  static std::optional<Locale> SelectedLocale();
  // The locale lookups use: the selected one, else the fallback.
  static Locale ActiveLocale();
  // Selects locale; when its code differs from the selected one, runs the change listeners.
  static void SetSelectedLocale(const Locale& locale);
  using LocaleListener = std::function<void(const Locale&)>;
  // Adds a listener of selection changes; returns its id.
  static int AddSelectedLocaleChanged(LocaleListener listener);
  static void RemoveSelectedLocaleChanged(int id);

  static Task<> InitializationOperation();
  static bool IsInitialized();

  static std::string GetLocalizedString(std::string_view table, std::string_view key,
                                        std::span<const FormatArgument> arguments = {},
                                        const std::optional<Locale>& locale = std::nullopt);
  // The raw entry of key in one locale's table (no fallback), or none.
  static std::optional<std::string> FindEntry(std::string_view table, std::string_view key, std::string_view localeCode);
  // Every key of one locale's table, in file order.
  static std::vector<std::string> Keys(std::string_view table, std::string_view localeCode);
};

}  // namespace engine
