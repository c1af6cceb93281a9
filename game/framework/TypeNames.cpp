#include "game/framework/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string DemangleTypeName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string ShortTypeName(const std::string& fullName) {
  // Only "::" outside template arguments separates scopes.
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i < fullName.size(); ++i) {
    const char c = fullName[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return fullName.substr(start);
}

}  // namespace game
