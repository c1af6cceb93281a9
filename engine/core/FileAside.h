#pragma once
// Keeping a damaged file aside: it is renamed, never overwritten or deleted, so the player's data
// can still be recovered by hand. The new name is "<file>.<tag>-<UTC time>", with "-2", "-3" ...
// added when that name is taken.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// The current UTC time as file names show it: "20261227T182300Z".
std::string UtcFileStamp();

// Renames file to the first free "<file>.<tag>-<UTC time>[-n]" and returns that path. On failure ec
// is set, the file stays where it was and the returned path is the one that was tried.
std::filesystem::path MoveFileAside(const std::filesystem::path& file, std::string_view tag, std::error_code& ec);

}  // namespace engine
