#pragma once
// ApplicationSettings: the read-only settings the build writes for the program, a JSON object of
// texts in settings/application.json of the content roots ({"bundlePassword": "..."}). The first
// root that has the file holds them. Values may be secrets: nothing here logs or shows them.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ApplicationSettings {
 public:
  // The text setting name; none when the file or the setting is absent. A malformed file, or a
  // setting that is not a text, throws ContentException naming the file and the member.
  static std::optional<std::string> GetString(std::string_view name);
};

}  // namespace engine
