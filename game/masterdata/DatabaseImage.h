#pragma once
// DatabaseImage: the container of the master-data image. In order:
//  1. header: a MessagePack map from table name to [offset, count], both written as int32 (0xD2 + 4
//     bytes); offsets count from the first byte after the header;
//  2. the tables' bytes. A table's serialized row array is stored as is when it is shorter than 64
//     bytes, otherwise as a MessagePack extension of type 99 whose payload is the uncompressed length
//     (int32, 0xD2 + 4 bytes) followed by the raw LZ4 block.
// Reading treats the image as outside input: every offset, count and length is checked against the
// bytes that are there before anything is allocated or read; failures throw
// MasterDataFormatException with a message that names the table.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game::DatabaseImage {

// Serialized tables at least this long are compressed.
inline constexpr size_t CompressionThreshold = 64;
// The extension type of a compressed table.
inline constexpr int8_t Lz4ExtensionType = 99;
// No table may declare more uncompressed bytes than this.
inline constexpr size_t MaxTableBytes = size_t{64} << 20;

struct TableLocation {
  int32_t offset = 0;
  int32_t count = 0;
};

struct HeaderEntry {
  std::string tableName;
  TableLocation location;
};

struct Header {
  std::vector<HeaderEntry> entries;  // in image order
  size_t size = 0;                   // bytes the header takes

  // The entry of a table, or nullptr.
  const HeaderEntry* Find(std::string_view tableName) const noexcept;
};

// Reads and checks the header: a map of distinct names to in-range [offset, count] pairs.
Header ReadHeader(std::span<const std::byte> image);

// The bytes of one table as stored (plain or compressed) after the header's checks.
std::span<const std::byte> TableSlice(std::span<const std::byte> image, const Header& header, const HeaderEntry& entry);

// A table's serialized row array: `bytes` views either the image or `storage` (decompressed).
struct TableBytes {
  std::unique_ptr<std::byte[]> storage;  // not zeroed first: LZ4 writes every byte that is kept
  std::span<const std::byte> bytes;
};

// The serialized row array of a stored table: plain bytes as they are, an extension of type 99
// decompressed (its declared length capped and equal to what LZ4 produces).
TableBytes DecodeTable(std::span<const std::byte> stored, std::string_view tableName);

// The stored form of a serialized row array (compressed from CompressionThreshold bytes on).
std::vector<std::byte> EncodeTable(std::span<const std::byte> rowArray);

// The whole image: the header of entries, then data (the tables' stored bytes).
std::vector<std::byte> WriteImage(const std::vector<HeaderEntry>& entries, std::span<const std::byte> data);

}  // namespace game::DatabaseImage
