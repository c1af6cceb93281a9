#pragma once
// AudioMixer: a tree of groups, each with a volume in dB, and named exposed parameters that drive
// group volumes (SetFloat / GetFloat). Voices routed to a group
// are scaled by the product of the group's and its ancestors' gains. A volume at or below
// SilentDb is silence.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioMixer final : public Object {
 public:
  ENGINE_TYPE_NAME(AudioMixer)

  // The floor of a group volume: -80 dB and below is silence.
  static constexpr float SilentDb = -80.0f;

  AudioMixer();

  // Builds a mixer from JSON: {"name": ..., "groups": [{"name", "parent"?, "volume"? (dB)}],
  // "exposed": [{"name", "group"}]}. The first group is the root. Throws ArgumentException with
  // the reason on malformed text, unknown parents or groups, or duplicate names.
  static Ref<AudioMixer> FromJson(std::string_view json);

  // Adds a group under parent (empty: a root); returns its index. Duplicate names throw ArgumentException.
  int AddGroup(std::string name, std::string_view parent = {});
  // Exposes the volume (dB) of a group under a parameter name. Unknown groups or taken names throw.
  void ExposeVolume(std::string parameter, std::string_view group);

  // Sets an exposed parameter; returns false (nothing changed) when no parameter has that name.
  bool SetFloat(std::string_view parameter, float value);
  // Reads an exposed parameter; returns false when no parameter has that name.
  bool GetFloat(std::string_view parameter, float& value) const;

  // Index of a group by name, or -1.
  int FindGroup(std::string_view name) const;
  int GroupCount() const noexcept { return static_cast<int>(m_groups.size()); }
  const std::string& GroupName(int index) const { return m_groups.at(index).name; }
  // The linear gain a voice routed to the group receives (the group and its ancestors).
  float EffectiveGain(int index) const { return m_groups.at(index).gain->load(std::memory_order_relaxed); }
  // The shared gain cell of a group, read by voices on the audio thread.
  std::shared_ptr<const std::atomic<float>> GainCell(int index) const { return m_groups.at(index).gain; }

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float volumeDb = 0.0f;
    std::shared_ptr<std::atomic<float>> gain;
  };
  struct Parameter {
    std::string name;
    int group;
  };
  void UpdateGains();

  std::vector<Group> m_groups;
  std::vector<Parameter> m_parameters;
};

}  // namespace engine
