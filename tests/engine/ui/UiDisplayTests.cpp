// The test canvas of content/ in a real window: the panel, the selected (highlighted) button and the
// Japanese and Russian label text show in the pixels read back.

#include <gtest/gtest.h>

#include "engine/app/Window.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using namespace testsupport;

bool Near(Color32 a, Color c, int tolerance = 6) {
  const Color32 b(c);
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(UiDisplayTest, TestCanvasShowsPanelHighlightedButtonAndLabelText) {
  std::string error;
  WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  auto window = Window::Open(settings, error);
  ASSERT_NE(window, nullptr) << error;
  KeepGlDriversLoaded();
  auto renderer = std::make_shared<GlRenderBackend>();
  Screen::SetDriver(window.get());
  RenderSystem::SetBackend(renderer);
  {
    testing::TestWorld world;
    SceneManager::LoadScene("scenes/ui-test");
    world.Step(12);  // past the colour fade of the first selection
    EXPECT_EQ(world.CountLogs(LogType::Error) + world.CountLogs(LogType::Exception), 0);
    Ref<Texture2D> picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
    ASSERT_TRUE(renderer->ReadPixels(*picture));

    EventSystem* events = EventSystem::Current();
    ASSERT_NE(events, nullptr);
    GameObject* first = events->CurrentSelectedGameObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Button 1");
    Button* button = first->GetComponent<Button>();
    GameObject* panel = first->GetTransform()->Parent()->Parent()->GetGameObject();
    const Color panelColor = panel->GetComponent<Image>()->Color();

    // The panel: a point inside it, left of the menu and below the title.
    const auto pc = Rt(panel)->GetWorldCorners();
    EXPECT_TRUE(Near(picture->GetPixel(static_cast<int>(pc[0].x) + 10, static_cast<int>(pc[0].y) + 100), panelColor));

    // The selected button: its colour block's selected colour, at its left end (no text there).
    const auto bc = Rt(first)->GetWorldCorners();
    const int by = static_cast<int>((bc[0].y + bc[1].y) / 2);
    EXPECT_TRUE(Near(picture->GetPixel(static_cast<int>(bc[0].x) + 24, by), button->Colors().m_SelectedColor));

    // The label: white glyph pixels inside its rectangle, on the button's colour.
    Text* label = first->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetText().find("スタート"), std::string::npos);
    EXPECT_NE(label->GetText().find("Начать"), std::string::npos);
    const auto lc = Rt(label->GetGameObject())->GetWorldCorners();
    int textPixels = 0;
    for (int y = static_cast<int>(lc[0].y); y < static_cast<int>(lc[1].y); ++y) {
      for (int x = static_cast<int>(lc[0].x); x < static_cast<int>(lc[2].x); ++x) {
        const Color32 p = picture->GetPixel(x, y);
        if (p.r > 235 && p.g > 235 && p.b > 235) ++textPixels;
      }
    }
    EXPECT_GT(textPixels, 300);
    // Glyphs of both scripts are drawn: the label's characters come from two faces.
    bool latinCyrillic = false, cjk = false;
    for (const auto& c : label->TextInfo().characters) {
      if (c.codePoint == U'Н') latinCyrillic = c.isVisible;
      if (c.codePoint == U'ス') cjk = c.isVisible;
    }
    EXPECT_TRUE(latinCyrillic);
    EXPECT_TRUE(cjk);
  }
  RenderSystem::SetBackend(nullptr);
  Screen::SetDriver(nullptr);
  renderer.reset();
  window.reset();
}

}  // namespace
}  // namespace engine::ui
