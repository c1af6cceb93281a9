#pragma once
// BuildInfoText: the build's information lines, read once from the engine resource BuildInfo
// (content/Resources/BuildInfo.txt, which the build writes: a title line, then version, commit,
// build time and build preset). Lines 2 to 5 come from the file, trimmed; line 1 and any line the
// file lacks keep their defaults. A missing file leaves every default and is not looked for again.

#include <string>

namespace game::debugconsole {

class BuildInfoText {
 public:
  static constexpr const char* ResourcePath = "BuildInfo";

  static const std::string& Line1();
  static const std::string& Line2();
  static const std::string& Line3();
  static const std::string& Line4();
  static const std::string& Line5();

  // Forgets what was read (tests).
  static void ResetForTests();
};

}  // namespace game::debugconsole
