/*
 * Unpacks a zip archive into a directory and reports whether every entry succeeded. A first pass
 * over the entry list sums the uncompressed sizes for the progress fraction; a second works out
 * each target path, hands the entry to the thread pool and awaits it before going on. All entries
 * share one archive handle, and this one-at-a-time order keeps two threads from using it at once.
 * The failure of an entry is carried back and counted, whereas failing to open or list the archive
 * ends the whole task.
 */
#include "game/framework/ZipExtensions.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <zip.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/task/ThreadPool.h"

namespace game {
namespace fs = std::filesystem;

namespace {

// Discarding closes the archive without writing anything back, which suits a handle opened
// read-only.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

// One entry handed to the thread pool.
struct EntryJob {
  zip_t* archive;
  zip_uint64_t index;
  std::string name;
  std::string destination;  // empty: the entry is rejected
  bool isLink;
};

std::string Slashed(std::string text) {
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

// For entries made on Unix the upper 16 bits of the external attributes hold the file mode, whose
// type bits mark a symbolic link. Attributes that cannot be read, or that come from another
// system, count as no link.
bool IsLinkEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

std::string ReadEntry(const EntryJob& job) {
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen_index(job.archive, job.index, 0), &zip_fclose);
  if (!in)
    throw engine::IOException(fmt::format("Cannot read the entry '{}': {}", job.name, zip_strerror(job.archive)));
  std::string bytes;
  char buffer[16384];
  zip_int64_t n;
  while ((n = zip_fread(in.get(), buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  // zip_fread gives 0 at the end and a negative value on error, so an entry that breaks off midway
  // throws instead of returning the bytes read so far.
  if (n < 0) throw engine::IOException(fmt::format("Cannot read the entry '{}'", job.name));
  return bytes;
}

// The thread-pool step of one entry: its directory, then its file. Throws on any failure.
void ExtractEntry(const EntryJob& job) {
  // Tested before any directory is made, so a rejected entry leaves no trace on disk.
  if (job.destination.empty() || job.isLink) {
    throw engine::IOException(fmt::format("The zip entry '{}' would be written outside the destination", job.name));
  }
  const fs::path target(job.destination);
  // A trailing slash marks a directory entry. The name cannot be empty here, because an empty name
  // has an empty destination and was rejected above.
  if (job.name.back() == '/' || job.name.back() == '\\') {
    fs::create_directories(target);
    return;
  }
  if (target.has_parent_path()) fs::create_directories(target.parent_path());
  // The whole entry is read into memory before Write is called, so a read error leaves the target
  // file untouched.
  engine::AtomicFile::Write(target, ReadEntry(job));
}

}  // namespace

std::string ZipExtensions::DestinationPathOf(const std::string& destination, const std::string& entryName) {
  // Backslashes are turned first so that the checks below see "..\x" and "../x" alike.
  const std::string name = Slashed(entryName);
  const bool hasDrive = name.size() >= 2 && name[1] == ':';
  if (name.empty() || name.front() == '/' || hasDrive) return {};
  // Normalising folds inner steps: "a/../b" becomes "b" and passes, while "a/../../b" becomes
  // "../b" and is rejected.
  const fs::path normal = fs::path(name).lexically_normal();
  if (normal.empty() || normal.is_absolute() || *normal.begin() == "..") return {};
  return Slashed((fs::path(destination) / name).string());
}

engine::Task<bool> ZipExtensions::IsExtractedAsync(std::string zipPath, std::string destination) {
  (void)zipPath;
  (void)destination;
  co_return false;
}

engine::Task<bool> ZipExtensions::ExtractAsync(std::string zipPath, std::string destination,
                                               ProgressReceiver progress) {
  if (co_await IsExtractedAsync(zipPath, destination)) co_return true;
  // Anything at the destination that is not a directory (a regular file) fails the call here,
  // rather than every entry failing one by one below it.
  std::error_code probe;
  if (!fs::is_directory(destination, probe)) {
    std::error_code created;
    fs::create_directories(destination, created);
    if (!created && !fs::is_directory(destination, probe)) created = std::make_error_code(std::errc::not_a_directory);
    if (created) {
      throw engine::IOException(fmt::format("Cannot create the directory '{}': {}", destination, created.message()));
    }
  }

  int error = 0;
  ArchiveHandle archive(zip_open(zipPath.c_str(), ZIP_RDONLY, &error));
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, error);
    // The text must be copied out before zip_error_fini releases the error it belongs to.
    const std::string message =
        fmt::format("Cannot open the zip file '{}': {}", zipPath, zip_error_strerror(&zipError));
    zip_error_fini(&zipError);
    throw engine::IOException(message);
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  int64_t totalSize = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
      throw engine::IOException(fmt::format("Cannot read the entry list of '{}'", zipPath));
    }
    totalSize += static_cast<int64_t>(stat.size);
  }

  int failures = 0;
  int64_t extractedSize = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0) {
      throw engine::IOException(fmt::format("Cannot read the entry list of '{}'", zipPath));
    }
    // The job stays in the coroutine's frame across the await below, so the lambda on the pool may
    // hold it by reference.
    EntryJob job{archive.get(), index, stat.name ? stat.name : "", {}, IsLinkEntry(archive.get(), index)};
    job.destination = DestinationPathOf(destination, job.name);
    engine::Log::Info(job.destination.empty() ? job.name : job.destination);

    // The error comes back to the main thread, which logs and counts it.
    const std::exception_ptr failure = co_await engine::RunOnThreadPool([&job]() -> std::exception_ptr {
      try {
        ExtractEntry(job);
        return nullptr;
      } catch (...) {
        // Returned as a value rather than thrown, so the loop can go on to the next entry.
        return std::current_exception();
      }
    });
    if (failure) {
      engine::Log::Exception(failure);
      ++failures;
    }
    // Failed entries count as well, so the fraction still ends at 1. Sizes of 100 and 300 report
    // 0.25, then 1.
    extractedSize += static_cast<int64_t>(stat.size);
    if (progress) {
      progress(totalSize > 0 ? static_cast<float>(extractedSize) / static_cast<float>(totalSize) : 1.0f);
    }
  }
  co_return failures == 0;
}

}  // namespace game
