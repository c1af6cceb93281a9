#pragma once
// Locale: one language the localization settings offer, named by its identifier code ("en",
// "zh-Hant") and a display name ("English (en)"). Two locales are equal when their codes are.

#include <string>

namespace engine {

struct Locale {
  std::string Code;
  std::string Name;

  bool operator==(const Locale& other) const noexcept { return Code == other.Code; }
};

}  // namespace engine
