#pragma once
// LocalizedTextMarker: a timeline marker that, when playback passes it, notifies the receivers
// with the key of the line to show. LocalizedTextReceiver: the scene component that writes that
// line, from its string table in the selected locale, into its text, except when the selected
// locale's name is its skip name.

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Notifications.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class LocalizedTextMarker final : public engine::INotification {
 public:
  LocalizedTextMarker() = default;
  explicit LocalizedTextMarker(std::string entryKey) : EntryKey(std::move(entryKey)) {}
  const std::string& Id() const override;
  std::string EntryKey;
};

class LocalizedTextReceiver final : public engine::MonoBehaviour, public engine::INotificationReceiver {
 public:
  std::string_view TypeName() const override { return "LocalizedTextReceiver"; }
  void Reflect(engine::Reflector& r) override;
  void OnNotify(engine::Object* origin, engine::INotification* notification, engine::Object* context) override;

  std::string TableName;
  engine::Ref<engine::ui::Text> Text;
  std::string SkipLocaleName;
};

}  // namespace game
