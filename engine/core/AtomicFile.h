#pragma once
// Atomic, durable file writing: every file the program writes goes through here. The bytes go to
// a unique temporary file in the target's directory, which is flushed and fsynced, renamed over the
// target, and the directory is fsynced so the rename itself survives a power cut. A reader (or a
// crash at any moment) sees the old file or the new one, never a mix or an empty file. A failure at
// any step removes the temporary file, leaves the previous file intact and throws IOException
// naming the file, the step and the system's reason.

#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  // The steps of one write, in order.
  enum class Step { CreateTemporary, Write, SyncFile, Rename, SyncDirectory };

  // Writes bytes to path as above (the directory must exist). Throws IOException on failure; after a
  // failure at SyncDirectory the new content is in place but its durability is not assured.
  static void Write(const std::filesystem::path& path, std::string_view bytes);

  // Removes the temporary files that writes of path left behind when the process died mid-write
  // (".<name>.tmp-*" beside it); returns how many were removed. Never touches path itself.
  static int RemoveStrayTemporaries(const std::filesystem::path& path);

  // Test hook: called at each step (after it succeeded; for Rename, just before it); returning false
  // makes that step fail as if its system call had (EIO). Empty to turn off. Not for game code.
  using FaultHook = std::function<bool(Step step)>;
  static void SetFaultHookForTests(FaultHook hook);

  // The step's name as error texts show it ("create temporary file", "write", ...).
  static std::string_view StepName(Step step);
};

}  // namespace engine
