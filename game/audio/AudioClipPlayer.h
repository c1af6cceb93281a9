#pragma once
// AudioClipPlayer: a scene singleton that keeps named audio clips and an audio source of its own.
// No other code calls it; its registration does nothing.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/task/Task.h"
#include "game/framework/SceneSingleton.h"

namespace game {

class AudioClipPlayer final : public SceneSingleton<AudioClipPlayer> {
 public:
  ENGINE_TYPE_NAME(AudioClipPlayer)

  // The clip names the component knows.
  static constexpr std::string_view ClipName1 = "Clip1";
  static constexpr std::string_view ClipName2 = "Clip2";
  static constexpr std::string_view ClipName3 = "Clip3";
  static constexpr std::string_view ClipName4 = "Clip4";
  static constexpr std::string_view ClipName5 = "Clip5";
  static constexpr std::string_view ClipName6 = "Clip6";
  static constexpr std::string_view ClipName7 = "Clip7";
  static constexpr std::string_view ClipName8 = "Clip8";
  static constexpr std::string_view ClipName9 = "Clip9";

  // A flag, true when play starts.
  static bool Enabled() noexcept;
  static void SetEnabled(bool enabled);
  // A counter, 0 when play starts.
  static int32_t Counter() noexcept;
  static void SetCounter(int32_t counter);

  // Adds a new audio source to this game object, keeps it with looping off, and returns the task
  // of PrepareAsync.
  engine::Task<> InitializeAsync();
  // Does nothing; complete at once.
  engine::Task<> PrepareAsync();

  const std::map<std::string, engine::Ref<engine::AudioClip>, std::less<>>& Clips() const noexcept { return m_clips; }
  engine::AudioSource* Source() const noexcept { return m_source.Get(); }

 protected:
  void OnRegistered() override {}

 private:
  std::map<std::string, engine::Ref<engine::AudioClip>, std::less<>> m_clips;
  engine::Ref<engine::AudioSource> m_source;
};

}  // namespace game
