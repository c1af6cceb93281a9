/*
 * Holds one object set as a row whose public accessors only read. `Members` ties it to RowFormat,
 * which walks that list to write a row map and to match incoming keys to fields. On reading, a
 * default row is appended when its map starts, then values are assigned through the member
 * pointers in whatever order the keys arrive.
 */
#pragma once
// ObjectSetMaster: a named set of one object per kind, `Idx_10` (the top kind) down to `Idx_0`.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "game/masterdata/InternedString.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterMember.h"

namespace game {

class ObjectSetMaster {
 public:
  using KeyType = int32_t;
  static constexpr std::string_view TypeName = "ObjectSetMaster";

  // The eleven `idx` texts share one type and run from 10 down to 0, so two swapped arguments
  // still compile.
  ObjectSetMaster(int32_t id, int32_t group, InternedString name, InternedString idx10, InternedString idx9,
                  InternedString idx8, InternedString idx7, InternedString idx6, InternedString idx5, InternedString idx4,
                  InternedString idx3, InternedString idx2, InternedString idx1, InternedString idx0)
      : m_ID(id), m_Group(group), m_Name(name), m_Idx_10(idx10), m_Idx_9(idx9), m_Idx_8(idx8), m_Idx_7(idx7),
        m_Idx_6(idx6), m_Idx_5(idx5), m_Idx_4(idx4), m_Idx_3(idx3), m_Idx_2(idx2), m_Idx_1(idx1), m_Idx_0(idx0) {}

  // Primary key.
  int32_t ID() const noexcept { return m_ID; }
  // The decimal text keys the set's text on the record panel.
  int32_t Group() const noexcept { return m_Group; }
  const InternedString& Name() const noexcept { return m_Name; }
  // `ID` of the set's object for kind 10 down to kind 0.
  const InternedString& Idx_10() const noexcept { return m_Idx_10; }
  const InternedString& Idx_9() const noexcept { return m_Idx_9; }
  const InternedString& Idx_8() const noexcept { return m_Idx_8; }
  const InternedString& Idx_7() const noexcept { return m_Idx_7; }
  const InternedString& Idx_6() const noexcept { return m_Idx_6; }
  const InternedString& Idx_5() const noexcept { return m_Idx_5; }
  const InternedString& Idx_4() const noexcept { return m_Idx_4; }
  const InternedString& Idx_3() const noexcept { return m_Idx_3; }
  const InternedString& Idx_2() const noexcept { return m_Idx_2; }
  const InternedString& Idx_1() const noexcept { return m_Idx_1; }
  const InternedString& Idx_0() const noexcept { return m_Idx_0; }

  // The rows given to ObjectSetMasterTable must already be sorted by this value.
  static KeyType PrimaryKey(const ObjectSetMaster& row) noexcept { return row.m_ID; }
  // The pointers are formed inside the class, which lets RowFormat reach the private fields
  // through them.
  static constexpr auto Members() {
    namespace K = MasterDataKeys;
    using R = ObjectSetMaster;
    // A field left out here is neither written nor read. Tuple order is the written order, and the
    // position also serves as the text column when reading: `Idx_10` is entry 3, so its texts are
    // interned under column 3. Keys must be distinct and at most 31 bytes long.
    return std::make_tuple(Member("ID", K::ID, &R::m_ID), Member("Group", K::SetGroup, &R::m_Group),
                           Member("Name", K::Name, &R::m_Name), Member("Idx_10", K::Idx10, &R::m_Idx_10),
                           Member("Idx_9", K::Idx9, &R::m_Idx_9), Member("Idx_8", K::Idx8, &R::m_Idx_8),
                           Member("Idx_7", K::Idx7, &R::m_Idx_7), Member("Idx_6", K::Idx6, &R::m_Idx_6),
                           Member("Idx_5", K::Idx5, &R::m_Idx_5), Member("Idx_4", K::Idx4, &R::m_Idx_4),
                           Member("Idx_3", K::Idx3, &R::m_Idx_3), Member("Idx_2", K::Idx2, &R::m_Idx_2),
                           Member("Idx_1", K::Idx1, &R::m_Idx_1), Member("Idx_0", K::Idx0, &R::m_Idx_0));
  }

 private:
  friend struct MasterRowAccess;
  ObjectSetMaster() = default;

  // A row map without an entry keeps the initial value, so one lacking the ID key yields a row
  // with key 0.
  int32_t m_ID = 0;
  int32_t m_Group = 0;
  InternedString m_Name;
  InternedString m_Idx_10;
  InternedString m_Idx_9;
  InternedString m_Idx_8;
  InternedString m_Idx_7;
  InternedString m_Idx_6;
  InternedString m_Idx_5;
  InternedString m_Idx_4;
  InternedString m_Idx_3;
  InternedString m_Idx_2;
  InternedString m_Idx_1;
  InternedString m_Idx_0;
};

}  // namespace game
