/*
 * Works out the folders for settings, progress and logs, and creates directories on request. The
 * three getters differ only in the names they pass to Resolve, which tries the override, the XDG
 * variable, HOME and then the current directory. The override is shared state, and each access to
 * it takes its mutex.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {

constexpr std::string_view AppFolder = "throwmerge";

struct OverrideState {
  std::mutex mutex;
  std::optional<std::filesystem::path> dir;
};

OverrideState& Override() {
  static OverrideState state;
  return state;
}

// An environment variable holding an absolute path; empty and relative values count as unset.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// subfolder: the override's and the fallback's folder name (config, data, state);
// homeRelative: the XDG default below $HOME.
std::filesystem::path Resolve(const char* xdgVariable, const char* homeRelative, const char* subfolder) {
  {
    auto& o = Override();
    std::lock_guard lock(o.mutex);
    // The override gets no application folder: with /tmp/t the settings go to /tmp/t/config.
    if (o.dir) return *o.dir / subfolder;
  }
  if (auto base = AbsoluteEnv(xdgVariable)) return *base / AppFolder;
  // With XDG_CONFIG_HOME set to the relative "cfg" and HOME to /home/me, this gives
  // /home/me/.config/throwmerge.
  if (auto home = AbsoluteEnv("HOME")) return *home / homeRelative / AppFolder;
  return std::filesystem::current_path() / ".throwmerge" / subfolder;
}

}  // namespace

std::filesystem::path Paths::ConfigDir() { return Resolve("XDG_CONFIG_HOME", ".config", "config"); }

std::filesystem::path Paths::DataDir() { return Resolve("XDG_DATA_HOME", ".local/share", "data"); }

std::filesystem::path Paths::StateDir() { return Resolve("XDG_STATE_HOME", ".local/state", "state"); }

void Paths::SetDataDirOverride(const std::filesystem::path& dir) {
  // Resolved once here, so a later change of the working directory does not move the folders.
  auto absolute = std::filesystem::absolute(dir).lexically_normal();
  auto& o = Override();
  std::lock_guard lock(o.mutex);
  o.dir = std::move(absolute);
}

void Paths::ClearDataDirOverride() {
  auto& o = Override();
  std::lock_guard lock(o.mutex);
  o.dir.reset();
}

bool Paths::HasDataDirOverride() {
  auto& o = Override();
  std::lock_guard lock(o.mutex);
  return o.dir.has_value();
}

void Paths::EnsureDirectory(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // Creation can report no error although a plain file already has this name, so the result is
  // checked too. The last test keeps an error from is_directory itself instead of overwriting it.
  if (!error && !std::filesystem::is_directory(dir, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) throw IOException(fmt::format("Cannot create directory '{}': {}", dir.string(), error.message()));
}

}  // namespace engine
