#pragma once
// InfoPagesState: the information pages, reached from the main menu and left only to it. The
// horizontal axis (or the page entries) steps to the previous or next page with wrap-around, the
// vertical axis scrolls the page, and confirm, cancel and the third button return to the main menu.
// Input is read from half a second after the view opened. Each visit loads its own view (the first
// page shown) and releases it on every way out.

#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"
#include "game/framework/SequenceHandle.h"
#include "game/ui/ScrollWidgets.h"
#include "game/ui/ViewInterfaces.h"

namespace game {

class InfoPagesState final : public RootFlowState, public ScreenAnchor {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // The view of the running visit (null between visits).
  ScrollPageSwitcher* Pages() const { return m_pages.Get(); }

 private:
  static bool PollInput(InfoPagesState* state);
  void Leave();

  IScrollableView* m_scrollable = nullptr;
  engine::Ref<ScrollPageSwitcher> m_pages;
  SequenceHandle m_inputSequence;
};

}  // namespace game
