/*
 * Runs a menu screen as a small state machine. m_open records which view lies over the menu, and
 * m_busy marks a transition in progress. Start binds the rows and opens the menu; from then on
 * Update builds one input chain per frame, chosen by m_open. Submitting an entry starts a task
 * that loads a view, waits for it to show and then clears m_busy, and CloseAsync undoes this in
 * reverse. The tasks share m_life's token, which OnDestroy cancels.
 */
#include "apps/scene-drivers/MenuSceneDriver.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "game/services/input/InputActionNames.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/PlatformTextTables.h"

namespace game {

using Driver = MenuSceneDriver;
namespace ext = MenuViewExtensions;

// Covers the references to scene objects only. m_open, m_busy and the loaded views are run-time
// state and begin at their defaults.
void MenuSceneDriver::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_menu", m_menu);
  r.Field("m_start", m_start);
  r.Field("m_volume", m_volume);
  r.Field("m_window", m_window);
  r.Field("m_language", m_language);
  r.Field("m_info", m_info);
  r.Field("m_quit", m_quit);
  r.Field("m_status", m_status);
  r.Field("m_fade", m_fade);
  r.Field("m_viewParent", m_viewParent);
}

// The text is kept in m_statusText even when no Text is assigned, so Status() works without one.
void MenuSceneDriver::SetStatus(const std::string& text) {
  m_statusText = text;
  if (m_status) m_status->SetText(text);
  engine::Log::Info("menus: " + text);
}

void MenuSceneDriver::Start() {
  m_input = ActionMapScope(GameActionMapName);
  MenuItemBuilder<Driver*>::Begin(*m_start, this).OnSubmit([](Driver* d) { d->OpenDialogAsync().Forget(); });
  MenuItemBuilder<Driver*>::Begin(*m_info, this).OnSubmit([](Driver* d) { d->OpenInfoAsync().Forget(); });
  MenuItemBuilder<Driver*>::Begin(*m_quit, this).OnSubmit([](Driver* d) { d->OpenQuitAsync().Forget(); });
  MenuItemBuilder<Driver*>::BeginSelector(*m_volume, this, 5).OnValueChanged([](Driver* d, int i) {
    d->SetStatus("Volume " + d->m_volume->Values[static_cast<size_t>(i)].Label());
  });
  MenuItemBuilder<Driver*>::BeginSelector(*m_window, this, 1).OnValueChanged([](Driver* d, int i) {
    d->SetStatus("Window: " + d->m_window->Values[static_cast<size_t>(i)]);
  });
  MenuItemBuilder<Driver*>::BeginSelector(*m_language, this, 0).OnValueChanged([](Driver* d, int i) {
    d->SetStatus("Language: " + LocalizedLabel::Resolve(d->m_language->Values[static_cast<size_t>(i)]));
  });
  m_menu->Open();
  OpenMenuAsync().Forget();
}

engine::Task<> MenuSceneDriver::OpenMenuAsync() {
  // Keeps Update from reading input until the menu has finished opening.
  m_busy = true;
  if (m_fade) {
    m_fade->ShowImmediate();
    // The hide is started but not awaited, so it runs alongside the menu's opening instead of
    // delaying it.
    m_fade->HideAsync(0).Forget();
  }
  co_await AwaitViewAsync(m_menu.Get(), true, m_life.Token());
  m_busy = false;
}

void MenuSceneDriver::OnDestroy() { m_life.Cancel(); }

// Gives null for None and Info. Update handles those two states before it gets to the calls that
// use this, and the information pages are driven through m_pages instead.
IMenuView* MenuSceneDriver::TopMenu() const {
  switch (m_open) {
    case Open::Dialog: return m_dialog.GetView<IMenuView>();
    case Open::Quit: return m_quitView.GetView<IMenuView>();
    default: return nullptr;
  }
}

void MenuSceneDriver::Update() {
  // No chain is built during a transition, so bound input cannot act on a view that is still
  // loading or closing. Entries submitted by pointer bypass this check, which is why the open and
  // close tasks test m_busy themselves.
  if (m_busy) return;
  const auto binder = InputBinder<Driver*>::Create(m_input.Actions(), this);
  if (m_open == Open::None) {
    binder.OnAxis2PositiveRepeat([](Driver* d) { ext::SelectPrevious(d->m_menu.Get()); })
        .OnAxis2NegativeRepeat([](Driver* d) { ext::SelectNext(d->m_menu.Get()); })
        .OnAxis1PositiveRepeat([](Driver* d) { ext::ChangeValue(d->m_menu.Get(), 0, 1); })
        .OnAxis1NegativeRepeat([](Driver* d) { ext::ChangeValue(d->m_menu.Get(), 0, -1); })
        .OnButton3([](Driver* d) { ext::Submit(d->m_menu.Get()); });
    return;
  }
  if (m_open == Open::Info) {
    binder.OnAxis1PositiveRepeat([](Driver* d) { d->m_pages.View->Step(1); })
        .OnAxis1NegativeRepeat([](Driver* d) { d->m_pages.View->Step(-1); })
        .WhileAxis2([](Driver* d, float v) { d->m_pages.View->ScrollBoth({0, v}); })
        .OnButton4([](Driver* d) { d->CloseAsync().Forget(); });
    return;
  }
  binder.OnAxis2PositiveRepeat([](Driver* d) { ext::SelectPrevious(d->TopMenu()); })
      .OnAxis2NegativeRepeat([](Driver* d) { ext::SelectNext(d->TopMenu()); })
      .OnButton3([](Driver* d) {
        IMenuView* top = d->TopMenu();
        ext::Submit(top);
        if (d->m_open == Open::Dialog) d->OnChoice(top->MenuList()->CurrentItem());
      })
      .OnButton4([](Driver* d) { d->CloseAsync().Forget(); });
}

engine::Task<> MenuSceneDriver::OpenDialogAsync() {
  // There is no suspension between this test and setting m_busy, so a second submit cannot slip in
  // and load another view.
  if (m_busy || m_open != Open::None) co_return;
  m_busy = true;
  m_dialog = co_await ScreenViewExtensions::LoadViewAsync<MenuPageA>(PlatformTextTables::Dialog().ChoiceDialogViewKey,
                                                                   m_viewParent.Get(), m_life.Token());
  // Set only once the load has delivered the view, so TopMenu and CloseAsync find a view behind
  // the state they read.
  m_open = Open::Dialog;
  MenuPageA* page = m_dialog.View.Get();
  page->AddListener([this](MenuItem* item) { OnChoice(item); });
  page->Open();
  co_await AwaitViewAsync(page, true, m_life.Token());
  ext::Select(page, 0);
  SetStatus("Choice dialog open");
  m_busy = false;
}

void MenuSceneDriver::OnChoice(MenuItem* item) {
  if (item) SetStatus("Chosen: " + item->GetGameObject()->Name());
}

engine::Task<> MenuSceneDriver::OpenQuitAsync() {
  if (m_busy || m_open != Open::None) co_return;
  m_busy = true;
  m_quitView = co_await ScreenViewExtensions::LoadViewAsync<MenuPageC>(PlatformTextTables::FrontEnd().QuitConfirmViewKey,
                                                                     m_viewParent.Get(), m_life.Token());
  m_open = Open::Quit;
  MenuPageC* page = m_quitView.View.Get();
  // The first callback exits with code 0, the second closes this view. CloseAsync returns at once
  // while m_busy is set, so the second has no effect until the opening has finished.
  page->AddEntries({[](MenuItem*) { engine::Application::Quit(0); },
                    [this](MenuItem*) { CloseAsync().Forget(); }});
  co_await AwaitViewAsync(page, true, m_life.Token());
  ext::Select(page, 1);
  SetStatus("Quit?");
  m_busy = false;
}

engine::Task<> MenuSceneDriver::OpenInfoAsync() {
  if (m_busy || m_open != Open::None) co_return;
  m_busy = true;
  m_pages = co_await ScreenViewExtensions::LoadViewAsync<ScrollPageSwitcher>(PlatformTextTables::FrontEnd().InfoPagesViewKey,
                                                                           m_viewParent.Get(), m_life.Token());
  m_open = Open::Info;
  ScrollPageSwitcher* pages = m_pages.View.Get();
  // Each of the three entries may be absent from the view. Paging and closing still work without
  // them, through the axis and button bindings in Update.
  if (ButtonMenuItem* previous = pages->PreviousEntry()) {
    MenuItemBuilder<Driver*>::Begin(*previous, this).OnSubmit([](Driver* d) { d->m_pages.View->Step(-1); });
  }
  if (ButtonMenuItem* next = pages->NextEntry()) {
    MenuItemBuilder<Driver*>::Begin(*next, this).OnSubmit([](Driver* d) { d->m_pages.View->Step(1); });
  }
  if (ButtonMenuItem* back = pages->BackEntry()) {
    MenuItemBuilder<Driver*>::Begin(*back, this).OnSubmit([](Driver* d) { d->CloseAsync().Forget(); });
  }
  co_await AwaitViewAsync(pages, true, m_life.Token());
  SetStatus("Information");
  m_busy = false;
}

engine::Task<> MenuSceneDriver::CloseAsync() {
  if (m_busy || m_open == Open::None) co_return;
  m_busy = true;
  const Open open = m_open;
  // None was ruled out above, so the last branch can only mean Info.
  engine::Object* view = open == Open::Dialog ? static_cast<engine::Object*>(m_dialog.View.Get())
                         : open == Open::Quit ? static_cast<engine::Object*>(m_quitView.View.Get())
                                              : static_cast<engine::Object*>(m_pages.View.Get());
  // The view has to stay loaded until its closing has been awaited, so the releases come after
  // this.
  co_await AwaitViewAsync(view, false, m_life.Token());
  // At most one of the three is open, but all are released, which saves a second switch on the
  // state.
  m_dialog.ReleaseView();
  m_quitView.ReleaseView();
  m_pages.ReleaseView();
  m_open = Open::None;
  // Selects the menu's current row again, so that input carries on from the entry that opened the
  // view.
  ext::Select(m_menu.Get(), m_menu->MenuList()->CurrentIndex());
  SetStatus("Menu");
  m_busy = false;
}

}  // namespace game
