#pragma once
// The options screen's views. OptionsView is the view as the front-end root loads and hands it on:
// a menu panel over its list (IMenuView) whose open resets the list and then plays the show
// animation, and whose close plays the hide animation. The two layouts derive from it:
//   CommonOptionsView (the handheld layout): cancel, language, volume 1 to 3, confirm.
//   DesktopOptionsView (the PC layout, final): the same and the screen mode and resolution rows.
// The entries' order in the menu list is the prefab's; both layouts list confirm last.
//
// OptionValueSelectorMenuItem: the selector the options rows use; each value is a localised text
// (a reference with an empty table shows its fallback text as it stands), and the index -1 (a saved
// value that is none of the row's values) shows the row's unset text instead of failing.

#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/ValueSelectorMenuItem.h"

namespace game {

class OptionValueSelectorMenuItem final : public ListValueSelectorMenuItem<LocalizedStringRef, LocalizedLabel> {
 public:
  ENGINE_TYPE_NAME(OptionValueSelectorMenuItem)
  void Reflect(engine::Reflector& r) override;
  // Shows the value at index, or the unset text for -1; another index outside the values throws
  // ArgumentOutOfRangeException.
  void Apply(int index) override;
  const LocalizedStringRef& UnsetValue() const noexcept { return m_unsetValue; }

 private:
  LocalizedStringRef m_unsetValue;
};

class OptionsView : public MenuPanelBase {
 public:
  ENGINE_TYPE_NAME(OptionsView)
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
};

class CommonOptionsView : public OptionsView {
 public:
  ENGINE_TYPE_NAME(CommonOptionsView)
  void Reflect(engine::Reflector& r) override;

  ButtonMenuItem* CancelEntry() const { return m_cancelEntry.Get(); }
  ValueSelectorMenuItem* LanguageEntry() const { return m_languageEntry.Get(); }
  ValueSelectorMenuItem* Volume1Entry() const { return m_volume1Entry.Get(); }
  ValueSelectorMenuItem* Volume2Entry() const { return m_volume2Entry.Get(); }
  ValueSelectorMenuItem* Volume3Entry() const { return m_volume3Entry.Get(); }
  ButtonMenuItem* ConfirmEntry() const { return m_confirmEntry.Get(); }
  void SetEntries(ButtonMenuItem* cancel, ValueSelectorMenuItem* language, ValueSelectorMenuItem* volume1,
                  ValueSelectorMenuItem* volume2, ValueSelectorMenuItem* volume3, ButtonMenuItem* confirm);

 protected:
  engine::Ref<ButtonMenuItem> m_cancelEntry;
  engine::Ref<ValueSelectorMenuItem> m_languageEntry;
  engine::Ref<ValueSelectorMenuItem> m_volume1Entry;
  engine::Ref<ValueSelectorMenuItem> m_volume2Entry;
  engine::Ref<ValueSelectorMenuItem> m_volume3Entry;
  engine::Ref<ButtonMenuItem> m_confirmEntry;
};

class DesktopOptionsView final : public CommonOptionsView {
 public:
  ENGINE_TYPE_NAME(DesktopOptionsView)
  void Reflect(engine::Reflector& r) override;

  ValueSelectorMenuItem* FullScreenEntry() const { return m_fullScreenEntry.Get(); }
  ValueSelectorMenuItem* ResolutionEntry() const { return m_resolutionEntry.Get(); }
  void SetDisplayEntries(ValueSelectorMenuItem* fullScreen, ValueSelectorMenuItem* resolution) {
    m_fullScreenEntry = fullScreen;
    m_resolutionEntry = resolution;
  }

 private:
  engine::Ref<ValueSelectorMenuItem> m_fullScreenEntry;
  engine::Ref<ValueSelectorMenuItem> m_resolutionEntry;
};

}  // namespace game
