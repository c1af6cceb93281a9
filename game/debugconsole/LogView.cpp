/*
 * Shows the newest captured log entries in a pool of reusable rows. The capture's handler,
 * OnEnable and a timed second pass all just raise m_dirty; Update takes the flag and calls
 * Refresh, so rows are touched only from the component's own calls and many messages in one frame
 * cost one refresh. Start must find the prefab and the content transform before it builds the pool
 * and subscribes.
 */
#include "game/debugconsole/LogView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "game/debugconsole/LogCapture.h"

namespace game::debugconsole {

void LogRow::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_graphic", m_graphic);
  r.Field("m_text", m_text);
}

engine::ui::RectTransform* LogRow::Rect() {
  if (!m_rect) m_rect = GetComponent<engine::ui::RectTransform>();
  return m_rect.Get();
}

void LogRow::SetColor(const engine::Color& color) {
  if (m_graphic) m_graphic->SetColor(color);
}

void LogRow::SetText(const std::string& text) {
  if (m_text) m_text->SetText(text);
}

LogView::~LogView() {
  // Covers a view destroyed without OnDestroy; after OnDestroy the id is 0 and nothing is removed
  // twice.
  if (m_changedHandler) LogCapture::Instance().RemoveChanged(m_changedHandler);
}

void LogView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_content", m_content);
  r.Field("m_rowPrefab", m_rowPrefab);
  r.Field("m_maxRows", m_maxRows);
  r.Field("m_logColor", m_logColor);
  r.Field("m_warningColor", m_warningColor);
  r.Field("m_errorColor", m_errorColor);
  r.Field("m_maxLines", m_maxLines);
}

void LogView::AttachCapture() {
  if (m_changedHandler) return;
  std::shared_ptr<std::atomic<bool>> dirty = m_dirty;
  // The handler holds the shared flag and not the view, so a late call stays valid. Relaxed order
  // is enough because the flag carries no data: the entries are read under the capture's lock.
  m_changedHandler = LogCapture::Instance().AddChanged([dirty] { dirty->store(true, std::memory_order_relaxed); });
}

void LogView::Start() {
  if (!m_rowPrefab || !m_content) throw engine::NullReferenceException("LogView needs its row prefab and content transform");
  m_rowPrefab->GetGameObject()->SetActive(false);
  if (auto* rect = m_rowPrefab->Rect()) m_rowHeight = rect->GetRect().height;
  // Each row is activated at once, since GetRow would otherwise hand out the same inactive row
  // again instead of making the next.
  for (int i = 0; i < m_maxRows; ++i) GetRow()->GetGameObject()->SetActive(true);
  m_dirty->store(true);
  AttachCapture();
}

void LogView::OnEnable() {
  m_dirty->store(true);
  m_secondRefreshAt = engine::Time::UnscaledTime() + 0.5f;
}

void LogView::Update() {
  if (m_secondRefreshAt >= 0.0f && engine::Time::UnscaledTime() >= m_secondRefreshAt) {
    m_secondRefreshAt = -1.0f;
    m_dirty->store(true);
  }
  // The flag is cleared before the rows are rebuilt, so a message logged during Refresh sets it
  // again and is picked up by the next Update.
  if (m_dirty->exchange(false)) Refresh();
}

void LogView::OnDestroy() {
  if (m_changedHandler) LogCapture::Instance().RemoveChanged(m_changedHandler);
  m_changedHandler = 0;
}

void LogView::Clear() { LogCapture::Instance().Clear(); }

std::string LogView::TruncateLines(const std::string& text, int n) {
  if (text.find('\n') == std::string::npos) return text;
  std::string out;
  size_t start = 0;
  // With n = 2, "a\nb\nc" gives "a\nb\n". Text ending in a line feed stops the loop when start
  // reaches its size.
  for (int line = 0; line < n && start < text.size(); ++line) {
    const size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      out += text.substr(start);
      break;
    }
    out += text.substr(start, lf - start + 1);
    start = lf + 1;
  }
  return out;
}

LogRow* LogView::GetRow() {
  for (auto& row : m_rows) {
    if (row && !row->GetGameObject()->ActiveSelf()) return row.Get();
  }
  LogRow* row = engine::Instantiate(m_rowPrefab.Get(), m_content.Get());
  m_rows.emplace_back(row);
  return row;
}

void LogView::Refresh() {
  // Releasing every row first lets GetRow reuse them in the order of m_rows, one for each entry.
  for (auto& row : m_rows) {
    if (row) row->GetGameObject()->SetActive(false);
  }
  // Only the rows shown are copied out of the capture (it may hold thousands).
  const size_t limit = m_maxRows > 0 ? static_cast<size_t>(m_maxRows) : 0;
  const std::vector<LogEntry> entries = LogCapture::Instance().Newest(limit);
  for (size_t i = 0; i < entries.size(); ++i) {
    const LogEntry& entry = entries[i];
    LogRow* row = GetRow();
    std::string text = entry.Message;
    engine::Color color = m_errorColor;
    if (entry.Type == engine::LogType::Warning) {
      color = m_warningColor;
    } else if (entry.Type == engine::LogType::Log) {
      color = m_logColor;
    } else {
      text += "\n" + entry.StackTrace;
    }
    row->SetColor(color);
    // The cut covers message and trace together: with 5 lines, a one-line message leaves room for
    // 4 lines of its trace.
    row->SetText(TruncateLines(text, m_maxLines));
    row->GetGameObject()->SetActive(true);
  }
}

}  // namespace game::debugconsole
