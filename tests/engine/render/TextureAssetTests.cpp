// Images under content/ load through the asset database as textures and sprites.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"

namespace {

// Writes image files into a content folder under the test world's data directory, then loads them
// by path without the extension. The constructor makes that folder the only content root. One test
// follows a PNG from encoding to texture, sprite and async handle, then checks the error for a
// file that isn't an image.
class TextureAssetTest : public ::testing::Test {
 protected:
  TextureAssetTest() {
    root = world.DataDir() / "content";
    std::filesystem::create_directories(root / "art");
    engine::AssetDatabase::SetContentRoots({root});
  }
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::ofstream(root / relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
  }
  engine::testing::TestWorld world;
  std::filesystem::path root;
};

TEST_F(TextureAssetTest, PngLoadsAsTextureAndSpriteAndBadImagesNameTheirFile) {
  engine::Ref<engine::Texture2D> source = engine::MakeObject<engine::Texture2D>(2, 2);
  source->SetPixel(0, 1, engine::Color32(255, 0, 0, 255));  // top left
  Write("art/icon.png", source->EncodeToPNG());

  auto texture = engine::AssetDatabase::Load<engine::Texture2D>("art/icon");
  ASSERT_EQ(texture->Width(), 2);
  EXPECT_EQ(texture->GetPixel(0, 1), engine::Color32(255, 0, 0, 255));
  // A pixel that was never set comes back opaque white, so the new texture's starting fill went
  // through the file too.
  EXPECT_EQ(texture->GetPixel(1, 0), engine::Color32(255, 255, 255, 255));
  auto sprite = engine::AssetDatabase::Load<engine::Sprite>("art/icon");
  // Compares pointers: the sprite must use the texture already loaded, not a second copy. The
  // async load below must likewise give the same sprite.
  EXPECT_EQ(sprite->Texture(), texture.Get());
  EXPECT_EQ(sprite->Rect().width, 2.0f);

  auto handle = engine::Addressables::LoadAssetAsync<engine::Sprite>("art/icon");
  world.Step();
  EXPECT_EQ(handle.Result(), sprite.Get());

  Write("art/broken.png", {'n', 'o', 't'});
  try {
    engine::AssetDatabase::Load<engine::Texture2D>("art/broken");
    // Reached only if the load didn't throw.
    FAIL();
  } catch (const engine::ContentException& e) {
    EXPECT_NE(e.File().find("broken.png"), std::string::npos) << e.what();
  }
}

}  // namespace
