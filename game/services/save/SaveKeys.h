#pragma once
// The names under which the saved data is kept: the settings key in the player preferences, the
// progress key in the cloud store, and the name of the cloud store's remote-storage file.

#include <string_view>

namespace game::SaveKeys {

// The player-preferences key of the settings JSON.
inline constexpr std::string_view SettingsKey = "throwmerge.settings";
// The cloud store's key of the progress JSON.
inline constexpr std::string_view SaveDataKey = "throwmerge.progress";
// The remote-storage file that holds the cloud store.
inline constexpr std::string_view FileName = "throwmerge_progress.sav";

}  // namespace game::SaveKeys
