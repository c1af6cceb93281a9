/*
 * Checks that LogView shows captured log entries as coloured rows. The fixture assembles the
 * canvas, a row prefab and the view by hand; the tests log through engine::Log, step the world so
 * that the view catches up with LogCapture, and then read the text and colour of the active rows.
 * A last test covers the line cutting by itself, with no world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/debugconsole/LogCapture.h"
#include "game/debugconsole/LogView.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace game::debugconsole {
namespace {

using namespace engine::ui::testsupport;
using engine::GameObject;

class LogViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderrSink(false);
    LogCapture::Instance().Register();
    // The capture is shared between tests, so entries left by an earlier one would show up as
    // extra rows.
    LogCapture::Instance().Clear();
    engine::ui::Canvas* canvas = MakeCanvas();
    GameObject* content = MakeBox("Content", canvas->GetGameObject(), {800, 600});
    GameObject* prefab = MakeBox("Row", canvas->GetGameObject(), {800, 20});
    auto* row = prefab->AddComponent<LogRow>();
    row->m_graphic = prefab->AddComponent<engine::ui::Image>();
    GameObject* label = MakeBox("Text", prefab, {800, 20});
    row->m_text = label->AddComponent<engine::ui::Text>();
    GameObject* viewObject = MakeUi("LogView", canvas->GetGameObject());
    view = viewObject->AddComponent<LogView>();
    // The content parent and the row prefab are set before the first world step, so the view has
    // both when it starts to make rows.
    view->m_content = content->GetTransform();
    view->m_rowPrefab = row;
  }
  void TearDown() override { engine::Log::SetStderrSink(true); }

  // Rows() can hold rows that are switched off, so what is on show is counted by active objects,
  // in the order of Rows().
  std::vector<LogRow*> ActiveRows() const {
    std::vector<LogRow*> rows;
    for (const auto& row : view->Rows()) {
      if (row && row->GetGameObject()->ActiveSelf()) rows.push_back(row.Get());
    }
    return rows;
  }

  engine::testing::TestWorld world;
  LogView* view = nullptr;
};

TEST_F(LogViewTest, ShowsTheNewestHundredEntriesColouredByType) {
  // Lets the view start before anything is logged.
  world.Step();
  for (int i = 0; i < 150; ++i) engine::Log::Info("info " + std::to_string(i));
  engine::Log::Warning("a warning");
  world.Step();
  const auto rows = ActiveRows();
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(view->Rows().size(), 100u);  // rows are reused
  // There are 151 entries, 0 to 149 and then the warning. The newest hundred start at index 51.
  EXPECT_EQ(rows.front()->m_text->GetText(), "info 51");
  EXPECT_EQ(rows.back()->m_text->GetText(), "a warning");
  EXPECT_EQ(rows.back()->m_graphic->Color(), view->m_warningColor);
  EXPECT_EQ(rows.front()->m_graphic->Color(), view->m_logColor);
}

TEST_F(LogViewTest, AnErrorShowsItsStackTraceCutToFiveLines) {
  world.Step();
  engine::Log::Error("broken");
  world.Step();
  const auto rows = ActiveRows();
  ASSERT_EQ(rows.size(), 1u);
  const std::string& text = rows[0]->m_text->GetText();
  EXPECT_TRUE(text.starts_with("broken\n")) << text;
  // The feed after "broken" counts too, so at most four of the five can come from the stack trace.
  EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 5);
  EXPECT_EQ(rows[0]->m_graphic->Color(), view->m_errorColor);
  view->Clear();
  world.Step();
  EXPECT_TRUE(ActiveRows().empty());
}

TEST(LogViewTruncate, KeepsTheFirstLines) {
  std::string tenLines;
  for (int i = 0; i < 10; ++i) tenLines += "line" + std::to_string(i) + "\n";
  // Each kept line keeps its line feed, the fifth included.
  EXPECT_EQ(LogView::TruncateLines(tenLines, 5), "line0\nline1\nline2\nline3\nline4\n");
  EXPECT_EQ(LogView::TruncateLines("one line", 5), "one line");
  EXPECT_EQ(LogView::TruncateLines("a\nb", 5), "a\nb");
  EXPECT_EQ(LogView::TruncateLines("a\nb", 0), "");
  // The cut is made at a line feed, so text that has none comes back whole even at a limit of 0.
  EXPECT_EQ(LogView::TruncateLines("no feed", 0), "no feed");
}

}  // namespace
}  // namespace game::debugconsole
