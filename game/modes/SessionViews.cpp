/*
 * Switches two views on and off by activating a game object, and turns a caption key into label
 * text. Both PlayAsync bodies finish without suspending, so an awaiting caller continues with the
 * root already switched. CaptionView::SetValue changes neither visibility nor Busy, so a caption
 * appears only if the root is also open.
 */
#include "game/modes/SessionViews.h"

#include "engine/core/Reflector.h"
#include "game/ui/LocalizedLabel.h"

namespace game {
namespace {

void SetShown(engine::GameObject* root, engine::GameObject* self, bool shown) {
  engine::GameObject* target = root ? root : self;
  if (target) target->SetActive(shown);
}

}  // namespace

void InPlayOverlayView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_root", m_root);
}

engine::Task<> InPlayOverlayView::PlayAsync(bool open, engine::CancellationToken token) {
  (void)token;
  SetShown(m_root.Get(), GetGameObject(), open);
  co_return;
}

void CaptionView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_root", m_root);
  r.Field("m_text", m_text);
}

engine::Task<> CaptionView::PlayAsync(bool open, engine::CancellationToken token) {
  (void)token;
  SetShown(m_root.Get(), GetGameObject(), open);
  co_return;
}

void CaptionView::SetValue(const ViewTextArg& value) {
  // Stored ahead of the label test, so ShownKey() follows the request even when no label is set.
  m_shownKey = value.TextKey;
  std::string text = value.TextKey;
  const size_t slash = text.find('/');
  // "menu/start" gives table "menu" and entry "start"; "a/b/c" splits at the first slash into "a"
  // and "b/c". "/x", "x/" and "1 / 2" stay plain text.
  if (slash != std::string::npos && slash > 0 && slash + 1 < text.size() && text.find(' ') == std::string::npos) {
    LocalizedStringRef reference;
    reference.m_table = text.substr(0, slash);
    reference.m_entry = text.substr(slash + 1);
    text = LocalizedLabel::Resolve(reference);
  }
  if (engine::ui::Text* label = m_text.Get()) label->SetText(text);
}

std::string CaptionView::ShownText() const {
  const engine::ui::Text* label = m_text.Get();
  return label ? label->GetText() : std::string();
}

}  // namespace game
