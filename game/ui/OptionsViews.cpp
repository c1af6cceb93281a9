/*
 * Implements the options screen's selector rows and its view layouts. Apply picks the text a row
 * shows, PlayAsync resets the list ahead of the show animation, and each layout's Reflect adds its
 * entries to those of its base.
 */
#include "game/ui/OptionsViews.h"

#include "engine/core/Reflector.h"

namespace game {

void OptionValueSelectorMenuItem::Reflect(engine::Reflector& r) {
  ListValueSelectorMenuItem::Reflect(r);
  r.Field("m_unsetValue", m_unsetValue);
}

void OptionValueSelectorMenuItem::Apply(int index) {
  // A row without values keeps its present text, even for -1.
  if (!HasValues()) return;
  if (index != -1) CheckValueIndex(index);
  // -1 has to be handled before the subscript, because as size_t it would become a huge index.
  const LocalizedStringRef& shown = index == -1 ? m_unsetValue : Values[static_cast<size_t>(index)];
  if (LocalizedLabel* label = m_target.Get()) label->SetReference(shown);
}

engine::Task<> OptionsView::PlayAsync(bool open, engine::CancellationToken token) {
  if (open) m_menu->Reset();
  co_await WaitAsync(open, token);
}

void CommonOptionsView::Reflect(engine::Reflector& r) {
  OptionsView::Reflect(r);
  r.Field("m_cancelEntry", m_cancelEntry);
  r.Field("m_languageEntry", m_languageEntry);
  r.Field("m_volume1Entry", m_volume1Entry);
  r.Field("m_volume2Entry", m_volume2Entry);
  r.Field("m_volume3Entry", m_volume3Entry);
  r.Field("m_confirmEntry", m_confirmEntry);
}

// Replaces all six entries at once. Four neighbouring parameters share one type, so swapped
// arguments still compile.
void CommonOptionsView::SetEntries(ButtonMenuItem* cancel, ValueSelectorMenuItem* language, ValueSelectorMenuItem* volume1,
                                   ValueSelectorMenuItem* volume2, ValueSelectorMenuItem* volume3, ButtonMenuItem* confirm) {
  m_cancelEntry = cancel;
  m_languageEntry = language;
  m_volume1Entry = volume1;
  m_volume2Entry = volume2;
  m_volume3Entry = volume3;
  m_confirmEntry = confirm;
}

void DesktopOptionsView::Reflect(engine::Reflector& r) {
  CommonOptionsView::Reflect(r);
  r.Field("m_fullScreenEntry", m_fullScreenEntry);
  r.Field("m_resolutionEntry", m_resolutionEntry);
}

}  // namespace game
