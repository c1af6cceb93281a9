// The localization test scene in a real window: in english, japanese, koreana and russian every
// label shows the table's text, and glyph pixels are drawn inside every label (no empty label).
// The pictures are written to the build tree's screenshots/ folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/LocalizeStringEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/language/LanguageManager.h"
#include "game/ui/LocalizedFontSwitcher.h"
#include "tests/engine/render/GlTestSupport.h"

namespace game {
namespace {

using namespace engine;

// The scene is loaded once and the language is switched in place. Each pass waits for the font
// changes, reads the frame back, then checks every label for its string, its font's coverage and
// its drawn pixels. The inner block ends the world's life before the backend and the window it
// draws with are taken away.
TEST(LocalizationDisplayTest, TheMenuShowsTextInEveryLanguage) {
  std::string error;
  WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  auto window = Window::Open(settings, error);
  ASSERT_NE(window, nullptr) << error;
  KeepGlDriversLoaded();
  auto renderer = std::make_shared<GlRenderBackend>();
  // Screen receives a bare pointer while the local unique owner keeps the window, so the window
  // has to stay alive until the driver is cleared at the end.
  Screen::SetDriver(window.get());
  RenderSystem::SetBackend(renderer);
  {
    engine::testing::TestWorld world;
    SceneManager::LoadScene("scenes/localization-test");
    std::vector<ui::LocalizeStringEvent*> labels;
    for (auto* l : FindObjectsOfType<ui::LocalizeStringEvent>()) labels.push_back(l);
    // Fixing the number at seven keeps the loops below from passing quietly when the scene yields
    // fewer labels or none.
    ASSERT_EQ(labels.size(), 7u);
    for (const char* language : {"english", "japanese", "koreana", "russian"}) {
      SCOPED_TRACE(language);
      LanguageManager::Instance().ChangeLanguageAsync(language).Forget();
      // The change was started with Forget, so no task is left to await; the labels' font
      // switchers tell when it has arrived. Every label object must carry a LocalizedFontSwitcher,
      // because the component is used without a null check.
      ASSERT_TRUE(world.StepUntil([&] {
        for (auto* l : labels) {
          if (l->GetComponent<LocalizedFontSwitcher>()->FontChangePending()) return false;
        }
        return true;
      }, 30));
      world.Step(2);
      Ref<Texture2D> picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
      ASSERT_TRUE(renderer->ReadPixels(*picture));
      std::filesystem::create_directories(TM_SCREENSHOT_DIR);
      picture->WritePNG(std::filesystem::path(TM_SCREENSHOT_DIR) / (std::string("localization-") + language + ".png"));
      for (auto* l : labels) {
        const auto& ref = l->StringReference();
        auto* text = l->GetComponent<ui::Text>();
        EXPECT_EQ(text->GetText(), LocalizationSettings::GetLocalizedString(ref.TableReference(), ref.TableEntryReference()));
        EXPECT_TRUE(text->Font()->MissingCharacters(text->GetText()).empty()) << text->GetText();
        // Corner 0 gives the lower left, corner 1 the upper y and corner 2 the right x. The values
        // are used directly as picture coordinates, with fractions cut off by the casts.
        const auto corners = static_cast<ui::RectTransform*>(l->GetTransform())->GetWorldCorners();
        int textPixels = 0;
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[1].y); ++y) {
          for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
            const Color32 p = picture->GetPixel(x, y);
            // Counts light pixels only: (255, 255, 160) counts, (255, 255, 150) does not, since
            // each bound is exclusive.
            if (p.r > 200 && p.g > 200 && p.b > 150) ++textPixels;
          }
        }
        // The string check above reads only the component; this one fails when the right string is
        // set but too little of it reaches the screen. At least 61 light pixels are needed.
        EXPECT_GT(textPixels, 60) << text->GetText();
      }
    }
    EXPECT_EQ(world.CountLogs(LogType::Error) + world.CountLogs(LogType::Exception), 0);
  }
  // The global hooks are cleared before the objects they refer to are destroyed, and the backend
  // goes before the window.
  RenderSystem::SetBackend(nullptr);
  Screen::SetDriver(nullptr);
  renderer.reset();
  window.reset();
}

}  // namespace
}  // namespace game
