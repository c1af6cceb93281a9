/*
 * Parses cue sheet JSON into nested sheet, cue and track values and wraps them in an asset once
 * every clip is found. Each value is built locally and moved into its parent when complete, so a
 * failure anywhere throws before an asset exists. Name lookups are linear and give the first
 * match.
 */
#include "engine/audio/CueSheetAsset.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"

namespace engine {

int Cue::IndexOfTrack(std::string_view trackName) const {
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i].name == trackName) return static_cast<int>(i);
  }
  return -1;
}

int CueSheet::IndexOfCue(std::string_view cueName) const {
  for (size_t i = 0; i < cues.size(); ++i) {
    if (cues[i].name == cueName) return static_cast<int>(i);
  }
  return -1;
}

CueSheetAsset::CueSheetAsset(CueSheet sheet) : m_sheet(std::move(sheet)) { SetName(m_sheet.name); }

Ref<CueSheetAsset> CueSheetAsset::FromJson(std::string_view json, const ClipResolver& clips) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    throw ArgumentException(fmt::format("CueSheet: malformed JSON: {}", e.what()));
  }
  CueSheet sheet;
  // Prefix for error messages, made more precise as names are read: a cue "Decide" of sheet "se"
  // without tracks reports "CueSheet 'se' cue 'Decide': ...".
  std::string where = "CueSheet";
  try {
    sheet.name = doc.at("name").get<std::string>();
    where = fmt::format("CueSheet '{}'", sheet.name);
    // The default covers an absent key only; a key holding the wrong type throws and ends in the
    // catch below.
    sheet.volume = doc.value("volume", 1.0f);
    sheet.pitch = doc.value("pitch", 1.0f);
    for (const auto& c : doc.at("cues")) {
      Cue cue;
      cue.name = c.at("name").get<std::string>();
      where = fmt::format("CueSheet '{}' cue '{}'", sheet.name, cue.name);
      cue.category = c.value("category", std::string());
      cue.volume = c.value("volume", 1.0f);
      cue.pitch = c.value("pitch", 1.0f);
      const std::string playType = c.value("playType", std::string("sequential"));
      if (playType == "sequential") {
        cue.playType = CuePlayType::Sequential;
      } else if (playType == "random") {
        cue.playType = CuePlayType::Random;
      } else {
        // The catch below takes JSON exceptions only, so this one leaves as it is and is not
        // prefixed twice.
        throw ArgumentException(fmt::format("{}: unknown playType '{}'", where, playType));
      }
      for (const auto& t : c.at("tracks")) {
        CueTrack track;
        track.name = t.at("name").get<std::string>();
        track.clipKey = t.at("clip").get<std::string>();
        track.volume = t.value("volume", 1.0f);
        track.pitch = t.value("pitch", 1.0f);
        track.loop = t.value("loop", false);
        track.fadeOutTime = t.value("fadeOut", 0.0f);
        // An empty resolver counts as one that finds nothing, so only a sheet without tracks loads
        // with it.
        track.clip = clips ? clips(track.clipKey) : nullptr;
        if (!track.clip) {
          throw ArgumentException(
              fmt::format("{} track '{}': clip '{}' not found", where, track.name, track.clipKey));
        }
        cue.tracks.push_back(std::move(track));
      }
      sheet.cues.push_back(std::move(cue));
    }
  } catch (const nlohmann::json::exception& e) {
    throw ArgumentException(fmt::format("{}: {}", where, e.what()));
  }
  return MakeObject<CueSheetAsset>(std::move(sheet));
}

}  // namespace engine
