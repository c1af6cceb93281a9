// Audio content through the asset database: clips, cue sheets over shared clips, mixers, and kit
// settings over their mixer; a faulty file fails naming itself.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/CueKitSettings.h"
#include "engine/audio/CueSheetAsset.h"
#include "engine/testing/TestWorld.h"
#include "tests/fixtures/audio/TestWav.h"

using namespace engine;

namespace {

// Checks that audio content loaded by key is shared between the assets that use it and that a
// broken file is reported by its own path. The fixture writes a clip, a cue sheet, a mixer and kit
// settings below a directory of its test world and makes that directory the content root, so a key
// is the path under it without the extension. Loading a sheet or kit settings also resolves the
// clips or mixer they name, and each test then compares those with directly loaded ones.
class AudioAssetTest : public ::testing::Test {
 protected:
  AudioAssetTest() {
    testfixtures::WriteFile(root / "clips/beep.wav", testfixtures::ConstantWav(48000, 1, 4800, 0.25f));
    testfixtures::WriteText(root / "sheets/Beeps.json",
                            R"({"name": "Beeps", "cues": [
                                 {"name": "A", "category": "SE", "tracks": [{"name": "a", "clip": "clips/beep"}]},
                                 {"name": "B", "category": "SE", "tracks": [{"name": "b", "clip": "clips/beep"}]}]})");
    testfixtures::WriteText(root / "mix/Mixer.json", R"({"groups": [{"name": "Master"}, {"name": "SE", "parent": "Master"}]})");
    testfixtures::WriteText(root / "mix/Kit.json", R"({"mixer": "mix/Mixer", "categories": [{"name": "SE", "group": "SE"}]})");
    AssetDatabase::SetContentRoots({root});
  }

  // Loading key as T fails with a ContentException naming file.
  template <class T>
  void ExpectContentError(const std::string& key, const std::string& text, const std::string& file) {
    SCOPED_TRACE(key);
    testfixtures::WriteText(root / file, text);
    try {
      AssetDatabase::Load<T>(key);
      // Load has to throw for the test to pass: returning reaches the failure below, and an
      // exception of another type leaves this method and fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const ContentException& e) {
      // Only the relative path is searched for, so the exception may carry the full path under the
      // content root.
      EXPECT_NE(e.File().find(file), std::string::npos) << e.what();
    }
  }

  engine::testing::TestWorld world;
  // Must stay declared after world: members are initialised in declaration order, and this one
  // reads the world's data directory.
  std::filesystem::path root = world.DataDir() / "content";
};

}  // namespace

TEST_F(AudioAssetTest, SheetsShareTheirClipsAndKitSettingsUseTheCachedMixer) {
  Ref<CueSheetAsset> sheet = AssetDatabase::Load<CueSheetAsset>("sheets/Beeps");
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->Sheet().cues.size(), 2u);
  Ref<AudioClip> clip = AssetDatabase::Load<AudioClip>("clips/beep");
  EXPECT_EQ(sheet->Sheet().cues[0].tracks[0].clip, clip);
  EXPECT_EQ(sheet->Sheet().cues[1].tracks[0].clip, clip);  // decoded once
  EXPECT_EQ(clip->Name(), "clips/beep");

  Ref<CueKitSettings> settings = AssetDatabase::Load<CueKitSettings>("mix/Kit");
  ASSERT_TRUE(settings);
  // Kit.json names its mixer by the same key, so both loads must give the same object, not an
  // equal copy.
  EXPECT_EQ(settings->Mixer(), AssetDatabase::Load<AudioMixer>("mix/Mixer"));
  EXPECT_NE(settings->CategoryGain("SE"), nullptr);
}

TEST_F(AudioAssetTest, AFaultyFileFailsNamingItself) {
  // The sheet itself is valid JSON here. Its clip is what cannot be found, yet the error must name
  // the sheet that holds the bad reference.
  ExpectContentError<CueSheetAsset>("sheets/Lost", R"({"name": "Lost", "cues": [
      {"name": "A", "tracks": [{"name": "a", "clip": "clips/none"}]}]})", "sheets/Lost.json");
  ExpectContentError<CueSheetAsset>("sheets/Bad", "{not json", "sheets/Bad.json");
  ExpectContentError<AudioMixer>("mix/BadMixer", R"({"groups": 3})", "mix/BadMixer.json");
  ExpectContentError<CueKitSettings>("mix/NoMixer", R"({"categories": []})", "mix/NoMixer.json");
  ExpectContentError<CueKitSettings>("mix/BadGroup", R"({"mixer": "mix/Mixer", "categories": [{"name": "X", "group": "Nope"}]})",
                                     "mix/BadGroup.json");
  testfixtures::WriteText(root / "clips/noise.wav", "RIFF but not really");
  EXPECT_THROW(AssetDatabase::Load<AudioClip>("clips/noise"), ContentException);
  // A key with no file behind it is a different error from a file whose content is bad.
  EXPECT_THROW(AssetDatabase::Load<AudioClip>("clips/absent"), InvalidKeyException);
}
