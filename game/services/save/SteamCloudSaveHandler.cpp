/*
 * Moves the base back end's storage hooks onto SteamCloudPrefs: texts are saved to and loaded from
 * its in-memory store, and only WriteAll sends that store to the remote file. SteamStatus must be
 * settled before Initialize, which chooses between reading the file and guarding it.
 */
#include "game/services/save/SteamCloudSaveHandler.h"

#include <fmt/format.h>

#include "engine/steamworks/SteamRemoteStorage.h"
#include "game/services/save/SteamCloudPrefs.h"
#include "game/services/steam/SteamStatus.h"

namespace game {

// Called here because, once the base destructor runs, virtual calls no longer reach this class's
// WriteAll.
SteamCloudSaveHandler::~SteamCloudSaveHandler() { Dispose(); }

void SteamCloudSaveHandler::Initialize() {
  PlayerPrefsSaveHandler::Initialize();
  if (SteamStatus::IsReady()) {
    SteamCloudPrefs::Load();
    return;
  }
  const std::string name(SteamCloudPrefs::FileName);
  const int32_t size = engine::steamworks::SteamAPI_ISteamRemoteStorage_GetFileSize(name.c_str());
  // With no bytes in the file there is nothing to protect, so writes stay allowed.
  if (size > 0) SteamCloudPrefs::BlockWrites(fmt::format("it holds {} bytes but the store is not ready", size));
}

bool SteamCloudSaveHandler::HasKey(std::string_view key) { return SteamCloudPrefs::HasKey(key); }

void SteamCloudSaveHandler::SaveText(std::string_view key, const std::string& text) {
  SteamCloudPrefs::SetString(key, text);
  MarkDirty();
}

std::string SteamCloudSaveHandler::LoadText(std::string_view key) { return SteamCloudPrefs::GetString(key); }

void SteamCloudSaveHandler::DeleteKey(std::string_view key) { SteamCloudPrefs::DeleteKey(key); }

bool SteamCloudSaveHandler::KeepUnreadable(std::string_view key, std::string_view problem) {
  const bool kept = SteamCloudPrefs::KeepDamaged(fmt::format("the text under '{}': {}", key, problem));
  // Runs whether or not the copy succeeded, so HasKey stops reporting the unreadable text.
  SteamCloudPrefs::DeleteKey(key);
  return kept;
}

bool SteamCloudSaveHandler::WriteAll() { return SteamCloudPrefs::Save(); }

}  // namespace game
