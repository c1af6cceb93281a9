/*
 * Drives menu pages whose opening and closing are animator triggers, and fills the result lines of
 * MenuPageB. ShowValues resolves the formats, hides the lines, then lets SetFormatted write and
 * reactivate those that have a number.
 */
#include "game/ui/MenuPages.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/core/Reflector.h"
#include "game/presentation/AnimatorTriggerHelper.h"
#include "game/ui/LocalizedLabel.h"

namespace game {

void MenuPageBase::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_animator", m_animator);
  r.Field("m_menu", m_menu);
}

engine::Task<> MenuPageBase::PlayAsync(bool open, engine::CancellationToken token) {
  // This is a plain function, not a coroutine, so the reset has already happened when the caller
  // receives the task.
  if (open) m_menu->Reset();
  return AnimatorTriggerHelper::SetTriggerAndWaitAsync(*m_animator, open, token);
}

void MenuPageB::Reflect(engine::Reflector& r) {
  MenuPageBase::Reflect(r);
  r.Field("m_firstText", m_firstText);
  r.Field("m_firstKey", m_firstKey);
  r.Field("m_secondText", m_secondText);
  r.Field("m_secondKey", m_secondKey);
  r.Field("m_thirdText", m_thirdText);
  r.Field("m_thirdKey", m_thirdKey);
  r.Field("m_firstFormat", m_firstFormat);
  r.Field("m_secondFormat", m_secondFormat);
  r.Field("m_thirdFormat", m_thirdFormat);
}

void MenuPageB::SetFormatted(engine::ui::Text& text, const std::string& format, const NumberRecord& record) {
  std::string shown;
  try {
    // The format is known only at run time, so fmt checks it here and throws on a mistake. "{0}"
    // with 1200 gives "1200".
    shown = fmt::format(fmt::runtime(format), record.Value.Value);
  } catch (const fmt::format_error&) {
    shown = format;  // a broken format shows as written
  }
  text.SetText(shown);
  text.GetGameObject()->SetActive(true);
}

void MenuPageB::ShowValues(const NumberRecordSet& values) {
  // Each result is stored back into its member, so the next call passes the last resolved format
  // as the fallback, not the serialized one.
  m_firstFormat = LocalizedLabel::Resolve({FormatTable, m_firstKey, m_firstFormat});
  m_secondFormat = LocalizedLabel::Resolve({FormatTable, m_secondKey, m_secondFormat});
  m_thirdFormat = LocalizedLabel::Resolve({FormatTable, m_thirdKey, m_thirdFormat});
  engine::ui::Text* lines[] = {m_firstText.Get(), m_secondText.Get(), m_thirdText.Get()};
  for (engine::ui::Text* line : lines) {
    if (line) line->GetGameObject()->SetActive(false);
  }
  // A missing array differs from an empty one: an empty array skips this branch and the loop,
  // leaving the three lines hidden.
  if (!values.Records) {
    for (engine::ui::Text* line : lines) {
      if (line) line->GetGameObject()->SetActive(true);
    }
    return;
  }
  for (const NumberRecord& record : *values.Records) {
    if (!record.Value.HasValue) continue;
    // Kinds run against the array order: kind 1 uses lines[2] and kind 3 uses lines[0]. A line
    // that is not set is skipped.
    if (record.Kind == 1 && lines[2]) SetFormatted(*lines[2], m_thirdFormat, record);
    if (record.Kind == 2 && lines[1]) SetFormatted(*lines[1], m_secondFormat, record);
    if (record.Kind == 3 && lines[0]) SetFormatted(*lines[0], m_firstFormat, record);
  }
}

}  // namespace game
