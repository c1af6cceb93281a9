// The renderer's asset types under content/: images load as textures and sprites, JSON files as
// materials; scene files give renderers their materials and the scene its render settings.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// Tests asset loading end to end: each test writes real files into a content folder under its own
// world's data directory, then loads them by key and inspects the resulting objects. The fixture
// points AssetDatabase at that folder before the test body runs. Keys are paths relative to the
// folder without an extension, and repeated loads of a key are expected to give the same object,
// which is why many checks compare pointers. The scene tests build on this by loading scene files
// that refer to material files by key.
class RenderAssetTest : public ::testing::Test {
 protected:
  // The folders must exist before a test writes, since an output file stream does not create
  // directories and would fail without throwing.
  RenderAssetTest() {
    root = world.DataDir() / "content";
    for (const char* folder : {"art", "materials", "textures", "scenes"}) std::filesystem::create_directories(root / folder);
    AssetDatabase::SetContentRoots({root});
  }
  // Binary mode keeps the bytes as they are; PNG data contains newline bytes that a text stream
  // may translate on some platforms. The temporary stream closes at the end of the statement, so
  // the file is complete before anything loads it.
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::ofstream(root / relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
  }
  // Opening the stream truncates an existing file, so a test can write the same path again with
  // new content.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
  // Marks just the right-hand pixel, (1, 0), so a test can recognise this texture by its green
  // value there.
  void WriteGrassTexture() {
    Ref<Texture2D> grass = MakeObject<Texture2D>(2, 1);
    grass->SetPixel(1, 0, Color32(0, 255, 0, 255));
    Write("textures/grass.png", grass->EncodeToPNG());
  }
  testing::TestWorld world;
  std::filesystem::path root;
};

TEST_F(RenderAssetTest, PngLoadsAsTextureAndSpriteAndBadImagesNameTheirFile) {
  Ref<Texture2D> source = MakeObject<Texture2D>(2, 2);
  source->SetPixel(0, 1, Color32(255, 0, 0, 255));  // top left
  Write("art/icon.png", source->EncodeToPNG());

  // One image file serves two asset types under the same key. The sprite wraps the very texture
  // loaded here instead of decoding a second one, and its rectangle is in pixels: width 2 for a
  // 2-pixel image.
  auto texture = AssetDatabase::Load<Texture2D>("art/icon");
  ASSERT_EQ(texture->Width(), 2);
  EXPECT_EQ(texture->GetPixel(0, 1), Color32(255, 0, 0, 255));
  // Pixels that were not set start out opaque white, so this corner also shows that the red one
  // did not move to the bottom row.
  EXPECT_EQ(texture->GetPixel(1, 0), Color32(255, 255, 255, 255));
  auto sprite = AssetDatabase::Load<Sprite>("art/icon");
  EXPECT_EQ(sprite->Texture(), texture.Get());
  EXPECT_EQ(sprite->Rect().width, 2.0f);

  auto handle = Addressables::LoadAssetAsync<Sprite>("art/icon");
  // The handle's result is read after a world step, and it must be the sprite the direct load
  // returned.
  world.Step();
  EXPECT_EQ(handle.Result(), sprite.Get());

  Write("art/broken.png", std::vector<uint8_t>{'n', 'o', 't'});
  try {
    AssetDatabase::Load<Texture2D>("art/broken");
    FAIL();
  } catch (const ContentException& e) {
    // The error names the file on disk, extension included, although the load was asked for by
    // key.
    EXPECT_NE(e.File().find("broken.png"), std::string::npos) << e.what();
  }
}

TEST_F(RenderAssetTest, MaterialFileReadsEveryFieldWithItsTextureByKey) {
  WriteGrassTexture();
  // Covers the dedicated fields together with the generic "colors" and "floats" maps, which take
  // property names. The three-number colours leave out alpha, which then becomes 1.
  Write("materials/crate.json", R"({
    "shader": "Unlit", "color": [1, 0.5, 0.25], "texture": "textures/grass",
    "textureScale": [2, 2], "textureOffset": [0.5, 0], "emission": [0.1, 0.2, 0.3],
    "transparent": true, "renderQueue": 3100,
    "colors": { "_SkyColor": [0, 0, 1, 1] }, "floats": { "_Smoothness": 0.75 } })");
  Write("materials/plain.json", "{}");

  Ref<Material> m = AssetDatabase::Load<Material>("materials/crate");
  // The material takes its name from the last part of its key, not from a field in the file.
  EXPECT_EQ(m->Name(), "crate");
  EXPECT_EQ(m->GetShader()->Kind(), ShaderKind::Unlit);
  EXPECT_EQ(m->Color(), Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(m->MainTexture(), AssetDatabase::Load<Texture2D>("textures/grass").Get());  // the texture asset itself
  EXPECT_EQ(m->MainTexture()->GetPixel(1, 0).g, 255);
  EXPECT_EQ(m->GetTextureScale(ShaderProperty::MainTex()), Vector2(2, 2));
  EXPECT_EQ(m->GetTextureOffset(ShaderProperty::MainTex()), Vector2(0.5f, 0));
  EXPECT_EQ(m->GetColor(ShaderProperty::EmissionColor()), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_TRUE(m->IsTransparent());
  // The queue written in the file wins over the one that transparency alone would give.
  EXPECT_EQ(m->RenderQueue(), 3100);
  EXPECT_EQ(m->GetColor(ShaderProperty::SkyColor()), Color::Blue());
  EXPECT_FLOAT_EQ(m->GetFloat("_Smoothness"), 0.75f);
  EXPECT_EQ(AssetDatabase::Load<Material>("materials/crate"), m);  // cached per key
  EXPECT_EQ(AssetDatabase::KeyOf(m.Get()), "materials/crate");

  // An empty object is a valid material: every field is optional, and the result is white, Lit and
  // without a texture.
  Ref<Material> plain = AssetDatabase::Load<Material>("materials/plain");
  EXPECT_EQ(plain->GetShader()->Kind(), ShaderKind::Lit);
  EXPECT_EQ(plain->Color(), Color::White());
  EXPECT_EQ(plain->MainTexture(), nullptr);
}

TEST_F(RenderAssetTest, BadMaterialFilesFailWithTheirFilePositionAndProblem) {
  struct Case {
    const char* json;
    const char* position;
    const char* problem;
  };
  // A position is the slash-separated path to the offending value, down to an array index: in [1,
  // "x", 0] the bad entry is /color/1. An unknown field is an error instead of being skipped, so
  // the spelling "colour" is reported and not silently ignored. A texture that cannot be loaded is
  // reported at the material's field, with the inner cause appended.
  const Case cases[] = {
      {"[1]", "", "a material is a JSON object"},
      {R"({"shader": "Standard"})", "/shader", "unknown shader 'Standard' (Lit, Unlit or Skybox)"},
      {R"({"color": [1, 0]})", "/color", "must be [r, g, b] or [r, g, b, a]"},
      {R"({"color": [1, "x", 0]})", "/color/1", "must be a number"},
      {R"({"floats": {"_Smoothness": "high"}})", "/floats/_Smoothness", "must be a number"},
      {R"({"texture": "textures/missing"})", "/texture",
       "texture 'textures/missing' cannot be loaded: No asset has the key 'textures/missing'"},
      {R"({"transparent": 1})", "/transparent", "must be true or false"},
      {R"({"colour": [1, 1, 1]})", "/colour", "unknown field 'colour'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Every case reuses one key, so a failed load must leave nothing cached; otherwise a later
    // case would see an earlier problem.
    Write("materials/bad.json", c.json);
    try {
      AssetDatabase::Load<Material>("materials/bad");
      // ADD_FAILURE records the failure and carries on, where FAIL would return from the test and
      // leave the remaining cases unchecked.
      ADD_FAILURE() << "accepted";
    } catch (const ContentException& e) {
      EXPECT_EQ(e.File(), (root / "materials" / "bad.json").string());
      EXPECT_EQ(e.Position(), c.position);
      EXPECT_EQ(e.Problem(), c.problem);
    }
  }
  Write("materials/bad.json", "{\n  \"color\": [1, 1, 1],\n}");
  try {
    AssetDatabase::Load<Material>("materials/bad");
    ADD_FAILURE() << "malformed JSON was accepted";
  } catch (const ContentException& e) {
    EXPECT_NE(e.Position().find("line 3"), std::string::npos) << e.what();
  }
}

TEST_F(RenderAssetTest, SceneRenderersShareMaterialAssetsAndWriteThemBackByKey) {
  WriteGrassTexture();
  Write("materials/grass.json", R"({"texture": "textures/grass"})");
  Write("scenes/field.json", R"({"objects": [
    {"id": 1, "name": "A", "components": [
      {"type": "MeshRenderer", "fields": {"m_materials": [{"asset": "materials/grass"}]}}]},
    {"id": 2, "name": "B", "components": [
      {"type": "MeshRenderer", "fields": {"m_materials": [{"asset": "materials/grass"}]}}]}]})");

  Scene* scene = SceneManager::LoadScene("scenes/field");
  // The roots are indexed next, so a wrong count has to end the test here.
  ASSERT_EQ(scene->RootCount(), 2);
  auto* a = scene->RootGameObjects()[0]->GetComponent<MeshRenderer>();
  auto* b = scene->RootGameObjects()[1]->GetComponent<MeshRenderer>();
  // Loading the key again returns the object the scene already uses, so equal pointers prove that
  // both renderers share one asset.
  Ref<Material> grass = AssetDatabase::Load<Material>("materials/grass");
  EXPECT_EQ(a->SharedMaterial(), grass.Get());
  EXPECT_EQ(b->SharedMaterial(), grass.Get());

  // The scene is written before A takes its own instance, while both renderers still hold the
  // asset that the key refers to.
  const std::string written = SceneFile::Write(*scene);
  EXPECT_NE(written.find(R"("asset": "materials/grass")"), std::string::npos) << written;

  a->GetMaterial()->SetColor(Color::Red());  // an instance of A's own; the asset stays as it was
  EXPECT_EQ(grass->Color(), Color::White());
  EXPECT_EQ(b->SharedMaterial(), grass.Get());
}

TEST_F(RenderAssetTest, SceneRenderSettingsSetTheSkyboxAndAmbientLightWhenEnabled) {
  Write("materials/sky.json", R"({"shader": "Skybox", "colors": {"_SkyColor": [0, 0, 1]}})");
  // Both components carry settings, but the second starts disabled with a white ambient light, so
  // the two can be told apart by the ambient colour alone.
  Write("scenes/lit.json", R"({"objects": [
    {"id": 1, "name": "Settings", "components": [
      {"type": "SceneRenderSettings", "fields": {"m_skybox": {"asset": "materials/sky"},
        "m_ambientLight": {"r": 0.5, "g": 0.25, "b": 0, "a": 1}, "m_fog": true}}]},
    {"id": 2, "name": "Other", "components": [
      {"type": "SceneRenderSettings", "enabled": false, "fields": {"m_ambientLight": {"r": 1, "g": 1, "b": 1, "a": 1}}}]}]})");

  SceneManager::LoadScene("scenes/lit");
  EXPECT_EQ(RenderSettings::Skybox(), AssetDatabase::Load<Material>("materials/sky").Get());
  EXPECT_EQ(RenderSettings::AmbientLight(), Color(0.5f, 0.25f, 0, 1));  // the disabled one applies nothing
  EXPECT_TRUE(RenderSettings::Fog());
  EXPECT_EQ(RenderSettings::GetFogMode(), FogMode::ExponentialSquared);  // left out: the default

  auto* other = SceneManager::GetActiveScene()->RootGameObjects()[1]->GetComponent<SceneRenderSettings>();
  // Enabling a component applies its settings as a whole, not merged with those in force. This one
  // names no skybox, so the skybox from the first component is cleared as the ambient light turns
  // white.
  other->SetEnabled(true);
  EXPECT_EQ(RenderSettings::AmbientLight(), Color::White());
  EXPECT_EQ(RenderSettings::Skybox(), nullptr);
}

}  // namespace
}  // namespace engine
