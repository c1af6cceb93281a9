/*
 * Keeps the group tree as a flat list in which a parent stands before its children, because
 * AddGroup accepts only a parent that already exists. Volume changes end in UpdateGains, which
 * turns decibels into linear gains and stores them in shared atomic cells that voices read.
 * FromJson builds through AddGroup and ExposeVolume, so a file meets the same name checks as code.
 */
#include "engine/audio/AudioMixer.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"

namespace engine {

AudioMixer::AudioMixer() { SetName("AudioMixer"); }

Ref<AudioMixer> AudioMixer::FromJson(std::string_view json) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    throw ArgumentException(fmt::format("AudioMixer: malformed JSON: {}", e.what()));
  }
  Ref<AudioMixer> mixer = MakeObject<AudioMixer>();
  try {
    if (doc.contains("name")) mixer->SetName(doc.at("name").get<std::string>());
    for (const auto& g : doc.at("groups")) {
      // Groups must be listed parents first: a child ahead of its parent fails here as having an
      // unknown parent.
      const int index = mixer->AddGroup(g.at("name").get<std::string>(), g.value("parent", std::string()));
      mixer->m_groups[index].volumeDb = g.value("volume", 0.0f);
    }
    if (doc.contains("exposed")) {
      for (const auto& p : doc.at("exposed")) {
        mixer->ExposeVolume(p.at("name").get<std::string>(), p.at("group").get<std::string>());
      }
    }
  } catch (const nlohmann::json::exception& e) {
    throw ArgumentException(fmt::format("AudioMixer '{}': {}", mixer->Name(), e.what()));
  }
  // AddGroup computed the gains before the volume from the file was set, so they are computed once
  // more.
  mixer->UpdateGains();
  return mixer;
}

int AudioMixer::AddGroup(std::string name, std::string_view parent) {
  if (FindGroup(name) >= 0) throw ArgumentException(fmt::format("AudioMixer: duplicate group '{}'", name));
  int parentIndex = -1;
  if (!parent.empty()) {
    parentIndex = FindGroup(parent);
    if (parentIndex < 0) throw ArgumentException(fmt::format("AudioMixer: unknown parent group '{}'", parent));
  }
  // The cell is allocated on its own, so it keeps its address when the list grows and lives on
  // while a voice still holds it.
  m_groups.push_back(Group{std::move(name), parentIndex, 0.0f, std::make_shared<std::atomic<float>>(1.0f)});
  UpdateGains();
  return static_cast<int>(m_groups.size()) - 1;
}

void AudioMixer::ExposeVolume(std::string parameter, std::string_view group) {
  const int index = FindGroup(group);
  if (index < 0) throw ArgumentException(fmt::format("AudioMixer: unknown group '{}'", group));
  for (const auto& p : m_parameters) {
    if (p.name == parameter) throw ArgumentException(fmt::format("AudioMixer: duplicate parameter '{}'", parameter));
  }
  m_parameters.push_back(Parameter{std::move(parameter), index});
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  for (const auto& p : m_parameters) {
    if (p.name != parameter) continue;
    // Stored unclamped, so GetFloat returns exactly this value even below the silence floor.
    // Parameters exposing the same group share this one volume.
    m_groups[p.group].volumeDb = value;
    UpdateGains();
    return true;
  }
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  for (const auto& p : m_parameters) {
    if (p.name != parameter) continue;
    value = m_groups[p.group].volumeDb;
    return true;
  }
  return false;
}

int AudioMixer::FindGroup(std::string_view name) const {
  for (size_t i = 0; i < m_groups.size(); ++i) {
    if (m_groups[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void AudioMixer::UpdateGains() {
  // Parents always precede their children, so one pass in order is enough.
  std::vector<float> gains(m_groups.size());
  for (size_t i = 0; i < m_groups.size(); ++i) {
    const Group& g = m_groups[i];
    // A group at -6 dB has a gain of about 0.501, and a child at -6 dB below it ends at about
    // 0.251. At -80 dB the formula would give 0.0001, so the floor is cut to an exact zero.
    const float own = g.volumeDb <= SilentDb ? 0.0f : std::pow(10.0f, g.volumeDb / 20.0f);
    gains[i] = own * (g.parent >= 0 ? gains[g.parent] : 1.0f);
    // Relaxed order is enough because each cell is a lone value that publishes no other data.
    g.gain->store(gains[i], std::memory_order_relaxed);
  }
}

}  // namespace engine
