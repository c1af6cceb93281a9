/*
 * Keeps one process-wide list of pictures keyed by owner address; All() hands out the list itself,
 * so a later Publish or Withdraw can invalidate references and iterators into it.
 */
#include "engine/core/VideoPictures.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<std::pair<const void*, VideoPicture>>& Pictures() {
  static std::vector<std::pair<const void*, VideoPicture>> pictures;
  return pictures;
}

}  // namespace

void VideoPictures::Publish(const void* owner, VideoPicture picture) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) {
    Withdraw(owner);
    return;
  }
  for (auto& [o, p] : Pictures()) {
    if (o == owner) {
      // Replacing in place keeps the owner's position, so publishing order means order of first
      // publish.
      p = std::move(picture);
      return;
    }
  }
  Pictures().emplace_back(owner, std::move(picture));
}

void VideoPictures::Withdraw(const void* owner) {
  auto& all = Pictures();
  all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& e) { return e.first == owner; }), all.end());
}

const std::vector<std::pair<const void*, VideoPicture>>& VideoPictures::All() { return Pictures(); }

}  // namespace engine
