/*
 * Converts Unix milliseconds to dates limited to the years 1 to 9999, and finds the shift that
 * brings one rectangle into another, one axis at a time.
 */
#include "game/framework/ValueExtensions.h"

#include "engine/core/Exceptions.h"

namespace game {
namespace {
using namespace std::chrono;
constexpr sys_days FirstDay = year{1} / January / 1;
constexpr sys_days LastDay = year{9999} / December / 31;
}  // namespace

DateTimeExtensions::DateTime DateTimeExtensions::MinValue() { return DateTime(FirstDay); }

DateTimeExtensions::DateTime DateTimeExtensions::FromUnixTimeMilliseconds(int64_t milliseconds) {
  const DateTime result = UnixEpoch + std::chrono::milliseconds(milliseconds);
  // The upper bound is the midnight after the last day, exclusive, so every millisecond of
  // 9999-12-31 passes.
  if (result < DateTime(FirstDay) || result >= DateTime(LastDay + days{1})) {
    throw engine::ArgumentOutOfRangeException("The date is outside the representable range");
  }
  return result;
}

bool DateTimeExtensions::IsMinValue(DateTime date) { return date == MinValue(); }

engine::Vector2 RectExtensions::GetOffsetInto(const engine::Rect& r, const engine::Rect& b) {
  auto axis = [](float rMin, float rSize, float bMin, float bSize) {
    // The low edge is tested first, so an r that overhangs b on both sides is aligned at the low
    // edge. With r from 8 to 12 and b from 0 to 10 the result is 10 - 12 = -2.
    if (bMin > rMin) return bMin - rMin;
    if (rMin + rSize > bMin + bSize) return (bMin + bSize) - (rMin + rSize);
    return 0.0f;
  };
  return engine::Vector2(axis(r.x, r.width, b.x, b.width), axis(r.y, r.height, b.y, b.height));
}

}  // namespace game
