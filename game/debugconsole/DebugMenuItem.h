#pragma once
// DebugMenuItem: the component on every console menu row, group and line: the builder labels it
// through it, links rows into the navigation order (Previous, Next) and highlights the selected one.
// Submit and MoveHorizontal publish on the item's own streams, which pass values on only while the
// item is selected.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace game::debugconsole {

class DebugMenuItem final : public engine::MonoBehaviour {
 public:
  static constexpr engine::Color HighlightColor{1.0f, 0.0f, 0.0f, 0.4f};

  std::string_view TypeName() const override { return "DebugMenuItem"; }
  void Reflect(engine::Reflector& r) override;

  // The label element's text ("" without one).
  std::string Label() const;
  void SetLabel(std::string_view text);

  void Select();
  void Deselect();
  bool IsSelected() const noexcept { return m_isSelected; }
  void Submit();
  void MoveHorizontal(float x);
  // Submits made while selected.
  engine::rx::Observable<engine::rx::Unit> Submitted() const;
  // Horizontal moves made while selected.
  engine::rx::Observable<float> HorizontalMoved() const;

  DebugMenuItem* Previous() const { return m_previous.Get(); }
  DebugMenuItem* Next() const { return m_next.Get(); }
  // Raw links: they still name a removed row until the rows are linked again.
  const engine::Ref<DebugMenuItem>& PreviousLink() const noexcept { return m_previous; }
  const engine::Ref<DebugMenuItem>& NextLink() const noexcept { return m_next; }
  void SetPrevious(DebugMenuItem* item) { m_previous = engine::Ref<DebugMenuItem>(item); }
  void SetNext(DebugMenuItem* item) { m_next = engine::Ref<DebugMenuItem>(item); }

  engine::Ref<engine::ui::Text> m_label;
  engine::Ref<engine::ui::Graphic> m_background;

 protected:
  void Awake() override;

 private:
  void SaveNormalColor();

  engine::Color m_normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool m_normalSaved = false;
  engine::Ref<DebugMenuItem> m_previous;
  engine::Ref<DebugMenuItem> m_next;
  engine::rx::Subject<engine::rx::Unit> m_submitted;
  engine::rx::Subject<float> m_horizontal;
  bool m_isSelected = false;
};

}  // namespace game::debugconsole
