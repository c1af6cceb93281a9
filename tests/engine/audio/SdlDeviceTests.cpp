// The SDL2 device path: a played cue is mixed on SDL's audio thread. SDL's disk driver writes
// the mixed stream to a file, which the test reads back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CuePlayer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

TEST(SdlAudioDeviceTest, APlayedCueReachesTheDeviceAsNonSilentSamplesOfTheClipsLength) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("throwmerge-sdl-disk-audio-" + std::to_string(getpid()) + ".raw");
  std::filesystem::remove(file);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  audio::AudioSystem::SetDeviceKind(audio::DeviceKind::Sdl);
  constexpr int ClipFrames = 4800;  // 0.1 s
  {
    engine::testing::TestWorld world;
    audio::AudioSystem& system = audio::AudioSystem::Get();
    ASSERT_EQ(system.ActiveDeviceKind(), audio::DeviceKind::Sdl);
    auto& device = dynamic_cast<audio::SdlAudioDevice&>(system.Device());
    EXPECT_STREQ(device.DriverName(), "disk");

    CueSheet data;
    data.name = "sdl";
    data.cues.push_back(Cue{"Tone", "", 1.0f, 1.0f, CuePlayType::Sequential, {}});
    CueTrack track;
    track.name = "tone";
    track.clip = AudioClip::FromFrames("dc", std::vector<float>(2 * ClipFrames, 0.5f));
    data.cues[0].tracks.push_back(track);
    Ref<CueSheetAsset> sheet = MakeObject<CueSheetAsset>(data);
    CuePlayer player(sheet, "Tone");
    bool ended = false;
    const uint64_t before = device.FramesRendered();
    player.Play().AddEndCallback([&] { ended = true; });
    ASSERT_TRUE(device.WaitForFrames(before + ClipFrames + 4096, std::chrono::seconds(20)));
    world.Step(1);  // the end event reaches the main loop in the kit update
    EXPECT_TRUE(ended);
  }  // shutdown closes the device and its file
  audio::AudioSystem::SetDeviceKind(audio::DeviceKind::Null);

  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float s;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  std::filesystem::remove(file);
  ASSERT_GT(samples.size(), static_cast<size_t>(2 * ClipFrames));
  int loud = 0;
  for (float v : samples) {
    if (v != 0.0f) {
      ++loud;
      EXPECT_FLOAT_EQ(v, 0.5f);
    }
  }
  EXPECT_EQ(loud, 2 * ClipFrames);
}
