#pragma once
// DebugDateTime: a calendar date and time of day to the second, marked as universal or local time,
// for the console's date-time editor. Construction checks the fields (ArgumentOutOfRangeException).

#include <cstdint>
#include <string>

namespace game::debugconsole {

enum class DateTimeKind { Utc, Local };

struct DebugDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  DateTimeKind kind = DateTimeKind::Utc;

  // Throws ArgumentOutOfRangeException when the fields make no date (day 30 of February).
  static DebugDateTime Make(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind);
  static DebugDateTime UtcNow();
  static int DaysInMonth(int year, int month);

  DebugDateTime ToUniversalTime() const;
  DebugDateTime ToLocalTime() const;
  // "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;

  friend bool operator==(const DebugDateTime&, const DebugDateTime&) = default;
};

}  // namespace game::debugconsole
