#include "game/ui/LocalizedLabel.h"

#include "engine/core/Reflector.h"
#include "engine/core/StaticState.h"

namespace game {
namespace {
LocalizedLabel::Lookup& LookupSlot() {
  static LocalizedLabel::Lookup lookup;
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
  if (const Lookup& lookup = LookupSlot()) {
    if (std::optional<std::string> text = lookup(reference.m_table, reference.m_entry)) return *text;
  }
  return reference.m_fallback.empty() ? reference.m_entry : reference.m_fallback;
}

void LocalizedLabel::SetReference(const LocalizedStringRef& reference) {
  m_reference = reference;
  Refresh();
}

void LocalizedLabel::Refresh() {
  engine::ui::Text* text = m_text.Get();
  if (!text) text = GetComponent<engine::ui::Text>();
  if (text) text->SetText(Resolve(m_reference));
}

}  // namespace game
