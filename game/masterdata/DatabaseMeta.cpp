/*
 * Finds tables and their members by name with linear scans; the returned pointers aim into the
 * vectors, so a later Add can leave a table pointer dangling.
 */
#include "game/masterdata/DatabaseMeta.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace game {

const PropertyMeta* TableMeta::FindProperty(std::string_view memberName) const noexcept {
  for (const PropertyMeta& property : properties) {
    if (property.name == memberName) return &property;
  }
  return nullptr;
}

void DatabaseMeta::Add(TableMeta table) {
  // Checked before the push, so a repeated name leaves the list as it was.
  if (GetTableMeta(table.tableName)) {
    throw engine::ArgumentException("DatabaseMeta: table '" + std::string(table.tableName) + "' is already described");
  }
  m_tables.push_back(std::move(table));
}

const TableMeta* DatabaseMeta::GetTableMeta(std::string_view tableName) const noexcept {
  for (const TableMeta& table : m_tables) {
    if (table.tableName == tableName) return &table;
  }
  return nullptr;
}

}  // namespace game
