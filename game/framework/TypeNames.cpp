/*
 * Cuts a qualified type name down to its last part by remembering where the text after the latest
 * top-level "::" begins.
 */
#include "game/framework/TypeNames.h"

namespace game {

std::string ShortTypeName(const std::string& fullName) {
  // Only "::" outside template arguments separates scopes.
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i < fullName.size(); ++i) {
    const char c = fullName[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // For "a::B<c::D>" start stays at 3, giving "B<c::D>".
    if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return fullName.substr(start);
}

}  // namespace game
