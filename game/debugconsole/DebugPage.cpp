/*
 * Keeps a page's title, status and colours as plain fields and lets observers copy changes to the
 * label and graphics, so the setters touch no UI themselves. Initialize has to run first: it
 * stores the console and builder that Close and Build work through, starts the observers and adds
 * the visibility toggle. Without a builder the page still updates its look, but has no toggle and
 * Build does nothing.
 */
#include "game/debugconsole/DebugPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/rx/Sources.h"
#include "game/debugconsole/DebugConsoleBootstrap.h"

namespace game::debugconsole {

void DebugPage::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_label", m_label);
  r.Field("m_background", m_background);
  r.Field("m_accent", m_accent);
  r.Field("m_console", m_console);
  r.Field("m_builder", m_builder);
}

void DebugPage::Initialize(DebugConsoleBootstrap* console, const std::string& key, DebugMenuBuilder* builder) {
  if (m_initialized) return;
  m_initialized = true;
  m_console = console;
  m_builder = builder;
  m_key = key;
  m_title = key;
  // The fields take the colours the elements already have before the observers start; otherwise
  // the defaults, such as a fully transparent background, would be the values being watched.
  if (m_label) m_labelColor = m_label->Color();
  if (m_background) m_backgroundColor = m_background->Color();
  if (m_accent) m_accentColor = m_accent->Color();

  using engine::rx::AddTo;
  using engine::rx::ObserveEveryValueChanged;
  engine::Ref<DebugPage> self(this);
  // Page memory stays while its own streams hold it; they end with its object.
  DebugPage* page = this;
  AddTo(ObserveEveryValueChanged<std::string>(this, [page] { return page->m_title; }).Subscribe([page](const std::string&) {
    page->ComposeLabel();
  }),
        this);
  AddTo(ObserveEveryValueChanged<std::string>(this, [page] { return page->m_status; }).Subscribe([page](const std::string&) {
    page->ComposeLabel();
  }),
        this);
  AddTo(ObserveEveryValueChanged<engine::Color>(this, [page] { return page->m_labelColor; }).Subscribe([page](const engine::Color& c) {
    if (page->m_label) page->m_label->SetColor(c);
  }),
        this);
  AddTo(ObserveEveryValueChanged<engine::Color>(this, [page] { return page->m_backgroundColor; })
            .Subscribe([page](const engine::Color& c) {
              if (page->m_background) page->m_background->SetColor(c);
            }),
        this);
  AddTo(ObserveEveryValueChanged<engine::Color>(this, [page] { return page->m_accentColor; }).Subscribe([page](const engine::Color& c) {
    if (page->m_accent) page->m_accent->SetColor(c);
  }),
        this);

  if (!builder) return;
  builder->BeginGroup(PagesGroupTitle);
  try {
    // The toggle starts from ActiveSelf because SetShown changes that same state; an inactive
    // parent does not turn it off. The callback holds a Ref, so it does nothing once the page is
    // gone.
    auto row = builder->AddToggle(key, GetGameObject()->ActiveSelf(), [self](bool shown) {
      if (self) self->SetShown(shown);
    });
    // Ties the row to the page's object, so the toggle leaves the menu when the page is destroyed.
    AddTo(row, GetGameObject());
  } catch (...) {
    builder->EndGroup();
    throw;
  }
  builder->EndGroup();
}

void DebugPage::ComposeLabel() {
  // A page titled Net with status ok reads "Net : ok"; with an empty status the separator stays,
  // giving "Net : ".
  if (m_label) m_label->SetText(m_title + Separator + m_status);
}

void DebugPage::Build(const std::function<void(DebugMenuBuilder&)>& content) {
  if (!content) return;
  DebugMenuBuilder* builder = m_builder.Get();
  if (!builder) return;
  builder->BeginGroup(m_key);
  try {
    content(*builder);
  } catch (...) {
    builder->EndGroup();
    throw;
  }
  builder->EndGroup();
}

void DebugPage::Close() {
  if (DebugConsoleBootstrap* console = m_console.Get()) console->ClosePage(m_key);
}

void DebugPage::SetShown(bool shown) { GetGameObject()->SetActive(shown); }

bool DebugPage::IsShown() const {
  const DebugConsoleBootstrap* console = m_console.Get();
  return GetGameObject()->ActiveInHierarchy() && console && console->GetGameObject()->ActiveInHierarchy();
}

}  // namespace game::debugconsole
