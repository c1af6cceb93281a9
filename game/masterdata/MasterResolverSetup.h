#pragma once
// MasterResolverSetup: finding a table by its row type at run time: its table name, and the
// builder's Append for rows handed over type-erased (the builder tool's generic path).

#include <any>
#include <optional>
#include <string_view>
#include <typeindex>

namespace game {

class MasterDatabaseBuilder;

class MasterResolverSetup {
 public:
  // The name of the table whose row type is rowType, or nullopt for any other type.
  static std::optional<std::string_view> GetTableName(std::type_index rowType);
  template <class T>
  static std::optional<std::string_view> GetTableName() {
    return GetTableName(std::type_index(typeid(T)));
  }
  // Calls builder.Append with rows, which must hold a std::vector<rowType> or a
  // std::vector<std::shared_ptr<const rowType>>. A type with no Append throws engine::EngineException
  // naming the type; rows of another type throw engine::InvalidCastException.
  static MasterDatabaseBuilder& AppendByType(MasterDatabaseBuilder& builder, const std::any& rows, std::type_index rowType);
};

}  // namespace game
