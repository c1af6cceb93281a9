#pragma once
// Extraction of every entry of a zip file into a directory, one entry at a time on the thread pool,
// with progress and a count of failed entries; logging, counting and progress stay on the main
// thread. An entry whose path would leave the destination (absolute, a drive, ".." past the top, a
// link) is rejected, logged and counted as a failure, and nothing is written for it.

#include <functional>
#include <string>

#include "engine/task/Task.h"

namespace game::ZipExtensions {

// Told the extracted fraction (by uncompressed size) after each entry; 1 after each entry of an
// archive whose entries are all empty.
using ProgressReceiver = std::function<void(float)>;

// Extracts zipPath into destination (created when missing). True when no entry failed. A missing
// or invalid archive, or a destination that cannot be created, fails the task with IOException.
// Files already written stay when a later entry fails.
engine::Task<bool> ExtractAsync(std::string zipPath, std::string destination, ProgressReceiver progress = {});
// Whether the archive is already extracted there: always false, so ExtractAsync always extracts.
engine::Task<bool> IsExtractedAsync(std::string zipPath, std::string destination);

// The path an entry is written to: destination joined with the entry name, every backslash turned
// into a forward slash; empty when the entry would land outside the destination.
std::string DestinationPathOf(const std::string& destination, const std::string& entryName);

}  // namespace game::ZipExtensions
