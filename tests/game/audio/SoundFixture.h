#pragma once
// A test world with a sound manager over the game's mixer and kit settings, and two small cue
// sheets written to a content folder searched before the game's own:
//   Fx:    Short (3 frames), Long (30), Loop (1, looping), Bgm (tracks T1, T2: looping, 0.05 s
//          fade-out), ShortBgm (3, not looping), Jingle (6)
//   Other: Bgm2 (track T3, looping)
// Clip lengths are in frames of 1/60 s.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioContent.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundManager.h"
#include "tests/fixtures/audio/TestWav.h"

namespace soundtests {

inline std::string Track(const std::string& name, int frames, bool loop = false, float fade = 0.0f) {
  return "{\"name\": \"" + name + "\", \"clip\": \"clips/f" + std::to_string(frames) + "\", \"loop\": " +
         (loop ? "true" : "false") + ", \"fadeOut\": " + std::to_string(fade) + "}";
}
inline std::string CueJson(const std::string& name, const std::string& category, const std::vector<std::string>& tracks) {
  std::string joined;
  for (const auto& t : tracks) joined += (joined.empty() ? "" : ", ") + t;
  return "{\"name\": \"" + name + "\", \"category\": \"" + category + "\", \"tracks\": [" + joined + "]}";
}

class SoundFixture : public ::testing::Test {
 protected:
  SoundFixture() {
    m_savedRoots = engine::AudioContent::Roots();
    const auto root = world.DataDir() / "content";
    std::vector<std::filesystem::path> roots{root};
    roots.insert(roots.end(), m_savedRoots.begin(), m_savedRoots.end());
    engine::AudioContent::SetRoots(roots);
    for (int frames : {1, 3, 6, 30, 60}) {
      testfixtures::WriteFile(root / ("clips/f" + std::to_string(frames) + ".wav"),
                              testfixtures::ConstantWav(48000, 1, frames * 800, 0.3f));
    }
    testfixtures::WriteText(root / "audio/cuesheets/Fx.json",
                            "{\"name\": \"Fx\", \"cues\": [" + CueJson("Short", "SE", {Track("short", 3)}) + ", " +
                                CueJson("Long", "SE", {Track("long", 30)}) + ", " +
                                CueJson("Loop", "SE", {Track("loop", 1, true)}) + ", " +
                                CueJson("Bgm", "BGM", {Track("T1", 60, true, 0.05f), Track("T2", 60, true, 0.05f)}) +
                                ", " + CueJson("ShortBgm", "BGM", {Track("shortbgm", 3)}) + ", " +
                                CueJson("Jingle", "Voice", {Track("jingle", 6)}) + "]}");
    testfixtures::WriteText(root / "audio/cuesheets/Other.json",
                            "{\"name\": \"Other\", \"cues\": [" + CueJson("Bgm2", "BGM", {Track("T3", 60, true)}) + "]}");
    mixer = engine::AudioContent::LoadMixer("audio/GameMixer");
    engine::GameObject* go = engine::GameObject::Create("Sound");
    go->SetActive(false);
    manager = go->AddComponent<game::SoundManager>();
    manager->SetMixer(mixer);
    manager->SetKitSettings(engine::AudioContent::LoadKitSettings("audio/CueKitSettings", mixer));
    go->SetActive(true);
  }
  ~SoundFixture() override { engine::AudioContent::SetRoots(m_savedRoots); }

  // Loads the sheets and steps until the load has finished.
  void Load(const std::vector<std::string>& sheets) {
    game::SoundTask task = game::SoundApi::InitializeAsync(sheets);
    ASSERT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, 10));
  }
  engine::VoiceHandle Slot(game::SlotList list, int index) const { return manager->Slots(list).at(index); }

  engine::testing::TestWorld world;
  engine::Ref<engine::AudioMixer> mixer;
  game::SoundManager* manager = nullptr;

 private:
  std::vector<std::filesystem::path> m_savedRoots;
};

}  // namespace soundtests
