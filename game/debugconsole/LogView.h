#pragma once
// LogView: the newest captured log entries (LogCapture) as coloured rows, oldest at the top.
// Up to m_maxRows (100) rows are made once at start-up from m_rowPrefab under m_content and reused.
// An error, assertion or exception row shows its message, a line feed and its stack trace; every row
// shows at most m_maxLines (5) lines. The capture's Changed only sets a flag (it runs on the logging
// thread); the rows are refreshed in the next Update. Enabling the view refreshes it at once and
// again half a second later (rows laid out by then).
//
// LogRow: one row: a background graphic and a text.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::debugconsole {

class LogRow final : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "LogRow"; }
  void Reflect(engine::Reflector& r) override;

  // The row's rect transform, looked up once.
  engine::ui::RectTransform* Rect();
  void SetColor(const engine::Color& color);
  void SetText(const std::string& text);

  engine::Ref<engine::ui::Graphic> m_graphic;
  engine::Ref<engine::ui::Text> m_text;

 private:
  engine::Ref<engine::ui::RectTransform> m_rect;
};

class LogView final : public engine::MonoBehaviour {
 public:
  ~LogView() override;
  std::string_view TypeName() const override { return "LogView"; }
  void Reflect(engine::Reflector& r) override;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // Empties the capture; the view follows on its next frame.
  void Clear();

  // text cut after its first n lines, each kept with its line feed; text without a line feed is
  // returned whole, and n <= 0 gives "".
  static std::string TruncateLines(const std::string& text, int n);

  const std::vector<engine::Ref<LogRow>>& Rows() const { return m_rows; }

  engine::Ref<engine::Transform> m_content;
  engine::Ref<LogRow> m_rowPrefab;
  int m_maxRows = 100;
  engine::Color m_logColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color m_warningColor{1.0f, 0.92f, 0.016f, 1.0f};
  engine::Color m_errorColor{1.0f, 0.0f, 0.0f, 1.0f};
  int m_maxLines = 5;

 private:
  void Refresh();
  LogRow* GetRow();
  void AttachCapture();

  std::vector<engine::Ref<LogRow>> m_rows;
  float m_rowHeight = 0.0f;
  // Shared with the capture's handler, which may run on another thread after the view is gone.
  std::shared_ptr<std::atomic<bool>> m_dirty = std::make_shared<std::atomic<bool>>(false);
  int m_changedHandler = 0;
  float m_secondRefreshAt = -1.0f;
};

}  // namespace game::debugconsole
