/*
 * Converts between the master-data image and the serialized row arrays inside it. Reading goes
 * from ReadHeader, which finds and bounds-checks the tables, through TableSlice to DecodeTable,
 * which returns plain rows or decompresses them. Writing runs EncodeTable per table, then
 * WriteImage over the joined results. Two MessagePack visitors do the parsing without building
 * objects; they stop at the first problem and leave a message that is thrown as an exception.
 */
#include "game/masterdata/DatabaseImage.h"

#include <lz4.h>

#include <fmt/format.h>
#include <msgpack.hpp>

#include "game/masterdata/MasterDataFormatException.h"
#include "game/masterdata/RowFormat.h"

namespace game::DatabaseImage {
namespace {

[[noreturn]] void Fail(std::string message) { throw MasterDataFormatException("master data: " + message); }

const char* Chars(std::span<const std::byte> bytes) { return reinterpret_cast<const char*>(bytes.data()); }

// Reads the header map: names and [offset, count] pairs, nothing else.
class HeaderVisitor : public msgpack::null_visitor {
 public:
  // Each key appends an entry and the pair after it fills that entry's location, so entries.back()
  // is the table being read.
  std::vector<HeaderEntry> entries;
  std::string error;

  bool start_map(uint32_t) {
    if (m_depth == 0) {
      ++m_depth;
      return true;
    }
    // Only the outermost value may be a map; this also catches a map used as a key.
    return Stop("a header value is a map, not an [offset, count] pair");
  }
  bool end_map() {
    --m_depth;
    return true;
  }
  bool start_map_key() {
    m_inKey = true;
    return true;
  }
  bool end_map_key() {
    m_inKey = false;
    return true;
  }
  bool start_array(uint32_t count) {
    if (m_depth == 0) return Stop("the header is not a map");
    if (m_inKey) return Stop("a header key is not a table name");
    // With nested arrays and other lengths refused here, exactly two values can follow at depth 2,
    // so m_pairIndex need only tell first from second.
    if (m_depth != 1 || count != 2) return Stop(fmt::format("table '{}': location is not an [offset, count] pair", Name()));
    m_pairIndex = 0;
    ++m_depth;
    return true;
  }
  bool end_array() {
    --m_depth;
    return true;
  }
  bool visit_str(const char* data, uint32_t size) {
    // A string is valid only as a key of the outer map; anywhere else Scalar words the error for
    // the position.
    if (m_depth != 1 || !m_inKey) return Scalar("a string");
    const std::string_view name(data, size);
    for (const HeaderEntry& entry : entries) {
      // Names must be distinct, or Find would silently return the first of two locations.
      if (entry.tableName == name) return Stop(fmt::format("table '{}' appears twice in the header", name));
    }
    entries.push_back(HeaderEntry{std::string(name), {}});
    return true;
  }
  bool visit_positive_integer(uint64_t value) {
    if (m_depth != 2) return Scalar("an integer");
    // The upper limit keeps the cast to int32_t below from changing the value.
    if (value > static_cast<uint64_t>(INT32_MAX)) return Stop(fmt::format("table '{}': location value {} is out of range", Name(), value));
    TableLocation& location = entries.back().location;
    (m_pairIndex++ == 0 ? location.offset : location.count) = static_cast<int32_t>(value);
    return true;
  }
  bool visit_negative_integer(int64_t value) {
    // msgpack-cxx reports every signed format here (0xD2 included), also for values >= 0.
    if (value >= 0) return visit_positive_integer(static_cast<uint64_t>(value));
    if (m_depth != 2) return Scalar("an integer");
    return Stop(fmt::format("table '{}': location value {} is negative", Name(), value));
  }
  bool visit_nil() { return Scalar("nil"); }
  bool visit_boolean(bool) { return Scalar("a bool"); }
  bool visit_float32(float) { return Scalar("a float"); }
  bool visit_float64(double) { return Scalar("a float"); }
  bool visit_bin(const char*, uint32_t) { return Scalar("binary data"); }
  bool visit_ext(const char*, uint32_t) { return Scalar("an extension"); }
  void parse_error(size_t, size_t at) {
    // A message stored earlier by Stop names the table and the cause, so it is not replaced by
    // this general one.
    if (error.empty()) error = fmt::format("the header is malformed at byte {}", at);
  }
  void insufficient_bytes(size_t, size_t) {
    if (error.empty()) error = "the image ends inside its header";
  }

 private:
  // Gives "?" when no key has been read yet, so an error message never calls back() on an empty
  // list.
  std::string_view Name() const { return entries.empty() ? std::string_view("?") : std::string_view(entries.back().tableName); }
  bool Stop(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }
  // Rejects a misplaced scalar. The tests go from the outside in: whole header, key, a table's
  // value, then an element inside the pair.
  bool Scalar(std::string_view kind) {
    if (m_depth == 0) return Stop(fmt::format("the header is {}, not a map", kind));
    if (m_inKey) return Stop(fmt::format("a header key is {}, not a table name", kind));
    if (m_depth == 1) return Stop(fmt::format("table '{}': location is {}, not an [offset, count] pair", Name(), kind));
    return Stop(fmt::format("table '{}': location holds {}, not an integer", Name(), kind));
  }

  // 0 is outside the map, 1 inside it, 2 inside an [offset, count] pair.
  int m_depth = 0;
  bool m_inKey = false;
  int m_pairIndex = 0;
};

// Tells a stored table's form: a row array (reading stops at its header) or an extension.
class StoredFormVisitor : public msgpack::null_visitor {
 public:
  bool isArray = false;
  // Points into the parsed bytes, not at a copy, so it is valid only as long as they are.
  const char* ext = nullptr;  // type byte, then payload
  uint32_t extSize = 0;       // payload size + 1
  std::string error;

  bool start_array(uint32_t) {
    isArray = true;
    // Returning false makes the parse itself report failure, so DecodeTable has to look at isArray
    // before it looks at the result.
    return false;  // the rows are read later, by the row reader
  }
  bool start_map(uint32_t) { return false; }  // neither form
  bool visit_ext(const char* data, uint32_t size) {
    ext = data;
    extSize = size;
    return true;
  }
  void parse_error(size_t, size_t at) {
    if (error.empty()) error = fmt::format("malformed MessagePack at byte {}", at);
  }
  void insufficient_bytes(size_t, size_t) {
    if (error.empty()) error = "the stored table ends inside a value";
  }
};

// Reads the uncompressed length at the start of a compressed table's payload: int32, 0xD2 + 4 bytes.
int64_t ReadDeclaredLength(std::span<const std::byte> payload, std::string_view tableName) {
  if (payload.size() < 5 || static_cast<unsigned char>(payload[0]) != 0xD2) {
    Fail(fmt::format("table '{}': the compressed block does not start with its length (int32)", tableName));
  }
  uint32_t raw = 0;
  // The length is big-endian: D2 00 00 01 00 gives 256.
  for (size_t i = 1; i < 5; ++i) raw = (raw << 8) | static_cast<unsigned char>(payload[i]);
  // The cast restores the sign, so FF FF FF FF becomes -1 and is refused by the caller's range
  // check.
  return static_cast<int32_t>(raw);
}

}  // namespace

// Scans in image order. The returned pointer refers into `entries` and is lost when that vector
// changes or is destroyed.
const HeaderEntry* Header::Find(std::string_view tableName) const noexcept {
  for (const HeaderEntry& entry : entries) {
    if (entry.tableName == tableName) return &entry;
  }
  return nullptr;
}

Header ReadHeader(std::span<const std::byte> image) {
  if (image.empty()) Fail("the image is empty: no header");
  HeaderVisitor visitor;
  size_t offset = 0;
  // The parse ends after one complete value, so the table data behind it is no error and `offset`
  // becomes the header's size.
  const bool ok = msgpack::parse(Chars(image), image.size(), offset, visitor);
  if (!ok || !visitor.error.empty()) Fail(visitor.error.empty() ? std::string("the header is unreadable") : visitor.error);
  Header header{std::move(visitor.entries), offset};
  const uint64_t dataSize = image.size() - offset;
  for (const HeaderEntry& entry : header.entries) {
    // Added in 64 bits because two values near INT32_MAX would overflow int32. Offset 100 with
    // count 50 needs at least 150 bytes of table data.
    const uint64_t end = static_cast<uint64_t>(entry.location.offset) + static_cast<uint64_t>(entry.location.count);
    if (end > dataSize) {
      Fail(fmt::format("table '{}': bytes {}..{} lie past the end of the table data ({} bytes)", entry.tableName,
                       entry.location.offset, end, dataSize));
    }
  }
  return header;
}

// Checks nothing itself: header and entry must come from ReadHeader on this same image. The result
// is a view, so the image must outlive it.
std::span<const std::byte> TableSlice(std::span<const std::byte> image, const Header& header, const HeaderEntry& entry) {
  return image.subspan(header.size + static_cast<size_t>(entry.location.offset), static_cast<size_t>(entry.location.count));
}

TableBytes DecodeTable(std::span<const std::byte> stored, std::string_view tableName) {
  if (stored.empty()) Fail(fmt::format("table '{}': no bytes", tableName));
  StoredFormVisitor visitor;
  size_t offset = 0;
  const bool ok = msgpack::parse(Chars(stored), stored.size(), offset, visitor);
  // Plain rows are returned as a view of the caller's bytes with empty storage. Only the array's
  // header has been looked at here; errors inside the rows surface when they are read.
  if (visitor.isArray) return TableBytes{{}, stored};
  if (!ok || !visitor.error.empty()) {
    Fail(fmt::format("table '{}': {}", tableName, visitor.error.empty() ? std::string("unreadable") : visitor.error));
  }
  // Reached by a single scalar, such as an integer, which parses well but sets neither field.
  if (!visitor.ext) Fail(fmt::format("table '{}': neither a row array nor a compressed block", tableName));
  // MessagePack extension types are signed 8-bit values, hence the signed cast before the
  // comparison.
  const int type = static_cast<signed char>(visitor.ext[0]);
  if (type != Lz4ExtensionType) Fail(fmt::format("table '{}': unknown extension type {}", tableName, type));
  if (offset != stored.size()) Fail(fmt::format("table '{}': {} bytes follow the compressed block", tableName, stored.size() - offset));

  // extSize counts the type byte, so an extSize of 106 leaves a payload of 105 bytes and, after
  // the 5-byte length, a block of 100.
  const std::span<const std::byte> payload(reinterpret_cast<const std::byte*>(visitor.ext + 1), visitor.extSize - 1);
  const int64_t declared = ReadDeclaredLength(payload, tableName);
  const std::span<const std::byte> block = payload.subspan(5);
  // LZ4 expands at most 255-fold; a longer declared length cannot be honest.
  if (declared < 0 || static_cast<uint64_t>(declared) > MaxTableBytes ||
      static_cast<uint64_t>(declared) > static_cast<uint64_t>(block.size()) * 255 + 16) {
    // A 100-byte block may declare at most 100 * 255 + 16 = 25516 bytes. Checking before the
    // allocation keeps a tiny block from reserving a huge buffer.
    Fail(fmt::format("table '{}': declared uncompressed length {} is out of range for a {}-byte block", tableName, declared,
                     block.size()));
  }
  TableBytes result;
  result.storage = std::make_unique_for_overwrite<std::byte[]>(static_cast<size_t>(declared));
  const int produced = LZ4_decompress_safe(Chars(block), reinterpret_cast<char*>(result.storage.get()),
                                           static_cast<int>(block.size()), static_cast<int>(declared));
  // LZ4 returns a negative number for a malformed block and also for one that needs more room than
  // declared. A smaller count must fail too, since the rest of the buffer was never initialised.
  if (produced != declared) {
    Fail(produced < 0 ? fmt::format("table '{}': the compressed block is corrupt", tableName)
                      : fmt::format("table '{}': the block holds {} bytes, not the declared {}", tableName, produced, declared));
  }
  // The span points at the heap array, not at the struct, so it stays valid when the result is
  // moved.
  result.bytes = std::span<const std::byte>(result.storage.get(), static_cast<size_t>(declared));
  return result;
}

std::vector<std::byte> EncodeTable(std::span<const std::byte> rowArray) {
  // 63 bytes are copied unchanged and 64 are compressed, even if the compressed form turns out
  // larger.
  if (rowArray.size() < CompressionThreshold) return {rowArray.begin(), rowArray.end()};
  // Must come before the casts to int below; it also keeps the writer within the limit DecodeTable
  // enforces.
  if (rowArray.size() > MaxTableBytes) throw MasterDataFormatException("master data: a table exceeds the size an image may hold");
  // A buffer of this size holds even incompressible input, so compression cannot fail for lack of
  // room.
  const int bound = LZ4_compressBound(static_cast<int>(rowArray.size()));
  std::vector<char> block(static_cast<size_t>(bound));
  const int written = LZ4_compress_default(Chars(rowArray), block.data(), static_cast<int>(rowArray.size()), bound);
  if (written <= 0) throw MasterDataFormatException("master data: LZ4 compression failed");

  std::vector<std::byte> out;
  RowFormat::ByteSink sink{&out};
  RowFormat::Packer packer(sink);
  const size_t payloadSize = 5 + static_cast<size_t>(written);
  // Writes only the extension's header; exactly payloadSize bytes must follow through
  // pack_ext_body.
  packer.pack_ext(payloadSize, Lz4ExtensionType);
  std::vector<char> payload(payloadSize);
  const auto length = static_cast<uint32_t>(rowArray.size());
  payload[0] = static_cast<char>(0xD2);
  // Stores the highest byte first, as ReadDeclaredLength expects: 300 becomes 00 00 01 2C.
  for (int i = 0; i < 4; ++i) payload[static_cast<size_t>(1 + i)] = static_cast<char>((length >> (8 * (3 - i))) & 0xFF);
  std::copy(block.begin(), block.begin() + written, payload.begin() + 5);
  packer.pack_ext_body(payload.data(), static_cast<uint32_t>(payloadSize));
  return out;
}

// Entries are written as given, without checking them against data. Their offsets count from the
// start of `data`, so a caller can set them without knowing the header's size.
std::vector<std::byte> WriteImage(const std::vector<HeaderEntry>& entries, std::span<const std::byte> data) {
  std::vector<std::byte> out;
  RowFormat::ByteSink sink{&out};
  RowFormat::Packer packer(sink);
  packer.pack_map(static_cast<uint32_t>(entries.size()));
  for (const HeaderEntry& entry : entries) {
    RowFormat::WriteText(packer, entry.tableName);
    packer.pack_array(2);
    // The fixed five-byte form keeps the header's length independent of the values; a plain pack
    // would shorten small numbers.
    packer.pack_fix_int32(entry.location.offset);
    packer.pack_fix_int32(entry.location.count);
  }
  // Data follows with no padding, because ReadHeader takes the byte after the map as offset 0.
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace game::DatabaseImage
