#pragma once
// DatabaseMeta: the description of the five tables (`MasterDatabase::GetMetaDatabase`): per table its
// row type, table type, name, one property per member in declaration order, and its primary index.

#include <string_view>
#include <typeindex>
#include <vector>

namespace game {

struct PropertyMeta {
  std::string_view name;      // member name
  std::string_view key;       // serialized key
  std::string_view typeName;  // "string", "int32" or "bool"
};

struct IndexMeta {
  std::string_view memberName;  // "ID"
  bool isPrimary = true;
  bool isUnique = true;
  std::string_view comparer;  // "ordinal" (text keys) or "int32"
};

struct TableMeta {
  std::type_index rowType;
  std::string_view rowTypeName;
  std::string_view tableTypeName;
  std::string_view tableName;
  std::vector<PropertyMeta> properties;
  IndexMeta index;

  // The property with that member name, or nullptr.
  const PropertyMeta* FindProperty(std::string_view memberName) const noexcept;
};

class DatabaseMeta {
 public:
  // Adds a table; a name added twice throws engine::ArgumentException.
  void Add(TableMeta table);
  // The tables, in database order.
  const std::vector<TableMeta>& Tables() const noexcept { return m_tables; }
  // The table of that name (ordinal), or nullptr.
  const TableMeta* GetTableMeta(std::string_view tableName) const noexcept;

 private:
  std::vector<TableMeta> m_tables;
};

}  // namespace game
