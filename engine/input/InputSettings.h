#pragma once
// Settings of the input system, reset to their defaults when play starts.

namespace engine {

class InputSettings {
 public:
  // Actuation at which a button counts as pressed; 0.5 by default.
  static float DefaultButtonPressPoint();
  static void SetDefaultButtonPressPoint(float value);
  // A pressed button is released below pressPoint x this factor; 0.75 by default.
  static float ButtonReleaseThreshold();
  static void SetButtonReleaseThreshold(float value);
  // Whether shortcut keys (modifier composites) consume their input; false by default. Modifier
  // composites that do not ignore the modifier order take its negation at setup.
  static bool ShortcutKeysConsumeInput();
  static void SetShortcutKeysConsumeInput(bool value);
  // Restores the defaults.
  static void Reset();
};

}  // namespace engine
