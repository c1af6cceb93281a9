/*
 * Implements positioned byte I/O twice, over a POSIX file descriptor and over a growable byte
 * vector, with matching rules. Each stream keeps its own position; the file stream passes it to
 * every pread and pwrite, so the descriptor's kernel offset plays no part. Reads and writes
 * validate the caller's range first, transfer the bytes, and move the position last. A position
 * past the end is allowed: a read there returns 0, and a non-empty write leaves a gap of zeros.
 */
#include "engine/assets/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"

namespace engine {

// Compares count with size - offset because offset + count could wrap around; the first test keeps
// the subtraction from going below zero. For 10 bytes, offset 8 with count 3 throws (3 > 2), while
// offset 10 with count 0 passes.
void Stream::CheckRange(size_t size, size_t offset, size_t count) {
  if (offset > size || count > size - offset) {
    throw ArgumentOutOfRangeException(
        fmt::format("The range at offset {} of {} bytes lies outside the buffer of {} bytes", offset, count, size));
  }
}

FileStream::FileStream(const std::filesystem::path& path, FileMode mode, FileAccess access)
    : m_path(path), m_access(access) {
  int flags = access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
  if (mode == FileMode::Create) flags |= O_CREAT | O_TRUNC;
  if (mode == FileMode::OpenOrCreate) flags |= O_CREAT;
  // Tested before the open call, so a refused request neither creates nor empties a file.
  if (mode != FileMode::Open && access == FileAccess::Read) {
    throw ArgumentException(fmt::format("Creating the file '{}' needs write access", path.string()));
  }
  m_fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (m_fd < 0) Fail("open");
}

FileStream::~FileStream() {
  if (m_fd >= 0) ::close(m_fd);
}

// The message comes from errno, so call this straight after the failed system call.
void FileStream::Fail(const char* what) const {
  throw IOException(fmt::format("Cannot {} the file '{}': {}", what, m_path.string(), std::strerror(errno)));
}

int64_t FileStream::Length() const {
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) Fail("measure");
  return static_cast<int64_t>(st.st_size);
}

void FileStream::SetPosition(int64_t position) {
  if (position < 0) throw ArgumentOutOfRangeException("A stream position is not negative");
  m_position = position;
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  // The length is queried only for End; in a 10-byte file, offset -4 from End gives position 6.
  const int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? m_position : Length();
  const int64_t target = base + offset;
  if (target < 0) throw IOException(fmt::format("Seeking in '{}' before the start of the file", m_path.string()));
  m_position = target;
  return m_position;
}

void FileStream::SetLength(int64_t length) {
  if (!CanWrite()) throw NotSupportedException("The stream does not support writing");
  if (length < 0) throw ArgumentOutOfRangeException("A stream length is not negative");
  if (::ftruncate(m_fd, length) != 0) Fail("resize");
}

size_t FileStream::Read(std::span<uint8_t> buffer, size_t offset, size_t count) {
  CheckRange(buffer.size(), offset, count);
  if (!CanRead()) throw NotSupportedException("The stream does not support reading");
  size_t done = 0;
  // pread may deliver fewer bytes than asked, so the loop continues until count is reached or 0
  // marks the end of the file; a call interrupted by a signal is retried.
  while (done < count) {
    const ssize_t n = ::pread(m_fd, buffer.data() + offset + done, count - done, m_position + static_cast<int64_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("read");
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  m_position += static_cast<int64_t>(done);
  return done;
}

void FileStream::Write(std::span<const uint8_t> buffer, size_t offset, size_t count) {
  CheckRange(buffer.size(), offset, count);
  if (!CanWrite()) throw NotSupportedException("The stream does not support writing");
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pwrite(m_fd, buffer.data() + offset + done, count - done, m_position + static_cast<int64_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("write");
    }
    done += static_cast<size_t>(n);
  }
  // Reached only when all count bytes are written; a failure partway throws with the position
  // unmoved, though earlier bytes may already be in the file.
  m_position += static_cast<int64_t>(done);
}

void FileStream::Flush() {
  if (CanWrite() && ::fsync(m_fd) != 0) Fail("flush");
}

void MemoryStream::SetPosition(int64_t position) {
  if (position < 0) throw ArgumentOutOfRangeException("A stream position is not negative");
  m_position = position;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? m_position : Length();
  if (base + offset < 0) throw IOException("Seeking before the start of the stream");
  m_position = base + offset;
  return m_position;
}

void MemoryStream::SetLength(int64_t length) {
  if (length < 0) throw ArgumentOutOfRangeException("A stream length is not negative");
  // Growing adds zero bytes. Shrinking leaves the position alone, so it may end up past the new
  // end.
  m_bytes.resize(static_cast<size_t>(length));
}

size_t MemoryStream::Read(std::span<uint8_t> buffer, size_t offset, size_t count) {
  CheckRange(buffer.size(), offset, count);
  // Also keeps the subtraction below from wrapping when the position is past the end.
  if (m_position >= Length()) return 0;
  const size_t n = std::min(count, m_bytes.size() - static_cast<size_t>(m_position));
  std::memcpy(buffer.data() + offset, m_bytes.data() + m_position, n);
  m_position += static_cast<int64_t>(n);
  return n;
}

void MemoryStream::Write(std::span<const uint8_t> buffer, size_t offset, size_t count) {
  CheckRange(buffer.size(), offset, count);
  const size_t end = static_cast<size_t>(m_position) + count;
  // With 4 bytes held, position 6 and count 2, end is 8 and bytes 4 and 5 become zeros.
  if (end > m_bytes.size()) m_bytes.resize(end);
  if (count) std::memcpy(m_bytes.data() + m_position, buffer.data() + offset, count);
  m_position = static_cast<int64_t>(end);
}

}  // namespace engine
