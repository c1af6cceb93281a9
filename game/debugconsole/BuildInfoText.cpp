/*
 * Keeps five strings in one function-local static that starts out with the defaults; the first
 * getter called replaces entries 1 to 4 with what the text asset holds. Getters return references
 * into that static, so a caller's reference stays valid but its text changes once ResetForTests
 * runs.
 */
#include "game/debugconsole/BuildInfoText.h"

#include <array>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"

namespace game::debugconsole {
namespace {

constexpr std::array<const char*, 5> Defaults = {"Build information", "Version unknown", "Commit unknown", "Build time unknown",
                                                 "Build preset unknown"};

struct State {
  bool loaded = false;
  std::array<std::string, 5> lines;
};

State& S() {
  static State state = [] {
    State s;
    for (size_t i = 0; i < Defaults.size(); ++i) s.lines[i] = Defaults[i];
    return s;
  }();
  return state;
}

// Blank text gives an empty string; without the early return, substr would throw on a start of
// npos.
std::string Trimmed(const std::string& text) {
  const char* space = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

const std::string& Line(size_t index) {
  State& s = S();
  if (!s.loaded) {
    s.loaded = true;
    if (auto asset = engine::Resources::Load<engine::TextAsset>(BuildInfoText::ResourcePath)) {
      const std::string& text = asset->Text();
      size_t start = 0;
      // For "T\n 1.2 \r\nabc", entry 0 is passed over, entry 1 becomes "1.2" (trimming also drops
      // the CR) and entry 2 becomes "abc"; the text ends there, so entries 3 and 4 stay as they
      // were.
      for (size_t line = 0; line < s.lines.size() && start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (line >= 1) s.lines[line] = Trimmed(text.substr(start, end - start));
        if (end == text.size()) break;
        start = end + 1;
      }
    }
  }
  return s.lines[index];
}

}  // namespace

const std::string& BuildInfoText::Line1() { return Line(0); }
const std::string& BuildInfoText::Line2() { return Line(1); }
const std::string& BuildInfoText::Line3() { return Line(2); }
const std::string& BuildInfoText::Line4() { return Line(3); }
const std::string& BuildInfoText::Line5() { return Line(4); }

void BuildInfoText::ResetForTests() {
  State& s = S();
  s.loaded = false;
  for (size_t i = 0; i < Defaults.size(); ++i) s.lines[i] = Defaults[i];
}

}  // namespace game::debugconsole
