#pragma once
// Shared by the save tests: a test world whose data folder outlives it (so a second world is the
// next start of the game), with the store client started and, unless asked otherwise, ready.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Paths.h"
#include "engine/steamworks/SteamApi.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/services/save/SaveKeys.h"
#include "game/services/save/SaveManager.h"
#include "game/services/steam/SteamStatus.h"

namespace game::savetest {

// A folder removed when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "throwmerge-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// One start of the game on dir: a fresh engine and static state, the store client started.
class GameStart {
 public:
  explicit GameStart(const std::filesystem::path& dir, bool storeReady = true, std::string faults = "",
                     float frameDelta = 1.0f / 60.0f)
      : world(frameDelta) {
    engine::Paths::SetDataDirOverride(dir);
    if (!faults.empty()) engine::steamworks::testing::SetFaults(faults);
    // The store's interface language follows the process's locale, as it does outside tests.
    engine::steamworks::testing::UseProcessEnvironment();
    engine::steamworks::SteamAPI_Init();
    SteamStatus::SetIsReady(storeReady);
  }
  // Runs LoadAsync to its end; false when it failed.
  bool Load() {
    engine::Task<> load = SaveManager::Instance().LoadAsync({});
    world.StepUntil([&] { return load.IsCompleted(); }, 10);
    if (load.Status() != engine::TaskStatus::Succeeded) return false;
    return true;
  }
  SaveManager& Save() { return SaveManager::Instance(); }
  // Steps past the 1-second flush.
  void StepPastFlush() { world.StepSeconds(1.1f); }

  engine::testing::TestWorld world;
};

inline std::filesystem::path RemoteFile(const std::filesystem::path& dir, std::string_view name = SaveKeys::FileName) {
  return dir / "data" / "store" / "remote" / std::string(name);
}
inline std::filesystem::path PrefsFile(const std::filesystem::path& dir) { return dir / "config" / "prefs.json"; }

inline std::optional<std::string> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// The files of the remote folder whose names start with prefix.
inline int CountRemote(const std::filesystem::path& dir, std::string_view prefix) {
  int n = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir / "data" / "store" / "remote", ec)) {
    if (e.path().filename().string().starts_with(prefix)) ++n;
  }
  return n;
}

}  // namespace game::savetest
