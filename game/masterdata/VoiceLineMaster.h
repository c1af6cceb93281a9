/*
 * Holds one voice-line row and exposes it through const accessors. A row is built whole by the
 * public constructor, or starts empty through the private default constructor that MasterRowAccess
 * can reach. PrimaryKey and Members describe the row to generic code, as its key and as a tuple of
 * named, keyed member pointers.
 */
#pragma once
// VoiceLineMaster: one spoken line. Its `ID` is also the cue name that speaks it.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "game/masterdata/InternedString.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterMember.h"

namespace game {

class VoiceLineMaster {
 public:
  using KeyType = InternedString;
  static constexpr std::string_view TypeName = "VoiceLineMaster";

  VoiceLineMaster(InternedString id, InternedString auxText, int32_t poseID, int32_t facialID, InternedString caption)
      : m_ID(id), m_AuxText(auxText), m_poseID(poseID), m_facialID(facialID), m_Caption(caption) {}

  // Primary key and cue name of the line.
  const InternedString& ID() const noexcept { return m_ID; }
  const InternedString& AuxText() const noexcept { return m_AuxText; }
  int32_t poseID() const noexcept { return m_poseID; }
  int32_t facialID() const noexcept { return m_facialID; }
  // Text shown while the line plays.
  const InternedString& Caption() const noexcept { return m_Caption; }

  static const KeyType& PrimaryKey(const VoiceLineMaster& row) noexcept { return row.m_ID; }
  // A new column needs an entry here as well as a field, since code that walks this tuple sees
  // only the fields listed in it.
  static constexpr auto Members() {
    namespace K = MasterDataKeys;
    return std::make_tuple(Member("ID", K::ID, &VoiceLineMaster::m_ID), Member("AuxText", K::AuxText, &VoiceLineMaster::m_AuxText),
                           Member("poseID", K::PoseID, &VoiceLineMaster::m_poseID),
                           Member("facialID", K::FacialID, &VoiceLineMaster::m_facialID),
                           Member("Caption", K::Caption, &VoiceLineMaster::m_Caption));
  }

 private:
  friend struct MasterRowAccess;
  VoiceLineMaster() = default;

  InternedString m_ID;
  InternedString m_AuxText;
  // The zero initialisers matter to the private default constructor, which would otherwise leave
  // both integers indeterminate.
  int32_t m_poseID = 0;
  int32_t m_facialID = 0;
  InternedString m_Caption;
};

}  // namespace game
