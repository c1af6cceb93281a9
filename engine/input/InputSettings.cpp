/*
 * Keeps the input tunables in one static struct that the getters read and the setters write. The
 * first access also registers Reset, which puts a default-built Values back, so a field added to
 * Values with an initialiser is reset with the rest.
 */
#include "engine/input/InputSettings.h"

#include "engine/core/Exceptions.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {
struct Values {
  float pressPoint = 0.5f;
  float releaseThreshold = 0.75f;
  bool shortcutKeysConsumeInput = false;
};
Values& Current() {
  static Values values;
  static const bool registered = (RegisterStaticReset(&InputSettings::Reset), true);
  (void)registered;
  return values;
}
}  // namespace

float InputSettings::DefaultButtonPressPoint() { return Current().pressPoint; }
void InputSettings::SetDefaultButtonPressPoint(float value) {
  // Written as a negated range so that NaN, which fails every comparison, is rejected too; the
  // release threshold does the same.
  if (!(value > 0.0f && value <= 1.0f)) throw ArgumentOutOfRangeException("The button press point must be in (0, 1]");
  Current().pressPoint = value;
}
float InputSettings::ButtonReleaseThreshold() { return Current().releaseThreshold; }
void InputSettings::SetButtonReleaseThreshold(float value) {
  if (!(value >= 0.0f && value <= 1.0f)) throw ArgumentOutOfRangeException("The release threshold must be in [0, 1]");
  Current().releaseThreshold = value;
}
bool InputSettings::ShortcutKeysConsumeInput() { return Current().shortcutKeysConsumeInput; }
void InputSettings::SetShortcutKeysConsumeInput(bool value) { Current().shortcutKeysConsumeInput = value; }
void InputSettings::Reset() { Current() = Values{}; }

}  // namespace engine
