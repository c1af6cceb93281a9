/*
 * Turns a table reference into display text and writes it into a text component. SetReference and
 * OnEnable both end in Refresh, which calls Resolve; Resolve asks the shared lookup slot first and
 * reads the string tables just while that slot is empty. While enabled, a label also holds one
 * locale listener, so a language change reaches it without a caller.
 */
#include "game/ui/LocalizedLabel.h"

#include "engine/core/Reflector.h"
#include "engine/core/StaticState.h"
#include "engine/localization/LocalizationSettings.h"

namespace game {
namespace {
LocalizedLabel::Lookup& LookupSlot() {
  static LocalizedLabel::Lookup lookup;
  // Registers the reset once, on the first call, so an installed lookup does not survive a static
  // reset.
  static const bool reset = (engine::RegisterStaticReset([] { LookupSlot() = nullptr; }), true);
  (void)reset;
  return lookup;
}
}  // namespace

void LocalizedStringRef::Reflect(engine::Reflector& r) {
  r.Field("m_table", m_table);
  r.Field("m_entry", m_entry);
  r.Field("m_fallback", m_fallback);
}

void LocalizedLabel::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_reference", m_reference);
  r.Field("m_text", m_text);
}

void LocalizedLabel::SetLookup(Lookup lookup) { LookupSlot() = std::move(lookup); }

std::string LocalizedLabel::Resolve(const LocalizedStringRef& reference) {
  // An installed lookup stands in for the tables completely: when it returns nothing, the tables
  // are not tried.
  if (const Lookup& lookup = LookupSlot()) {
    if (std::optional<std::string> text = lookup(reference.m_table, reference.m_entry)) return *text;
  } else if (!reference.m_table.empty() && !reference.m_entry.empty()) {
    using engine::LocalizationSettings;
    const std::string code = LocalizationSettings::ActiveLocale().Code;
    std::optional<std::string> text = LocalizationSettings::FindEntry(reference.m_table, reference.m_entry, code);
    if (!text && code != LocalizationSettings::FallbackLocaleCode) {
      text = LocalizationSettings::FindEntry(reference.m_table, reference.m_entry, LocalizationSettings::FallbackLocaleCode);
    }
    if (text) return *text;
  }
  return reference.m_fallback.empty() ? reference.m_entry : reference.m_fallback;
}

void LocalizedLabel::SetReference(const LocalizedStringRef& reference) {
  m_reference = reference;
  Refresh();
}

void LocalizedLabel::OnEnable() {
  // A negative id means not subscribed, so a repeated enable adds no second listener.
  if (m_localeListener < 0) {
    m_localeListener = engine::LocalizationSettings::AddSelectedLocaleChanged([this](const engine::Locale&) { Refresh(); });
  }
  Refresh();  // the language may have changed while the label was off
}

void LocalizedLabel::OnDisable() {
  // The listener captures this, so it must not stay registered once the label is off.
  if (m_localeListener >= 0) engine::LocalizationSettings::RemoveSelectedLocaleChanged(m_localeListener);
  m_localeListener = -1;
}

void LocalizedLabel::Refresh() {
  engine::ui::Text* text = m_text.Get();
  if (!text) text = GetComponent<engine::ui::Text>();
  if (text) text->SetText(Resolve(m_reference));
}

}  // namespace game
