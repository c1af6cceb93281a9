/*
 * Holds one row of text id, text name and flag behind read-only accessors, and describes its own
 * members so that generic code can walk them. The dump and the table description iterate the tuple
 * from Members(), so its order is the order in which they list the members.
 */
#pragma once
// FeatureSwitchMaster: a named on/off switch of the game.

#include <string_view>
#include <tuple>

#include "game/masterdata/InternedString.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterMember.h"

namespace game {

class FeatureSwitchMaster {
 public:
  using KeyType = InternedString;
  static constexpr std::string_view TypeName = "FeatureSwitchMaster";

  FeatureSwitchMaster(InternedString id, InternedString name, bool enable) : m_ID(id), m_name(name), m_enable(enable) {}

  // Primary key: the switch's fixed id.
  const InternedString& ID() const noexcept { return m_ID; }
  const InternedString& name() const noexcept { return m_name; }
  // The switch.
  bool enable() const noexcept { return m_enable; }

  static const KeyType& PrimaryKey(const FeatureSwitchMaster& row) noexcept { return row.m_ID; }
  static constexpr auto Members() {
    namespace K = MasterDataKeys;
    return std::make_tuple(Member("ID", K::ID, &FeatureSwitchMaster::m_ID),
                           Member("name", K::SwitchName, &FeatureSwitchMaster::m_name),
                           Member("enable", K::Enable, &FeatureSwitchMaster::m_enable));
  }

 private:
  // Outside the class, only MasterRowAccess can make a row without values; its texts then start as
  // none.
  friend struct MasterRowAccess;
  FeatureSwitchMaster() = default;

  InternedString m_ID;
  InternedString m_name;
  bool m_enable = false;
};

}  // namespace game
