#pragma once
// Stream: a sequence of bytes with a position, read and written in place (the byte streams that
// asset bundles are loaded from). FileStream: a stream over a file.
//
// Read(buffer, offset, count) reads up to count bytes at the position into buffer[offset...] and
// returns how many it read (0 at the end); Write writes count bytes from buffer[offset...] at the
// position. Both move the position by the bytes they moved. A range outside the buffer is an
// ArgumentOutOfRangeException; an operation the stream does not support (CanRead, CanWrite, CanSeek)
// is a NotSupportedException; a failing file an IOException naming the file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class SeekOrigin { Begin, Current, End };

class Stream {
 public:
  virtual ~Stream() = default;
  virtual bool CanRead() const = 0;
  virtual bool CanSeek() const = 0;
  virtual bool CanWrite() const = 0;
  virtual int64_t Length() const = 0;
  virtual int64_t Position() const = 0;
  virtual void SetPosition(int64_t position) = 0;
  // Moves the position to offset from origin and returns it; a position before 0 is an IOException.
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual void SetLength(int64_t length) = 0;
  virtual size_t Read(std::span<uint8_t> buffer, size_t offset, size_t count) = 0;
  virtual void Write(std::span<const uint8_t> buffer, size_t offset, size_t count) = 0;
  virtual void Flush() = 0;

 protected:
  // Throws ArgumentOutOfRangeException unless [offset, offset + count) lies in a buffer of size bytes.
  static void CheckRange(size_t size, size_t offset, size_t count);
};

enum class FileMode {
  Open,          // the file must exist
  Create,        // created, or emptied when it exists
  OpenOrCreate,  // created when it does not exist
};

enum class FileAccess { Read, Write, ReadWrite };

class FileStream final : public Stream {
 public:
  // Opens path; throws IOException naming it when it cannot be opened.
  FileStream(const std::filesystem::path& path, FileMode mode, FileAccess access = FileAccess::Read);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  const std::filesystem::path& Path() const noexcept { return m_path; }

  bool CanRead() const override { return m_access != FileAccess::Write; }
  bool CanSeek() const override { return true; }
  bool CanWrite() const override { return m_access != FileAccess::Read; }
  int64_t Length() const override;
  int64_t Position() const override { return m_position; }
  void SetPosition(int64_t position) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetLength(int64_t length) override;
  size_t Read(std::span<uint8_t> buffer, size_t offset, size_t count) override;
  void Write(std::span<const uint8_t> buffer, size_t offset, size_t count) override;
  // Writes go straight to the file; Flush makes them durable (fsync).
  void Flush() override;

 private:
  [[noreturn]] void Fail(const char* what) const;

  std::filesystem::path m_path;
  FileAccess m_access;
  int m_fd = -1;
  int64_t m_position = 0;
};

// A stream over bytes in memory (readable, writable, seekable; writing past the end grows it).
class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

  const std::vector<uint8_t>& Bytes() const noexcept { return m_bytes; }
  bool CanRead() const override { return true; }
  bool CanSeek() const override { return true; }
  bool CanWrite() const override { return true; }
  int64_t Length() const override { return static_cast<int64_t>(m_bytes.size()); }
  int64_t Position() const override { return m_position; }
  void SetPosition(int64_t position) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetLength(int64_t length) override;
  size_t Read(std::span<uint8_t> buffer, size_t offset, size_t count) override;
  void Write(std::span<const uint8_t> buffer, size_t offset, size_t count) override;
  void Flush() override {}

 private:
  std::vector<uint8_t> m_bytes;
  int64_t m_position = 0;
};

}  // namespace engine
