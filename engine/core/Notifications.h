#pragma once
// Notifications that a playing timeline sends when its playback passes a marker: a marker that is
// also an INotification is handed to the INotificationReceiver components of the timeline's object.

#include <string>

namespace engine {

class Object;

class INotification {
 public:
  virtual ~INotification() = default;
  // The notification's id (a property name).
  virtual const std::string& Id() const = 0;
};

class INotificationReceiver {
 public:
  virtual ~INotificationReceiver() = default;
  // origin: the playing timeline's object; context: what the marker carries (may be null).
  virtual void OnNotify(Object* origin, INotification* notification, Object* context) = 0;
};

}  // namespace engine
