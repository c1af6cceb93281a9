// The audio module's registered types: the audio source component, and the loaders through which
// the asset database serves clips ("<key>.wav"), cue sheets, mixers and kit settings ("<key>.json").

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/CueKitSettings.h"
#include "engine/audio/CueSheetAsset.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentException(file.string(), "", "the file cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a loader; any fault becomes a ContentException naming the file.
template <class F>
Ref<Object> Loading(const std::filesystem::path& file, F&& load) {
  try {
    return load();
  } catch (const ContentException&) {
    throw;
  } catch (const std::exception& e) {
    throw ContentException(file.string(), "", e.what());
  }
}

Ref<Object> LoadClip(const std::filesystem::path& file, std::string_view key) {
  return Loading(file, [&] {
    Ref<AudioClip> clip = AudioClip::LoadWav(file);
    clip->SetName(std::string(key));
    return Ref<Object>(clip);
  });
}

// A sheet's clips are assets of their own, shared by every sheet that names them.
Ref<Object> LoadCueSheet(const std::filesystem::path& file, std::string_view) {
  return Loading(file, [&] {
    return Ref<Object>(CueSheetAsset::FromJson(ReadText(file), [](std::string_view clipKey) {
      return AssetDatabase::Load<AudioClip>(clipKey);
    }));
  });
}

Ref<Object> LoadMixer(const std::filesystem::path& file, std::string_view) {
  return Loading(file, [&] { return Ref<Object>(AudioMixer::FromJson(ReadText(file))); });
}

// Kit settings name their mixer by key: {"mixer": "audio/GameMixer", "categories": [...]}.
Ref<Object> LoadKitSettings(const std::filesystem::path& file, std::string_view) {
  return Loading(file, [&] {
    const std::string text = ReadText(file);
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("mixer") || !doc["mixer"].is_string()) {
      throw ContentException(file.string(), "/mixer", "kit settings name their mixer by key (a string)");
    }
    Ref<AudioMixer> mixer = AssetDatabase::Load<AudioMixer>(doc["mixer"].get<std::string>());
    return Ref<Object>(CueKitSettings::FromJson(text, std::move(mixer)));
  });
}

}  // namespace

void RegisterTypes_engine_audio() {
  AssetDatabase::RegisterLoader<AudioClip>(LoadClip);
  AssetDatabase::RegisterLoader<CueSheetAsset>(LoadCueSheet);
  AssetDatabase::RegisterLoader<AudioMixer>(LoadMixer);
  AssetDatabase::RegisterLoader<CueKitSettings>(LoadKitSettings);
  ENGINE_COMPONENT(AudioSource);
}

}  // namespace engine
