/*
 * Builds a UTC time stamp and uses it to rename a file to an unused name beside the original.
 */
#include "engine/core/FileAside.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace engine {

std::string UtcFileStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

std::filesystem::path MoveFileAside(const std::filesystem::path& file, std::string_view tag, std::error_code& ec) {
  const std::string stamp = UtcFileStamp();
  std::filesystem::path aside = file;
  aside += fmt::format(".{}-{}", tag, stamp);
  // The stamp has one-second resolution, so a second "save.json" with tag "bad" in the same second
  // gets "-2" after the stamp, a third "-3".
  for (int n = 2; std::filesystem::exists(aside); ++n) {
    aside = file;
    aside += fmt::format(".{}-{}-{}", tag, stamp, n);
  }
  std::filesystem::rename(file, aside, ec);
  return aside;
}

}  // namespace engine
