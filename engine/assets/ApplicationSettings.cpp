/*
 * Looks up one text setting by walking the content roots in order and reading the settings file of
 * the first that has one. The file is read and parsed on each call; nothing is cached here.
 */
#include "engine/assets/ApplicationSettings.h"

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/JsonFields.h"
#include "engine/assets/JsonText.h"

namespace engine {

std::optional<std::string> ApplicationSettings::GetString(std::string_view name) {
  for (const auto& root : AssetDatabase::ContentRoots()) {
    const std::filesystem::path file = root / "settings" / "application.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    const std::string text = AssetDatabase::ReadContentFile(file);
    Json j;
    try {
      j = ParseJsonText(text, file.string());
    } catch (const JsonSyntaxError& e) {
      // The position only: the problem text could quote a value.
      throw ContentException(file.string(), e.Position(), "malformed JSON");
    }
    if (!j.is_object()) throw ContentException(file.string(), "", "the settings are a JSON object");
    const std::string key(name);
    // The first file found decides: a name it lacks gives none, even when a later root's file has
    // it.
    if (!j.contains(key)) return std::nullopt;
    if (!j[key].is_string()) throw ContentException(file.string(), JsonPointerAppend("", key), "the setting is not a text");
    return j[key].get<std::string>();
  }
  return std::nullopt;
}

}  // namespace engine
