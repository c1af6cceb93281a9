// The text warp: the middle character raised by the curve and level, the sides tilted, an empty
// text left alone.

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/testing/TestWorld.h"
#include "game/presentation/TextCurveWarp.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace game {
namespace {

using engine::ui::Text;

// Compares the character vertices of a warped text with those of an equal text that has no warp.
// MakeText gives each text its own canvas and a wide box without wrapping, so the nine letters
// stay on one line. Once the warp has run, HavePropertiesChanged is false again, which the tests
// use as the sign that the layout is settled.
class Warp : public ::testing::Test {
 protected:
  Warp() { engine::AssetDatabase::SetContentRoots({TM_TEST_CONTENT_DIR}); }
  Text* MakeText(const char* s) {
    auto* canvas = engine::ui::testsupport::MakeCanvas();
    auto* go = engine::ui::testsupport::MakeBox("Text", canvas->GetGameObject(), {1200, 200});
    Text* t = go->AddComponent<Text>();
    t->SetFontSize(48);
    t->SetEnableWordWrapping(false);
    t->SetText(s);
    return t;
  }
  engine::testing::TestWorld world;
};

TEST_F(Warp, MiddleRaisedAndLevelSidesTilted) {
  Text* reference = MakeText("HHHHHHHHH");
  reference->ForceMeshUpdate();
  const std::vector<engine::ui::TextCharacterInfo> before = reference->TextInfo().characters;
  ASSERT_EQ(before.size(), 9u);
  Text* text = MakeText("HHHHHHHHH");
  auto* warp = text->GetGameObject()->AddComponent<TextCurveWarp>();
  world.Step(3);
  EXPECT_FALSE(text->HavePropertiesChanged());
  const auto& after = text->TextInfo().characters;
  // Index 4 has four characters on either side, so it is raised but keeps vertices 0 and 3 level.
  const auto& mid = after[4];
  EXPECT_NEAR(mid.vertices[0].y - before[4].vertices[0].y, 25.0f, 1.5f);
  EXPECT_NEAR(mid.vertices[0].y, mid.vertices[3].y, 0.5f);
  EXPECT_GT(after[0].vertices[3].y, after[0].vertices[0].y);  // left: tilts upwards
  EXPECT_LT(after[8].vertices[3].y, after[8].vertices[0].y);  // right: downwards
  // A change of the text warps again from the new layout.
  text->SetText("HHHHHHHHH ");
  // The trailing space makes the string differ from the old one while the visible letters stay the
  // same.
  EXPECT_TRUE(text->HavePropertiesChanged());
  world.Step(3);
  EXPECT_FALSE(text->HavePropertiesChanged());
  EXPECT_GT(text->TextInfo().characters[0].vertices[3].y, text->TextInfo().characters[0].vertices[0].y);
  (void)warp;
}

TEST_F(Warp, EmptyTextIsLeftAlone) {
  Text* text = MakeText("");
  text->GetGameObject()->AddComponent<TextCurveWarp>();
  world.Step(2);
  EXPECT_TRUE(text->TextInfo().characters.empty());
}

}  // namespace
}  // namespace game
