#pragma once
// LocalizeStringEvent: a scene component that follows one localized string and raises its update
// event with every new string: once when enabled and after every change of the selected locale
// (or RefreshString). The scene wires the event to a text:
//   { "type": "LocalizeStringEvent", "fields": {
//       "m_StringReference": { "m_TableReference": "ui", "m_TableEntryReference": "menu.play" },
//       "m_UpdateString": { "m_PersistentCalls": [ { "m_Target": 7, "m_MethodName": "SetText" } ] } } }

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/localization/LocalizedString.h"
#include "engine/ui/Event.h"

namespace engine::ui {

class LocalizeStringEvent : public MonoBehaviour {
 public:
  using StringEvent = Event<const std::string&>;

  std::string_view TypeName() const override { return "LocalizeStringEvent"; }
  void Reflect(Reflector& r) override;

  LocalizedString& StringReference() noexcept { return m_StringReference; }
  // Points the component at another entry and raises the event with its string when enabled.
  void SetStringReference(std::string table, std::string key);
  StringEvent& OnUpdateString() noexcept { return m_UpdateString; }
  // Raises the event with the current string (when enabled).
  void RefreshString();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Raises the update event with the new string.
  virtual void UpdateString(const std::string& text);

 private:
  LocalizedString m_StringReference;
  StringEvent m_UpdateString;
  int m_handler = 0;
};

}  // namespace engine::ui
