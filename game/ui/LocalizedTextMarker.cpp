/*
 * Carries a line's key from a timeline notification to a text, reading the key from the marker and
 * the table name from the receiver.
 */
#include "game/ui/LocalizedTextMarker.h"

#include "engine/core/Reflector.h"
#include "engine/localization/LocalizationSettings.h"

namespace game {

const std::string& LocalizedTextMarker::Id() const {
  static const std::string id = "LocalizedTextMarker";
  return id;
}

void LocalizedTextReceiver::Reflect(engine::Reflector& r) {
  engine::MonoBehaviour::Reflect(r);
  r.Field("TableName", TableName);
  r.Field("Text", Text);
  r.Field("SkipLocaleName", SkipLocaleName);
}

void LocalizedTextReceiver::OnNotify(engine::Object*, engine::INotification* notification, engine::Object*) {
  auto* marker = dynamic_cast<LocalizedTextMarker*>(notification);
  // Other notification types end here; dynamic_cast also yields null for a null notification.
  if (!marker) return;
  // The text keeps what it showed before; it is not cleared.
  if (engine::LocalizationSettings::ActiveLocale().Name == SkipLocaleName) return;
  if (engine::ui::Text* text = Text.Get()) {
    text->SetText(engine::LocalizationSettings::GetLocalizedString(TableName, marker->EntryKey));
  }
}

}  // namespace game
