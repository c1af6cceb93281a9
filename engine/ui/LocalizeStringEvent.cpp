/*
 * Passes each string from the reference on to a serialized event, subscribed only between enable
 * and disable; a nonzero m_handler marks the live subscription.
 */
#include "engine/ui/LocalizeStringEvent.h"

namespace engine::ui {

void LocalizeStringEvent::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_StringReference", m_StringReference);
  r.Field("m_UpdateString", m_UpdateString);
}

void LocalizeStringEvent::SetStringReference(std::string table, std::string key) {
  m_StringReference.SetReference(std::move(table), std::move(key));
  RefreshString();
}

void LocalizeStringEvent::RefreshString() {
  // Does nothing while disabled; the subscription made by the next OnEnable then follows whatever
  // entry is set by that time.
  if (m_handler != 0) m_StringReference.RefreshString();
}

void LocalizeStringEvent::OnEnable() {
  if (m_handler == 0) m_handler = m_StringReference.AddStringChanged([this](const std::string& text) { UpdateString(text); });
}

void LocalizeStringEvent::OnDisable() {
  if (m_handler != 0) m_StringReference.RemoveStringChanged(m_handler);
  m_handler = 0;
}

void LocalizeStringEvent::UpdateString(const std::string& text) { m_UpdateString.Invoke(text); }

}  // namespace engine::ui
