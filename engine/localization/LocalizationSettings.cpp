/*
 * Looks up translated texts by table, key and locale, and tracks the selected locale and its
 * listeners. One shared State is filled on demand: the locale list on first use, and a string
 * table when it is first asked for; both then stay cached until ResetState. GetLocalizedString
 * tries the active locale, then the fallback locale, then gives the key itself. Content that
 * cannot be read is logged and cached as an empty result rather than thrown to the caller.
 */
#include "engine/localization/LocalizationSettings.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/task/Waits.h"

namespace engine {
namespace {

struct Table {
  // The same keys as in entries, in the order the JSON was iterated; Keys returns this list.
  std::vector<std::string> order;
  std::map<std::string, std::string, std::less<>> entries;
};

struct State {
  std::optional<std::vector<Locale>> locales;
  std::optional<Locale> selected;
  std::vector<std::pair<int, LocalizationSettings::LocaleListener>> listeners;
  bool initialized = false;
  std::map<std::pair<std::string, std::string>, Table, std::less<>> tables;  // (table, code)
  std::set<std::string, std::less<>> warned;
};

void ResetState();

State& S() {
  static State state = [] {
    // Runs once, on the first use of the state, so the reset is registered a single time.
    RegisterStaticReset(&ResetState);
    return State{};
  }();
  return state;
}

// Listener ids keep counting across resets, so a stale id never removes a newer listener.
int g_nextListener = 1;

void ResetState() { S() = State{}; }

nlohmann::json ReadJson(std::string_view key) {
  AssetDatabase::CheckKey(key);
  return nlohmann::json::parse(AssetDatabase::ReadContentFile(AssetDatabase::ResolveKey(key)));
}

// The returned reference stays valid while other tables are added, since std::map does not move
// its nodes, but not past ResetState.
const Table& GetTable(std::string_view table, std::string_view code) {
  State& s = S();
  auto id = std::make_pair(std::string(table), std::string(code));
  if (auto it = s.tables.find(id); it != s.tables.end()) return it->second;
  Table t;
  const std::string key = fmt::format("localization/{}/{}", table, code);
  try {
    if (AssetDatabase::Exists(key)) {
      const nlohmann::json json = ReadJson(key);
      if (!json.is_object()) throw ContentException(key, "", "a string table is a JSON object");
      for (const auto& [entryKey, value] : json.items()) {
        if (!value.is_string()) throw ContentException(key, entryKey, "an entry is a text");
        t.order.push_back(entryKey);
        t.entries[entryKey] = value.get<std::string>();
      }
    } else if (code == LocalizationSettings::FallbackLocaleCode) {
      // A missing table is reported for the fallback locale alone; for other locales
      // GetLocalizedString goes on to the fallback.
      Log::Warning(fmt::format("Localization: no string table \"{}\" in \"{}\"", table, code));
    }
  } catch (const std::exception& e) {
    // Drops entries read before the error, so a table is never left half filled.
    t = Table{};
    Log::Error(fmt::format("Localization: string table \"{}\" in \"{}\" cannot be read: {}", table, code, e.what()));
  }
  // Absent and broken tables are stored as well, so they are not read or logged again until a
  // reset.
  return s.tables.emplace(std::move(id), std::move(t)).first->second;
}

void WarnOnce(std::string text) {
  if (S().warned.insert(text).second) Log::Warning(text);
}

}  // namespace

const std::vector<Locale>& LocalizationSettings::AvailableLocales() {
  State& s = S();
  if (s.locales) return *s.locales;
  // Set before the read, so a failure leaves an empty list that counts as loaded and is not tried
  // again until a reset.
  s.locales.emplace();
  try {
    const nlohmann::json json = ReadJson("localization/locales");
    for (const auto& entry : json.at("locales")) {
      s.locales->push_back(Locale{entry.at("code").get<std::string>(), entry.at("name").get<std::string>()});
    }
  } catch (const std::exception& e) {
    s.locales->clear();
    Log::Error(fmt::format("Localization: the locale list cannot be read: {}", e.what()));
  }
  return *s.locales;
}

std::optional<Locale> LocalizationSettings::GetLocale(std::string_view code) {
  for (const Locale& locale : AvailableLocales()) {
    if (locale.Code == code) return locale;
  }
  return std::nullopt;
}

Locale LocalizationSettings::LocaleFromCode(std::string_view code) {
  if (auto locale = GetLocale(code)) return *locale;
  // An unlisted code still gives a locale: "xx" becomes code "xx" with the name "xx".
  return Locale{std::string(code), std::string(code)};
}

std::optional<Locale> LocalizationSettings::SelectedLocale() { return S().selected; }

Locale LocalizationSettings::ActiveLocale() {
  if (S().selected) return *S().selected;
  return LocaleFromCode(FallbackLocaleCode);
}

void LocalizationSettings::SetSelectedLocale(const Locale& locale) {
  State& s = S();
  // Only the code counts: a locale with the same code but another name is stored without telling
  // the listeners. A first selection counts as a change even if it matches the fallback locale.
  const bool changed = !s.selected || s.selected->Code != locale.Code;
  s.selected = locale;
  if (!changed) return;
  auto listeners = s.listeners;  // a listener may add or remove listeners
  for (const auto& [id, listener] : listeners) {
    // Checks the live list, so a listener removed by an earlier one in this round is not called.
    // One added meanwhile is not in the copy and waits for the next change.
    const bool alive = std::any_of(S().listeners.begin(), S().listeners.end(), [&](const auto& l) { return l.first == id; });
    if (!alive) continue;
    try {
      listener(locale);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

int LocalizationSettings::AddSelectedLocaleChanged(LocaleListener listener) {
  State& s = S();
  s.listeners.emplace_back(g_nextListener, std::move(listener));
  return g_nextListener++;
}

void LocalizationSettings::RemoveSelectedLocaleChanged(int id) {
  std::erase_if(S().listeners, [id](const auto& l) { return l.first == id; });
}

Task<> LocalizationSettings::InitializationOperation() {
  if (S().initialized) co_return;
  co_await NextFrame();
  AvailableLocales();
  // Set even when the locale list could not be read, so initialization completes with an empty
  // list.
  S().initialized = true;
}

bool LocalizationSettings::IsInitialized() { return S().initialized; }

std::optional<std::string> LocalizationSettings::FindEntry(std::string_view table, std::string_view key,
                                                           std::string_view localeCode) {
  const Table& t = GetTable(table, localeCode);
  if (auto it = t.entries.find(key); it != t.entries.end()) return it->second;
  return std::nullopt;
}

std::vector<std::string> LocalizationSettings::Keys(std::string_view table, std::string_view localeCode) {
  return GetTable(table, localeCode).order;
}

std::string LocalizationSettings::GetLocalizedString(std::string_view table, std::string_view key,
                                                     std::span<const FormatArgument> arguments,
                                                     const std::optional<Locale>& locale) {
  const Locale active = locale ? *locale : ActiveLocale();
  std::optional<std::string> entry = FindEntry(table, key, active.Code);
  if (!entry && active.Code != FallbackLocaleCode) {
    entry = FindEntry(table, key, FallbackLocaleCode);
    if (entry) {
      WarnOnce(fmt::format("Localization: \"{}\" has no entry \"{}\" in table \"{}\"; the english entry is shown",
                           active.Code, key, table));
    }
  }
  if (!entry) {
    WarnOnce(fmt::format("Localization: no entry \"{}\" in table \"{}\" ({}); the key is shown", key, table, active.Code));
    return std::string(key);
  }
  // Without arguments the text skips the formatter, so braces in it come out as written.
  if (arguments.empty()) return *entry;
  try {
    return StringFormatter::Format(*entry, arguments);
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Localization: entry \"{}\" of table \"{}\" ({}): {}", key, table, active.Code, e.what()));
    return *entry;
  }
}

}  // namespace engine
