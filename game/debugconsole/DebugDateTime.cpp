/*
 * Converts console dates between universal and local time through the C library. A date goes into
 * a std::tm, from there to a time_t instant, and back out in the other kind; a date already in the
 * wanted kind is returned unchanged.
 */
#include "game/debugconsole/DebugDateTime.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"

namespace game::debugconsole {
namespace {

DebugDateTime FromTm(const std::tm& t, DateTimeKind kind) {
  return DebugDateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, kind};
}

// std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2; FromTm
// reverses this.
std::tm ToTm(const DebugDateTime& d) {
  std::tm t{};
  t.tm_year = d.year - 1900;
  t.tm_mon = d.month - 1;
  t.tm_mday = d.day;
  t.tm_hour = d.hour;
  t.tm_min = d.minute;
  t.tm_sec = d.second;
  // Lets mktime work out whether daylight saving applies; the 0 from initialization would declare
  // standard time.
  t.tm_isdst = -1;
  return t;
}

}  // namespace

int DebugDateTime::DaysInMonth(int year, int month) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) throw engine::ArgumentOutOfRangeException("month");
  // 2024 and 2000 are leap years, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : Days[month - 1];
}

DebugDateTime DebugDateTime::Make(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
  // The month is tested before DaysInMonth is called, which would otherwise throw its own, less
  // telling exception.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw engine::ArgumentOutOfRangeException(
        fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} is not a valid date and time", year, month, day, hour, minute, second));
  }
  return DebugDateTime{year, month, day, hour, minute, second, kind};
}

DebugDateTime DebugDateTime::UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  return FromTm(t, DateTimeKind::Utc);
}

DebugDateTime DebugDateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  std::tm t = ToTm(*this);
  const std::time_t instant = std::mktime(&t);
  std::tm u{};
  gmtime_r(&instant, &u);
  return FromTm(u, DateTimeKind::Utc);
}

DebugDateTime DebugDateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  std::tm t = ToTm(*this);
  // timegm reads the fields as universal time, where mktime above reads them as local time.
  const std::time_t instant = timegm(&t);
  std::tm l{};
  localtime_r(&instant, &l);
  return FromTm(l, DateTimeKind::Local);
}

std::string DebugDateTime::ToString() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

}  // namespace game::debugconsole
