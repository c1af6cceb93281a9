#pragma once
// PlayerPrefs: the player's preferences. Values (int, float, string)
// under string keys, kept in memory and written by Save (and when play stops, if changed) to one
// file, <config dir>/prefs.json, a JSON object of key to value, through AtomicFile. The file is read
// on first use in each play. An unreadable file (not JSON, or not an object) is kept aside as
// prefs.json.unreadable-<UTC time>, an error is logged, and the game starts with no preferences; the
// kept file is never overwritten. A value that is neither a number nor a string is left out alone,
// with a warning; the other keys are read.
// Main thread only.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Exceptions.h"

namespace engine {

// A value the preferences cannot store (text that is not valid UTF-8), or a save that failed.
class PlayerPrefsException : public EngineException {
 public:
  using EngineException::EngineException;
};

class PlayerPrefs {
 public:
  static bool HasKey(std::string_view key);
  // The int under key; defaultValue when absent or not an int.
  static int GetInt(std::string_view key, int defaultValue = 0);
  // The float under key; defaultValue when absent or not a float.
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // The string under key; defaultValue when absent or not a string.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  // Sets a value (replacing a value of another type). Throws PlayerPrefsException for text that is
  // not valid UTF-8, and ArgumentException for a float that is NaN or infinite.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  // Removes one key / every key.
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes every preference to the file. Throws PlayerPrefsException (naming the file and the
  // reason) when it cannot; the previous file is then intact.
  static void Save();

  // The preferences file.
  static std::filesystem::path FilePath();
};

}  // namespace engine
