#pragma once
// SteamCloudPrefs: the process-wide string-to-string store that mirrors one remote-storage file,
// read once when the save manager starts and written back whole by each progress flush.
//
// File: the byte count of the store's compact JSON text as a 7-bit variable-length integer (1 to 5
// bytes), then that UTF-8 text: a serialisable dictionary, {"m_keys":[...],"m_values":[...]}, each
// value one saved object's JSON. Bytes after the text are ignored.
//
// Protection of an existing file (nothing already saved is written over):
// - a file that exists but was not read (the store not ready, a short or failed read) blocks every
//   write of this run; one error names the file and why;
// - a damaged file (prefix, UTF-8 or JSON that does not read, or a progress text the save manager
//   cannot read: KeepDamaged) is copied first to "<FileName>.damaged-<UTC time>" and the store
//   starts empty; when that copy fails, writes are blocked as above.
// Main thread only.

#include <string>
#include <string_view>

#include "game/services/save/SaveKeys.h"

namespace game {

class SteamCloudPrefs {
 public:
  // The remote-storage file.
  static constexpr std::string_view FileName = SaveKeys::FileName;

  static bool HasKey(std::string_view key);
  // The stored value, or "" when key is absent.
  static std::string GetString(std::string_view key);
  // Adds the pair or replaces the value.
  static void SetString(std::string_view key, std::string_view value);
  // Removes key; whether it was present.
  static bool DeleteKey(std::string_view key);

  // Reads the file into the store (ReadFromCloud), as the header says.
  static void Load();
  // Writes the store to the file (WriteToCloud). False when it was not written: a warning is logged
  // for a failed write; a blocked write logs nothing more.
  static bool Save();

  // Refuses writes for the rest of the run; the error names the file and why.
  static void BlockWrites(std::string_view why);
  // Why writes are refused, or "" when they are not.
  static const std::string& WriteBlockedReason();
  // Copies the bytes last read to "<FileName>.damaged-<UTC time>", logs an error naming both and
  // empties the store; when the copy fails, blocks writes. Whether the copy was made.
  static bool KeepDamaged(std::string_view problem);
};

}  // namespace game
