#pragma once
// ObjectMaster: one collectable object. Kinds in play map to rows of this table through the saved
// lineup, which stores row indexes, so the key order of the rows is part of the data's meaning.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "game/masterdata/InternedString.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterMember.h"

namespace game {

class ObjectMaster {
 public:
  using KeyType = InternedString;
  static constexpr std::string_view TypeName = "ObjectMaster";

  ObjectMaster(InternedString id, bool enable, int32_t auxNumber, InternedString name, InternedString auxLabel,
               int32_t group, InternedString voiceID, InternedString prefabKey, InternedString spriteKey,
               InternedString unlockAchievementId)
      : m_ID(id), m_enable(enable), m_AuxNumber(auxNumber), m_Name(name), m_AuxLabel(auxLabel), m_group(group),
        m_voiceID(voiceID), m_prefabKey(prefabKey), m_spriteKey(spriteKey), m_UnlockAchievementId(unlockAchievementId) {}

  // Primary key; key of the object's preloaded assets and of its texts.
  const InternedString& ID() const noexcept { return m_ID; }
  // Only enabled objects are offered and have their assets preloaded.
  bool enable() const noexcept { return m_enable; }
  int32_t AuxNumber() const noexcept { return m_AuxNumber; }
  // The object's name; object-match achievements compare their parameter with it.
  const InternedString& Name() const noexcept { return m_Name; }
  const InternedString& AuxLabel() const noexcept { return m_AuxLabel; }
  // Group flags (one bit per group); the decimal text keys the group's text.
  int32_t group() const noexcept { return m_group; }
  // Cue name of the object's voice.
  const InternedString& voiceID() const noexcept { return m_voiceID; }
  // Asset key of the object's prefab.
  const InternedString& prefabKey() const noexcept { return m_prefabKey; }
  // Asset key of the object's sprite (its icon).
  const InternedString& spriteKey() const noexcept { return m_spriteKey; }
  // Empty: available from the start; otherwise the achievement whose completion unlocks it.
  const InternedString& UnlockAchievementId() const noexcept { return m_UnlockAchievementId; }

  static const KeyType& PrimaryKey(const ObjectMaster& row) noexcept { return row.m_ID; }
  static constexpr auto Members() {
    namespace K = MasterDataKeys;
    return std::make_tuple(Member("ID", K::ID, &ObjectMaster::m_ID), Member("enable", K::Enable, &ObjectMaster::m_enable),
                           Member("AuxNumber", K::AuxNumber, &ObjectMaster::m_AuxNumber),
                           Member("Name", K::Name, &ObjectMaster::m_Name),
                           Member("AuxLabel", K::AuxLabel, &ObjectMaster::m_AuxLabel),
                           Member("group", K::ObjectGroup, &ObjectMaster::m_group),
                           Member("voiceID", K::VoiceID, &ObjectMaster::m_voiceID),
                           Member("prefabKey", K::PrefabKey, &ObjectMaster::m_prefabKey),
                           Member("spriteKey", K::SpriteKey, &ObjectMaster::m_spriteKey),
                           Member("UnlockAchievementId", K::UnlockAchievementId, &ObjectMaster::m_UnlockAchievementId));
  }

 private:
  friend struct MasterRowAccess;
  ObjectMaster() = default;

  InternedString m_ID;
  bool m_enable = false;
  int32_t m_AuxNumber = 0;
  InternedString m_Name;
  InternedString m_AuxLabel;
  int32_t m_group = 0;
  InternedString m_voiceID;
  InternedString m_prefabKey;
  InternedString m_spriteKey;
  InternedString m_UnlockAchievementId;
};

}  // namespace game
