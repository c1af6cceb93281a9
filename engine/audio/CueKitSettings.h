#pragma once
// CueKitSettings: the cue kit's settings asset: the mixer the kit plays into and the categories
// that route cues to its groups. A cue whose category is unknown (or empty) plays at unity gain.
// JSON form: {"categories": [{"name": "BGM", "group": "BGM"}, ...]} with the mixer given apart.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class CueKitSettings final : public Object {
 public:
  ENGINE_TYPE_NAME(CueKitSettings)

  explicit CueKitSettings(Ref<AudioMixer> mixer);
  // Parses the categories; throws ArgumentException on malformed text or a group the mixer lacks.
  static Ref<CueKitSettings> FromJson(std::string_view json, Ref<AudioMixer> mixer);

  const Ref<AudioMixer>& Mixer() const noexcept { return m_mixer; }
  // Routes a category to a mixer group; throws ArgumentException when the group does not exist.
  void AddCategory(std::string name, std::string_view group);
  // The gain cell of a category's group, or null when the category is unknown.
  std::shared_ptr<const std::atomic<float>> CategoryGain(std::string_view category) const;

 private:
  struct Category {
    std::string name;
    int group;
  };
  Ref<AudioMixer> m_mixer;
  std::vector<Category> m_categories;
};

}  // namespace engine
