#pragma once
// AudioContent: audio assets read from the content folders by key (a path under a content root
// without extension): clips from "<key>.wav", cue sheets, mixers and kit settings from
// "<key>.json". Roots are searched in order: the build's generated content, then content/.
// Clips are decoded once and shared. Keys are relative paths inside a root: absolute keys and
// keys with ".." are refused, so a key can never name a file outside the content folders.
// (Stands in for the asset database until it serves these types.)

#include <exception>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/CueKitSettings.h"
#include "engine/audio/CueSheetAsset.h"

namespace engine {

class AudioContent {
 public:
  using CueSheetCallback = std::function<void(Ref<CueSheetAsset> sheet, std::exception_ptr error)>;

  // Replaces the searched roots (the build's generated content dir and content/ by default).
  static void SetRoots(std::vector<std::filesystem::path> roots);
  static const std::vector<std::filesystem::path>& Roots();
  // The file for key + extension in the first root that has it; throws ArgumentException for an
  // unsafe key and IOException when no root has the file.
  static std::filesystem::path Resolve(std::string_view key, std::string_view extension);

  // The clip at key, decoded on first use (errors as Resolve and AudioClip::LoadWav).
  static Ref<AudioClip> LoadClip(std::string_view key);
  // The cue sheet at key with its clips (errors as Resolve and CueSheetAsset::FromJson).
  static Ref<CueSheetAsset> LoadCueSheet(std::string_view key);
  static Ref<AudioMixer> LoadMixer(std::string_view key);
  static Ref<CueKitSettings> LoadKitSettings(std::string_view key, Ref<AudioMixer> mixer);
  // Loads a cue sheet on a later frame (never the calling one) and calls back with the sheet or
  // the error. Needs a running engine; outside one the callback gets an InvalidOperationException now.
  static void LoadCueSheetAsync(std::string_view key, CueSheetCallback callback);

  // Drops the decoded clips (also done whenever play starts).
  static void ClearCache();
};

}  // namespace engine
