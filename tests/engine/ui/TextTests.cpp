// Text: fonts from the system's font packages, the fallback chain, wrapping and overflow of long
// lines, the colour tag, preferred sizes, and the drawn geometry walked headless.

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using namespace testsupport;

// One sample line per language of the game.
struct Sample {
  // Shown only through SCOPED_TRACE, so that a failure in the loop names the language it came
  // from.
  const char* language;
  const char* line;
};
constexpr Sample Samples[] = {
    {"japanese", "ゲームを始める。設定を変更しますか？"},
    {"english", "Start the game. Change the settings?"},
    {"tchinese", "開始遊戲。變更設定嗎？"},
    {"schinese", "开始游戏。更改设置吗？"},
    {"koreana", "게임을 시작합니다. 설정을 변경하시겠습니까?"},
    {"portuguese", "Começar o jogo. Alterar as configurações?"},
    {"russian", "Начать игру. Изменить настройки?"},
    {"german", "Spiel starten. Einstellungen ändern? Größe"},
    {"french", "Commencer la partie. Modifier les paramètres ? Œuvre"},
    {"spanish", "Comenzar el juego. ¿Cambiar la configuración? Año"},
    {"italian", "Inizia il gioco. Modificare le impostazioni? Città"},
};

// Two questions are asked of the default font. MissingCharacters must come back empty for each
// sample with the fallbacks in play, while HasCharacter with false asks the font's own face alone,
// which tells a character it holds itself from one it borrows.
TEST(FontAssetTest, EveryCharacterOfEachLanguageHasAGlyph) {
  testing::TestWorld world;
  FontAsset* font = FontAsset::Default();
  ASSERT_NE(font, nullptr);
  // Stops here when there is no face, since the glyph checks below would then fail one by one and
  // hide the single cause.
  ASSERT_TRUE(font->HasFace()) << "the default font's face was not found";
  EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
  for (const Sample& s : Samples) {
    SCOPED_TRACE(s.language);
    EXPECT_TRUE(font->MissingCharacters(s.line).empty());
  }
  // Kana come from the CJK fallback, Cyrillic from the face itself.
  EXPECT_FALSE(font->HasCharacter(U'ゲ', false));
  EXPECT_TRUE(font->HasCharacter(U'Ж', false));
  // GetGlyph writes into owner the font that supplied the glyph, which for a borrowed glyph is not
  // the font that was asked.
  FontAsset* owner = nullptr;
  ASSERT_NE(font->GetGlyph(U'ゲ', 24, &owner), nullptr);
  EXPECT_NE(owner, font);
  EXPECT_EQ(owner->FamilyName(), "Noto Sans CJK JP");
  EXPECT_EQ(world.CountLogs(LogType::Error), 0);
}

TEST(FontAssetTest, AMissingGlyphIsLoggedOnceAndDrawnAsABox) {
  testing::TestWorld world;
  FontAsset* font = FontAsset::Default();
  FontAsset* owner = nullptr;
  const Glyph* box = font->GetGlyph(0xE123, 20, &owner);  // private use: no face has it
  ASSERT_NE(box, nullptr);
  EXPECT_GT(box->width, 0);
  // The same code point and size again: the count of one below shows that a repeated request adds
  // no second warning.
  font->GetGlyph(0xE123, 20, &owner);
  EXPECT_EQ(world.CountLogs(LogType::Warning), 1);
  EXPECT_TRUE(world.HasLog(LogType::Warning, "U+E123"));
}

// Create hands back an object even when the file is not found, so a caller learns of the failure
// from HasFace and the error log, not from a null result.
TEST(FontAssetTest, AnAbsentFontFileIsAnErrorNotASilentBlank) {
  testing::TestWorld world;
  Ref<FontAsset> font = FontAsset::Create("NoSuchFace.ttf");
  EXPECT_FALSE(font->HasFace());
  EXPECT_TRUE(world.HasLog(LogType::Error, "NoSuchFace.ttf"));
}

// The canvas is made by the first MakeText, so a test that uses m_canvas directly has to call
// MakeText before that. Character positions and line counts are read after a Step of the world,
// once the layout has run.
class TextFixture : public ::testing::Test {
 protected:
  Text* MakeText(const char* text, Vector2 size) {
    if (!m_canvas) m_canvas = MakeCanvas();
    GameObject* go = MakeBox("Text", m_canvas->GetGameObject(), size);
    Text* t = go->AddComponent<Text>();
    t->SetFontSize(24);
    t->SetText(text);
    return t;
  }
  // Rebuilds the string from the characters laid out, not from GetText, so a tag that was consumed
  // is absent and one kept as text is present. Code points up to U+FFFF are covered, in one to
  // three bytes: U+0416 gives 0xC0 | 0x10 and 0x80 | 0x16, the bytes D0 96.
  static std::string Shown(const Text& t) {
    std::string out;
    for (const auto& c : t.TextInfo().characters) {
      char32_t cp = c.codePoint;
      // Back to UTF-8 for the comparison.
      if (cp < 0x80) out += static_cast<char>(cp);
      else if (cp < 0x800) out += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
      else out += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    return out;
  }
  // Right edge of the laid-out text in the rectangle's own coordinates, whose zero is the centre.
  // An invisible character such as a space counts only with its origin, so its advance past the
  // edge is no overflow. With no characters the result stays at -1e9 and would pass any upper
  // bound, so check elsewhere that text is there.
  static float MaxRight(const Text& t) {
    float r = -1e9f;
    for (const auto& c : t.TextInfo().characters) r = std::max(r, c.isVisible ? c.topRight.x : c.origin.x);
    return r;
  }
  testing::TestWorld m_world;
  Canvas* m_canvas = nullptr;
};

TEST_F(TextFixture, LongRussianAndJapaneseLinesWrapWithinTheWidth) {
  Text* ru = MakeText("Чтобы начать новую игру, выберите режим и нажмите кнопку подтверждения", {300, 400});
  Text* ja = MakeText("新しいゲームを始めるには、モードを選んで決定ボタンを押してください。", {300, 400});
  m_world.Step();
  for (Text* t : {ru, ja}) {
    SCOPED_TRACE(t->GetText());
    EXPECT_GE(t->TextInfo().lineCount, 2);
    EXPECT_LE(MaxRight(*t), 150.5f);  // the rectangle runs from -150 to 150
    EXPECT_FALSE(t->TextInfo().truncated);
  }
  // Russian breaks between words: every line after the first starts with a letter, no space.
  int line = 0;
  // A change of lineNumber marks the first character of a new line. As line starts at 0, the
  // opening character of the text itself is not examined.
  for (const auto& c : ru->TextInfo().characters) {
    if (c.lineNumber != line) {
      line = c.lineNumber;
      EXPECT_NE(c.codePoint, U' ');
    }
  }
  // Japanese never starts a line with closing punctuation.
  line = 0;
  for (const auto& c : ja->TextInfo().characters) {
    if (c.lineNumber != line) {
      line = c.lineNumber;
      EXPECT_NE(c.codePoint, U'、');
      EXPECT_NE(c.codePoint, U'。');
    }
  }
}

// At font size 24 a box 40 high has room for one line, so the rest of each sentence is what does
// not fit. The same Japanese sentence is cut in both modes to set them side by side.
TEST_F(TextFixture, EllipsisAndTruncateCutWhatDoesNotFit) {
  Text* ru = MakeText("Чтобы начать новую игру, выберите режим и нажмите кнопку подтверждения", {300, 40});
  ru->SetOverflowMode(TextOverflowModes::Ellipsis);
  Text* ja = MakeText("新しいゲームを始めるには、モードを選んで決定ボタンを押してください。", {300, 40});
  ja->SetOverflowMode(TextOverflowModes::Ellipsis);
  Text* cut = MakeText("新しいゲームを始めるには、モードを選んで決定ボタンを押してください。", {300, 40});
  cut->SetOverflowMode(TextOverflowModes::Truncate);
  m_world.Step();
  for (Text* t : {ru, ja}) {
    SCOPED_TRACE(t->GetText());
    EXPECT_EQ(t->TextInfo().lineCount, 1);
    EXPECT_TRUE(t->TextInfo().truncated);
    // The ellipsis is a laid-out character like the others, so the MaxRight check that follows
    // includes it: text has to give way until the mark fits too.
    EXPECT_EQ(t->TextInfo().characters.back().codePoint, 0x2026u);
    EXPECT_LE(MaxRight(*t), 150.5f);
  }
  EXPECT_EQ(cut->TextInfo().lineCount, 1);
  EXPECT_NE(cut->TextInfo().characters.back().codePoint, 0x2026u);
  // Both boxes hold the same sentence, and each of its characters takes three bytes in UTF-8, so a
  // third of the byte size is its full character count: 102 / 3 = 34.
  EXPECT_LT(cut->TextInfo().characters.size(), ja->GetText().size() / 3);
}

// Colours nest: a closing tag brings back the colour that was in force before its opening tag, so
// d is red again after the green c, and e is white.
TEST_F(TextFixture, ColourTagColoursItsCharactersAndUnknownTagsStay) {
  Text* t = MakeText("a<color=#FF0000>b<color=green>c</color>d</color>e <b>f", {600, 100});
  t->SetColor(Color::White());
  m_world.Step();
  EXPECT_EQ(Shown(*t), "abcde <b>f");
  // Consumed tags leave no entry here, so the indices follow the shown text: 0 is a and 4 is e.
  const auto& c = t->TextInfo().characters;
  EXPECT_EQ(c[0].color, Color32(255, 255, 255, 255));
  EXPECT_EQ(c[1].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(c[2].color, Color32(0, 255, 0, 255));
  EXPECT_EQ(c[3].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(c[4].color, Color32(255, 255, 255, 255));
}

TEST_F(TextFixture, LiteralTextShowsItsTagsAsWrittenInsideRichText) {
  // Outside text wrapped by AppendLiteral keeps its tags, even a closing noparse, inside a colour.
  const std::string name = "<color=red>x</color></noparse><color=blue>y";
  std::string shown = "<color=#00FF00>";
  TextLayout::AppendLiteral(shown, name);
  shown += "</color>z";
  Text* t = MakeText(shown.c_str(), {1200, 100});
  t->SetColor(Color::White());
  m_world.Step();
  // Equality also proves that whatever AppendLiteral adds around the name leaves no visible trace.
  EXPECT_EQ(Shown(*t), name + "z");
  const auto& c = t->TextInfo().characters;
  // Bytes of name and laid-out characters share an index only because the name is plain ASCII.
  for (size_t i = 0; i < name.size(); ++i) EXPECT_EQ(c[i].color, Color32(0, 255, 0, 255)) << i;
  EXPECT_EQ(c.back().color, Color32(255, 255, 255, 255)) << "the colour closes after the literal";
}

TEST_F(TextFixture, AlignmentAndPreferredSizeDriveALayout) {
  Text* t = MakeText("Options", {400, 100});
  t->SetAlignment(TextAnchor::MiddleRight);
  m_world.Step();
  // The box is 400 wide around its centre, so right-aligned text ends near 200.
  EXPECT_NEAR(MaxRight(*t), 200, 3.0f);
  // The preferred width comes from the text, not the box: it has to stay below 150 although the
  // rectangle is 400 wide.
  const Vector2 pref = t->GetPreferredValues();
  EXPECT_GT(pref.x, 50);
  EXPECT_LT(pref.x, 150);
  EXPECT_GT(pref.y, 20);
  // A fitter sizes the text's rectangle to it.
  auto* fitter = t->GetGameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  // The fitter acts during the step, and only on the width, as no vertical fit was set.
  m_world.Step();
  EXPECT_NEAR(Rt(t->GetGameObject())->GetRect().width, pref.x, 1e-3f);
  // SetText with a format.
  t->SetText("{0:1} pts", 12.25f);
  EXPECT_EQ(t->GetText(), "12.2 pts");
  t->SetText("{0}", 3.0f);
  EXPECT_EQ(t->GetText(), "3");
}

TEST_F(TextFixture, TheNullRendererWalksTheBatches) {
  auto backend = std::make_shared<NullRenderBackend>();
  // Installed before the step so that the frame's draws reach this backend and LastUiDrawCount can
  // be compared with the batches.
  RenderSystem::SetBackend(backend);
  Text* ru = MakeText("Начать", {300, 60});
  Text* ja = MakeText("始める", {300, 60});
  GameObject* panel = MakeBox("Panel", m_canvas->GetGameObject(), {100, 100});
  panel->AddComponent<Image>()->SetColor({0.2f, 0.3f, 0.4f, 1});
  m_world.Step();
  const UiDrawList& list = UiSystem::DrawList();
  // Latin/Cyrillic atlas, CJK atlas, untextured panel.
  EXPECT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(backend->LastUiDrawCount(), 3);
  // One quad of six indices for each letter and one for the panel: six letters, three letters and
  // one panel make 10 quads, or 60 indices.
  EXPECT_EQ(list.indices.size(), (6u + 3u + 1u) * 6u);
  EXPECT_GT(ru->TextInfo().characters.size(), 0u);
  EXPECT_NE(ja->TextInfo().characters[0].font, ru->TextInfo().characters[0].font);
  // The backend is set through a static call and not by the fixture, so it has to be taken out
  // here or later tests would still draw into it.
  RenderSystem::SetBackend(nullptr);
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

TEST(ImageTest, SlicedFilledAndNativeSizeMeshes) {
  testing::TestWorld world;
  Canvas* canvas = testsupport::MakeCanvas();
  Ref<Texture2D> texture = MakeObject<Texture2D>(64, 32);
  Ref<Sprite> sprite = Sprite::Create(texture.Get(), engine::Rect(0, 0, 64, 32));
  sprite->SetBorder({8, 8, 8, 8});
  GameObject* go = testsupport::MakeBox("Image", canvas->GetGameObject(), {200, 100});
  auto* image = go->AddComponent<Image>();
  image->SetSprite(sprite.Get());
  image->SetType(Image::Type::Sliced);
  world.Step();
  // Borders on all four sides cut the sprite into a 3 by 3 grid of quads. Without the centre,
  // eight remain.
  EXPECT_EQ(image->Indices().size(), 9u * 6u);
  // The corners keep the border's size: the first quad spans 8 units.
  const auto& v = image->WorldVertices();
  EXPECT_NEAR(v[2].position.x - v[0].position.x, 8, 1e-3f);
  image->SetFillCenter(false);
  world.Step();
  EXPECT_EQ(image->Indices().size(), 8u * 6u);

  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Horizontal);
  image->SetFillAmount(0.25f);
  world.Step();
  ASSERT_EQ(image->WorldVertices().size(), 4u);
  // A quarter of the 200 wide box.
  EXPECT_NEAR(image->MeshBounds().width, 50, 1e-3f);
  image->SetFillMethod(Image::FillMethod::Radial360);
  image->SetFillAmount(0.5f);
  world.Step();
  // Half of the 200 wide box at its full height of 100.
  EXPECT_NEAR(image->MeshBounds().width, 100, 0.5f);  // half a turn from the bottom: one side
  EXPECT_NEAR(image->MeshBounds().height, 100, 0.5f);

  // Replaces the 200 by 100 box with the size of the sprite's rectangle, 64 by 32.
  image->SetNativeSize();
  world.Step();
  EXPECT_NEAR(testsupport::Rt(go)->GetRect().width, 64, 1e-3f);
  EXPECT_NEAR(testsupport::Rt(go)->GetRect().height, 32, 1e-3f);
}

}  // namespace
}  // namespace engine::ui
