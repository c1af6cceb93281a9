/*
 * Keeps the table that leads from a cue's category name to the live gain of a mixer group. Group
 * names are resolved to mixer indices when categories are added, so a later lookup compares
 * category names only and then asks the mixer for the cell at the stored index.
 */
#include "engine/audio/CueKitSettings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"

namespace engine {

CueKitSettings::CueKitSettings(Ref<AudioMixer> mixer) : m_mixer(std::move(mixer)) { SetName("CueKitSettings"); }

Ref<CueKitSettings> CueKitSettings::FromJson(std::string_view json, Ref<AudioMixer> mixer) {
  Ref<CueKitSettings> settings = MakeObject<CueKitSettings>(std::move(mixer));
  try {
    const nlohmann::json doc = nlohmann::json::parse(json);
    for (const auto& c : doc.at("categories")) {
      settings->AddCategory(c.at("name").get<std::string>(), c.at("group").get<std::string>());
    }
  } catch (const nlohmann::json::exception& e) {
    throw ArgumentException(fmt::format("CueKitSettings: {}", e.what()));
  }
  return settings;
}

void CueKitSettings::AddCategory(std::string name, std::string_view group) {
  const int index = m_mixer ? m_mixer->FindGroup(group) : -1;
  // A null mixer ends here too, because the index then stays -1.
  if (index < 0) throw ArgumentException(fmt::format("CueKitSettings: category '{}': no mixer group '{}'", name, group));
  m_categories.push_back(Category{std::move(name), index});
}

std::shared_ptr<const std::atomic<float>> CueKitSettings::CategoryGain(std::string_view category) const {
  if (!m_mixer) return nullptr;
  // Adding does not look for duplicates, so the first entry of a repeated name wins.
  for (const auto& c : m_categories) {
    if (c.name == category) return m_mixer->GainCell(c.group);
  }
  return nullptr;
}

}  // namespace engine
