/*
 * Replaces a file in fixed steps: write a temporary sibling, sync it, rename it over the target,
 * then sync the directory. Each step also consults a process-wide fault hook guarded by a mutex.
 * Once the temporary exists, failures up to the rename go through abandon, which removes it; later
 * ones call Fail directly because the temporary name is gone.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {

struct HookState {
  std::mutex mutex;
  AtomicFile::FaultHook hook;
};

HookState& Hook() {
  static HookState state;
  return state;
}

// False when the test hook makes this step fail.
bool HookAllows(AtomicFile::Step step) {
  auto& h = Hook();
  // The lock is held while the hook runs, so a hook must not call Write or SetFaultHookForTests:
  // the mutex is not recursive.
  std::lock_guard lock(h.mutex);
  return !h.hook || h.hook(step);
}

[[noreturn]] void Fail(const std::filesystem::path& path, AtomicFile::Step step, int error) {
  throw IOException(fmt::format("Cannot write '{}': {} failed: {}", path.string(), AtomicFile::StepName(step),
                                std::strerror(error)));
}

}  // namespace

std::string_view AtomicFile::StepName(Step step) {
  switch (step) {
    case Step::CreateTemporary: return "create temporary file";
    case Step::Write: return "write";
    case Step::SyncFile: return "fsync";
    case Step::Rename: return "rename";
    case Step::SyncDirectory: return "fsync of the directory";
  }
  return "?";
}

void AtomicFile::SetFaultHookForTests(FaultHook hook) {
  auto& h = Hook();
  std::lock_guard lock(h.mutex);
  h.hook = std::move(hook);
}

int AtomicFile::RemoveStrayTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string prefix = "." + path.filename().string() + ".tmp-";
  std::error_code ec;
  int removed = 0;
  // A directory that cannot be opened ends the loop at once, and the result is 0 rather than an
  // exception.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The extra 6 characters are what mkstemp puts in place of XXXXXX. For "save.json" the prefix
    // has 15 characters, so only names of 21 match.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && it->is_regular_file(ec)) {
      std::error_code removeError;
      if (std::filesystem::remove(it->path(), removeError)) ++removed;
    }
  }
  return removed;
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // The temporary name stays within the 255-byte file-name limit however long the target's name is.
  const std::string stem = path.filename().string().substr(0, 255 - std::string_view("..tmp-XXXXXX").size());
  // The temporary shares the target's directory because rename cannot cross file systems. A stem
  // cut to 243 bytes gives 1 + 243 + 11 = 255.
  std::string temporary = (directory / ("." + stem + ".tmp-XXXXXX")).string();

  // mkstemp replaces the X characters in place, so temporary then holds the real name.
  int fd = mkstemp(temporary.data());
  if (fd < 0 || !HookAllows(Step::CreateTemporary)) {
    // errno is saved before close and unlink can overwrite it; a refusal by the hook has no errno
    // and reports EIO.
    const int error = fd < 0 ? errno : EIO;
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
    }
    Fail(path, Step::CreateTemporary, error);
  }
  // Closes and removes the temporary file on every failure path before the rename.
  auto abandon = [&](Step step, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    Fail(path, step, error);
  };
  // mkstemp makes the file private; settings and saves are ordinary user files.
  ::fchmod(fd, 0644);

  size_t written = 0;
  while (written < bytes.size()) {
    // write may accept fewer bytes than asked, so each pass resumes after those already written.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(Step::Write, errno);
    }
    written += static_cast<size_t>(n);
  }
  if (!HookAllows(Step::Write)) abandon(Step::Write, EIO);

  // The data must reach the disk before the rename, or a power cut could leave the target's name
  // on incomplete content.
  if (::fsync(fd) != 0) abandon(Step::SyncFile, errno);
  if (!HookAllows(Step::SyncFile)) abandon(Step::SyncFile, EIO);
  if (::close(fd) != 0) {
    // Stops abandon from closing the descriptor twice, since its number may already belong to
    // another open file.
    fd = -1;
    abandon(Step::SyncFile, errno);
  }
  fd = -1;

  // Asked before the call because a finished rename has already replaced the old file.
  if (!HookAllows(Step::Rename)) abandon(Step::Rename, EIO);
  if (::rename(temporary.c_str(), path.c_str()) != 0) abandon(Step::Rename, errno);

  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) Fail(path, Step::SyncDirectory, errno);
  const int syncResult = ::fsync(dirFd);
  const int syncError = errno;
  ::close(dirFd);
  if (syncResult != 0) Fail(path, Step::SyncDirectory, syncError);
  if (!HookAllows(Step::SyncDirectory)) Fail(path, Step::SyncDirectory, EIO);
}

}  // namespace engine
