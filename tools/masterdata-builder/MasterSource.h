#pragma once
// MasterSource: the authored master data, one JSON file per table under one folder, named after the
// table (objects.json, achievements.json, ...): an array of row objects whose keys are the member
// names ("ID", "enable", "AuxNumber", ...). Rows may come in any order; a member left out takes its
// default (none, 0, false), null gives none. Unknown members, wrong types, out-of-range integers and
// missing files are errors naming the file, the row and the member.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

class MasterSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MasterSource {
 public:
  // The image built from the five files under folder (rows sorted by key). Throws MasterSourceError.
  static std::vector<std::byte> BuildImage(const std::filesystem::path& folder);
};

}  // namespace game
