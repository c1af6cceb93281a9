#pragma once
// MasterDatabaseBuilder: writes a master-data image. Each row type's table is appended once; its
// rows are sorted by key and serialized (compressed from 64 bytes on) into the table buffer, and
// Build writes the header and then the buffer, so tables lie in append order. A table never
// appended is absent from the header and loads as an empty table.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/masterdata/DatabaseImage.h"
#include "game/masterdata/MasterTables.h"
#include "game/masterdata/RowFormat.h"

namespace game {

class MasterDatabaseBuilder {
 public:
  MasterDatabaseBuilder() { m_buffer.reserve(1024); }

  // Appends the table of TRow: its rows sorted by key. A second Append of one row type throws
  // InvalidOperationException naming the table and the type (the first stays); a null row throws
  // ArgumentNullException.
  template <MasterRow TRow>
  MasterDatabaseBuilder& Append(const std::vector<std::shared_ptr<const TRow>>& rows) {
    const std::string_view tableName = TableFor_t<TRow>::TableName;
    for (const DatabaseImage::HeaderEntry& entry : m_header) {
      if (entry.tableName == tableName) {
        throw engine::InvalidOperationException(
            fmt::format("Append: table '{}' of {} was already appended", tableName, TRow::TypeName));
      }
    }
    const std::vector<std::shared_ptr<const TRow>> sorted = SortedByKey<TRow>(rows);
    std::vector<std::byte> rowArray;
    RowFormat::WriteRowArray<TRow>(rowArray, sorted);
    const std::vector<std::byte> stored = DatabaseImage::EncodeTable(rowArray);
    if (m_buffer.size() + stored.size() > static_cast<size_t>(INT32_MAX)) {
      throw engine::InvalidOperationException(fmt::format("Append: table '{}' does not fit in an image", tableName));
    }
    const auto offset = static_cast<int32_t>(m_buffer.size());
    m_buffer.insert(m_buffer.end(), stored.begin(), stored.end());
    m_header.push_back({std::string(tableName), {offset, static_cast<int32_t>(stored.size())}});
    return *this;
  }
  // The same, from row values.
  template <MasterRow TRow>
  MasterDatabaseBuilder& Append(const std::vector<TRow>& rows) {
    return Append<TRow>(ShareRows(rows));
  }

  // The image: the header, then the tables.
  std::vector<std::byte> Build() const { return DatabaseImage::WriteImage(m_header, m_buffer); }

 private:
  std::vector<std::byte> m_buffer;
  std::vector<DatabaseImage::HeaderEntry> m_header;
};

}  // namespace game
