#pragma once
// SystemInfoSource: the texts a bug report carries about the running system. Compose gives, line
// by line: the current local time, then "Device:", "Version:", "Build:", Extra1, Extra2, "Scenes:"
// and "Log:" sections (a subclass may replace any part; Extra1 and Extra2 are empty here). The log
// section is every entry LogCapture holds, message then stack trace.

#include <string>

namespace game::debugconsole {

class SystemInfoSource {
 public:
  virtual ~SystemInfoSource() = default;

  virtual std::string Compose();
  // "yyyy-MM-dd HH:mm:ss" in local time.
  virtual std::string CurrentTime();
  virtual std::string Device();
  virtual std::string AppVersion();
  virtual std::string BuildLine2();
  virtual std::string BuildLine4();
  virtual std::string BuildLine5();
  virtual std::string Extra1();
  virtual std::string Extra2();
  virtual std::string Scenes();
  virtual std::string Log();
};

}  // namespace game::debugconsole
