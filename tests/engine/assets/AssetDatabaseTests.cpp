// The asset database: keys and the catalogue, typed loading, images, data assets, Resources,
// caching and reference counts.

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/Resources.h"

using namespace assets_test;
using engine::AssetDatabase;
using engine::GameObject;
using Kind = engine::AssetDatabase::Kind;

namespace {

using AssetDatabaseTest = AssetTest;

TEST_F(AssetDatabaseTest, KeysArePathsWithoutExtensionUnlessTheCatalogueNamesAnother) {
  // The key carries no extension; the lookup finds the file that has one.
  EXPECT_EQ(AssetDatabase::ResolveKey("text/notes"), FixtureContent() / "text/notes.txt");
  EXPECT_EQ(AssetDatabase::ResolveKey("MasterData"), FixtureContent() / "data/master.bytes");
  EXPECT_FALSE(AssetDatabase::Exists("data/master"));  // catalogued: answers to its catalogue key only
  // The bytes include 0 and 255, which would be lost if the content were cut at a zero or
  // converted as text.
  auto bytes = AssetDatabase::Load<engine::TextAsset>("MasterData");
  EXPECT_EQ(std::vector<unsigned char>(bytes->Bytes().begin(), bytes->Bytes().end()),
            (std::vector<unsigned char>{1, 2, 3, 0, 255}));
  // The second root answers with the same keys.
  WriteContent("generated/table.bytes", "xyz");
  EXPECT_EQ(AssetDatabase::Load<engine::TextAsset>("generated/table")->Text(), "xyz");
}

TEST_F(AssetDatabaseTest, BadKeysFailClearly) {
  // Two files that differ only in extension give the same key, which the last case below expects
  // to be refused as ambiguous.
  WriteContent("text/twice.txt", "a");
  WriteContent("text/twice.json", "{}");
  struct Case {
    const char* key;
    const char* message;
  };
  // The key text/../text/notes would lead to an existing file if it were normalised. It is refused
  // all the same, because each part must be a plain name, which also rules out the empty part in
  // text//notes.
  for (const Case& c : {Case{"text/none", "No asset has the key 'text/none'"}, Case{"", "the key is empty"},
                        Case{"/etc/passwd", "a relative path"}, Case{"../secret", "plain name"},
                        Case{"text/../text/notes", "plain name"}, Case{"text\\notes", "'/'"},
                        Case{"text//notes", "plain name"}, Case{"text/twice", "ambiguous"}}) {
    try {
      AssetDatabase::Load<engine::TextAsset>(c.key);
      ADD_FAILURE() << c.key;
    } catch (const engine::InvalidKeyException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(AssetDatabaseTest, DataAssetsReadTheirRegisteredType) {
  auto tuning = AssetDatabase::Load<GameTuning>("tuning/game");
  EXPECT_FLOAT_EQ(tuning->m_throwForce, 4.5f);
  EXPECT_EQ(tuning->m_lives, 3);  // absent from the file: the class default
  // The name is the last part of the key, without folder or extension.
  EXPECT_EQ(tuning->Name(), "game");
  // The field holds a key in the file, and loading the data asset loads the text it refers to.
  ASSERT_NE(tuning->m_notes.Asset(), nullptr);
  EXPECT_EQ(tuning->m_notes.Asset()->Text(), "line one\nline two\n");
  // Asking for the base type gives the same cached object, not a second copy.
  EXPECT_EQ(AssetDatabase::Load<engine::ScriptableObject>("tuning/game").Get(), tuning.Get());
  EXPECT_THROW(AssetDatabase::Load<GameObject>("text/notes"), engine::ContentException);
}

TEST_F(AssetDatabaseTest, BadDataAssetsNameFilePositionAndProblem) {
  struct Case {
    const char* text;
    const char* position;
    const char* problem;
  };
  // Well-formed JSON is reported by the path of the faulty field, malformed JSON by line and
  // column. In the last case the second line has the opening brace of fields at column 11, so the
  // stray comma is at column 12.
  for (const Case& c : {Case{R"({"type": "Nope", "fields": {}})", "/type", "unknown asset type 'Nope'"},
                        Case{R"({"type": "Spinner"})", "/type", "not a data asset type"},
                        Case{R"({"type": "GameTuning", "fields": {"m_lives": 1.5}})", "/fields/m_lives", "wrong field type"},
                        Case{R"({"type": "GameTuning", "fields": {"m_live": 1}})", "/fields/m_live", "unknown field"},
                        Case{R"({"type": "GameTuning", "fields": {"m_notes": "text/none"}})", "/fields/m_notes",
                             "cannot be loaded"},
                        Case{"{\"type\": \"GameTuning\",\n\"fields\": {,}}", "line 2, column 12", "malformed JSON"}}) {
    WriteContent("tuning/bad.json", c.text);
    try {
      AssetDatabase::Load<GameTuning>("tuning/bad");
      ADD_FAILURE() << c.text;
    } catch (const engine::ContentException& e) {
      EXPECT_NE(e.File().find("bad.json"), std::string::npos);
      EXPECT_EQ(e.Position(), c.position) << e.what();
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
    // Each case reuses the same key. If a failed load stayed cached, the next case would not read
    // its own text.
    EXPECT_FALSE(AssetDatabase::IsCached("tuning/bad", Kind::Data));
  }
}

// Numbers beyond range: past a double's in the text, past a float's in a float field.
TEST_F(AssetDatabaseTest, OutOfRangeNumbersFailTheLoadNamingFileAndPosition) {
  struct Case {
    const char* text;
    const char* position;
    const char* problem;
  };
  // A double ends near 1.8e308, so 1e400 fails while the text is parsed and is reported by line
  // and column. 1e39 fits a double but not a float, which ends near 3.4028e38, so it fails at the
  // field and is reported by path. In the first case the number starts at column 29 of the second
  // line.
  for (const Case& c : {Case{"{\"type\": \"GameTuning\",\n \"fields\": {\"m_throwForce\": 1e400}}", "line 2, column 29",
                             "1e400"},
                        Case{"{\"type\": \"GameTuning\", \"fields\": {\"m_throwForce\": -1e400}}", "line 1, column 51",
                             "-1e400"},
                        Case{R"({"type": "GameTuning", "fields": {"m_throwForce": 1e39}})", "/fields/m_throwForce",
                             "out of range"},
                        Case{R"({"type": "GameTuning", "fields": {"m_throwForce": -3.5e38}})", "/fields/m_throwForce",
                             "out of range"},
                        Case{R"({"type": "GameTuning", "fields": {"m_lives": 1e400}})", "line 1, column 46", "1e400"}}) {
    WriteContent("tuning/range.json", c.text);
    try {
      AssetDatabase::Load<GameTuning>("tuning/range");
      ADD_FAILURE() << c.text;
    } catch (const engine::ContentException& e) {
      EXPECT_NE(e.File().find("range.json"), std::string::npos);
      EXPECT_EQ(e.Position(), c.position) << e.what();
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
    EXPECT_FALSE(AssetDatabase::IsCached("tuning/range", Kind::Data));
  }
  // Just below the largest float, so the range check must let it through.
  WriteContent("tuning/edge.json", R"({"type": "GameTuning", "fields": {"m_throwForce": 3.4e38}})");
  EXPECT_FLOAT_EQ(AssetDatabase::Load<GameTuning>("tuning/edge")->m_throwForce, 3.4e38f);
}

TEST_F(AssetDatabaseTest, WrongTypeIsAnInvalidCast) {
  WriteContent("tuning/plain.json", R"({"type": "GameTuning"})");
  // The file declares GameTuning, so it loads properly and only the requested type is wrong. That
  // is a cast error, not a content error.
  class OtherAsset : public engine::ScriptableObject {};
  EXPECT_THROW(AssetDatabase::Load<OtherAsset>("tuning/plain"), engine::InvalidCastException);
}

TEST_F(AssetDatabaseTest, CountsAcquiresAndReloadsAfterTheLastRelease) {
  // The count goes to 1 and 2 with the two acquires, stays at 2 through the plain Load, and falls
  // to 1 and 0 with the releases. The cache entry goes at 0.
  auto first = AssetDatabase::Acquire<engine::TextAsset>("text/notes");
  auto second = AssetDatabase::Acquire<engine::TextAsset>("text/notes");
  EXPECT_EQ(first.Get(), second.Get());
  EXPECT_EQ(AssetDatabase::ReferenceCount("text/notes", Kind::Text), 2);
  EXPECT_EQ(AssetDatabase::Load<engine::TextAsset>("text/notes").Get(), first.Get());  // uncounted
  EXPECT_EQ(AssetDatabase::ReferenceCount("text/notes", Kind::Text), 2);
  AssetDatabase::ReleaseAsset<engine::TextAsset>("text/notes");
  EXPECT_TRUE(AssetDatabase::IsCached("text/notes", Kind::Text));
  AssetDatabase::ReleaseAsset<engine::TextAsset>("text/notes");
  EXPECT_FALSE(AssetDatabase::IsCached("text/notes", Kind::Text));
  EXPECT_TRUE(first);  // still usable through the reference kept
  EXPECT_EQ(first->Text(), "line one\nline two\n");
  // The count must stop at 0. If it went to -1, the next acquire would bring it only to 0 and the
  // asset would count as unused.
  AssetDatabase::ReleaseAsset<engine::TextAsset>("text/notes");  // an extra release changes nothing
  EXPECT_EQ(AssetDatabase::ReferenceCount("text/notes", Kind::Text), 0);
  // The old object is still alive through first, so the new one cannot share its address and a
  // different pointer proves a fresh read.
  EXPECT_NE(AssetDatabase::Acquire<engine::TextAsset>("text/notes").Get(), first.Get());  // read again
}

// An asset type of another module, with its own loader.
class LineCount final : public engine::Object {
 public:
  explicit LineCount(int n) : lines(n) {}
  int lines;
};

// No loader is registered for this type, which the last part of the next test relies on.
class NoLoader final : public engine::Object {};

TEST_F(AssetDatabaseTest, OtherModulesRegisterLoadersForTheirAssetTypes) {
  // The loader gets the resolved file and returns a reference to the base type, so one signature
  // serves every registered asset type.
  AssetDatabase::RegisterLoader<LineCount>([](const std::filesystem::path& file, std::string_view) {
    std::ifstream in(file);
    int n = 0;
    // getline does not report an empty line after the final newline, so the two lines of
    // text/notes count as 2.
    for (std::string line; std::getline(in, line);) ++n;
    return engine::Ref<engine::Object>(engine::MakeObject<LineCount>(n));
  });
  auto counted = AssetDatabase::Acquire<LineCount>("text/notes");
  EXPECT_EQ(counted->lines, 2);
  // Registered types share one kind, so the type itself is needed to tell their cache entries
  // apart.
  EXPECT_EQ(AssetDatabase::ReferenceCount("text/notes", Kind::Registered, typeid(LineCount)), 1);
  EXPECT_FALSE(AssetDatabase::IsCached("text/notes", Kind::Text));  // a separate asset of the same file
  AssetDatabase::ReleaseAsset<LineCount>("text/notes");
  EXPECT_FALSE(AssetDatabase::IsCached("text/notes", Kind::Registered, typeid(LineCount)));
  try {
    // The key is valid and its file exists, so the missing loader is the only reason to fail.
    AssetDatabase::Load<NoLoader>("text/notes");
    FAIL();
  } catch (const engine::InvalidCastException& e) {
    EXPECT_NE(std::string(e.what()).find("No loader is registered"), std::string::npos) << e.what();
  }
}

TEST_F(AssetDatabaseTest, ResourcesLoadByPathUnderResourcesAndMissingIsNull) {
  auto info = engine::Resources::Load<engine::TextAsset>("BuildInfo");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Text(), "throwmerge\n  build 42  \nmain\n");
  // A missing resource gives null, where AssetDatabase::Load throws for an unknown key.
  EXPECT_FALSE(engine::Resources::Load<engine::TextAsset>("Nothing"));
}

TEST_F(AssetDatabaseTest, ReleasedPrefabStaysUsableAndIsFreedWhenPlayStops) {
  auto prefab = AssetDatabase::Acquire<GameObject>("prefabs/ball");
  // This was the only counted use, so from here on the prefab lives through the local reference
  // alone.
  AssetDatabase::ReleaseAsset<GameObject>("prefabs/ball");
  EXPECT_TRUE(prefab);
  EXPECT_NE(prefab->GetComponent<Spinner>(), nullptr);
  // Play stopping destroys it (the leak checker proves the cycles are gone).
}

}  // namespace
