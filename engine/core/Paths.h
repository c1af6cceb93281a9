#pragma once
// Where the program keeps its files, after the XDG base directory rules: settings under
// $XDG_CONFIG_HOME/throwmerge, saved progress under $XDG_DATA_HOME/throwmerge, logs under
// $XDG_STATE_HOME/throwmerge. Empty or relative XDG values are ignored, as the rules require; then
// ~/.config, ~/.local/share and ~/.local/state are used, and without an absolute $HOME the current
// directory's .throwmerge/{config,data,state}. A data-dir override (--data-dir) puts all three
// under one folder. The environment is read on every call; nothing is created until EnsureDirectory.

#include <filesystem>

namespace engine {

class Paths {
 public:
  // The settings folder: $XDG_CONFIG_HOME/throwmerge, else ~/.config/throwmerge.
  static std::filesystem::path ConfigDir();
  // The saved-progress folder: $XDG_DATA_HOME/throwmerge, else ~/.local/share/throwmerge.
  static std::filesystem::path DataDir();
  // The logs folder: $XDG_STATE_HOME/throwmerge, else ~/.local/state/throwmerge.
  static std::filesystem::path StateDir();

  // Puts the three folders under dir as config/, data/ and state/ (dir is made absolute now).
  static void SetDataDirOverride(const std::filesystem::path& dir);
  // Returns to the XDG folders.
  static void ClearDataDirOverride();
  // True while a data-dir override is set.
  static bool HasDataDirOverride();

  // Creates dir and its parents if missing; throws IOException (a std::runtime_error) naming dir on failure.
  static void EnsureDirectory(const std::filesystem::path& dir);
};

}  // namespace engine
