#pragma once
// SteamCloudSaveHandler: the save back end of the progress. It keeps its texts in SteamCloudPrefs
// instead of the player preferences and writes them to the remote-storage file; the dirty flag,
// the debounced flush, FlushPending and Dispose are the player-preferences back end's.
//
// Initialize reads the file only when the store is ready (SteamStatus::IsReady); when it is not
// and a file exists, that file is protected: writes are refused for the run (SteamCloudPrefs).

#include "game/services/save/PlayerPrefsSaveHandler.h"

namespace game {

class SteamCloudSaveHandler final : public PlayerPrefsSaveHandler {
 public:
  SteamCloudSaveHandler() = default;
  // Flushes what is pending through this class's write, then disposes.
  ~SteamCloudSaveHandler() override;

  void Initialize() override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  // Copies the damaged file aside (SteamCloudPrefs::KeepDamaged).
  bool KeepUnreadable(std::string_view key, std::string_view problem) override;

 protected:
  void SaveText(std::string_view key, const std::string& text) override;
  std::string LoadText(std::string_view key) override;
  // SteamCloudPrefs::Save; the player preferences are not touched.
  bool WriteAll() override;
};

}  // namespace game
