#pragma once
// ViewTextArg: a text key the in-play states hand to their views.

#include <string>
#include <utility>

namespace game {

struct ViewTextArg {
  std::string TextKey;

  ViewTextArg() = default;
  explicit ViewTextArg(std::string textKey) : TextKey(std::move(textKey)) {}
};

}  // namespace game
