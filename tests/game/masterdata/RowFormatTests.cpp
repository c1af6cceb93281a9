// Row maps as the image holds them: written form, and reading in any order, with unknown, missing,
// repeated and mistyped entries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "game/masterdata/MasterDataFormatException.h"
#include "game/masterdata/RowFormat.h"
#include "tests/game/masterdata/MasterTestRows.h"

namespace game {
namespace {

using testing::RawWriter;
namespace K = MasterDataKeys;

// Also checks that the read stopped exactly at the end of the bytes, which shows that skipped
// entries were passed over in full. It uses EXPECT because gtest's ASSERT macros need a function
// returning void.
template <class TRow>
std::shared_ptr<const TRow> Read(const std::vector<std::byte>& bytes) {
  size_t offset = 0;
  auto row = RowFormat::ReadRow<TRow>(bytes, offset);
  EXPECT_EQ(offset, bytes.size());
  return row;
}

// Tests compare rows by their written bytes, which covers all written members in one check. A null
// row is written as nil.
template <class TRow>
std::vector<std::byte> Write(const TRow* row) {
  RawWriter w;
  w.With([&](RowFormat::Packer& packer) { RowFormat::WriteRow(packer, row); });
  return w.bytes;
}

// Every member of an object row, in reverse declaration order.
RawWriter ReversedObjectMap() {
  RawWriter w;
  // The header must equal the number of key and value pairs below; change both together.
  w.Map(10)
      .Str(K::UnlockAchievementId).Str("ach_1")
      .Str(K::SpriteKey).Str("sprites/a")
      .Str(K::PrefabKey).Str("prefabs/a")
      .Str(K::VoiceID).Str("voice_a")
      .Str(K::ObjectGroup).Int(4)
      .Str(K::AuxLabel).Str("Label")
      .Str(K::Name).Str("Apple")
      .Str(K::AuxNumber).Int(-3)
      .Str(K::Enable).Bool(true)
      .Str(K::ID).Str("obj_a");
  return w;
}

TEST(RowFormat, ReversedEntriesReadTheSameRow) {
  const auto row = Read<ObjectMaster>(ReversedObjectMap().bytes);
  ASSERT_TRUE(row);
  const ObjectMaster expected("obj_a", true, -3, "Apple", "Label", 4, "voice_a", "prefabs/a", "sprites/a", "ach_1");
  EXPECT_EQ(Write(row.get()), Write(&expected));
}

TEST(RowFormat, WrittenObjectRowReadsBack) {
  // Uses the largest and smallest 32-bit values. The smallest is spelled as a subtraction because
  // 2147483648 by itself does not fit an int. The None name beside the empty label checks that the
  // two stay distinct through a round trip.
  const ObjectMaster row("id", false, 2147483647, InternedString::None(), "", -2147483647 - 1, "v", "p", "s", "u");
  const auto back = Read<ObjectMaster>(Write(&row));
  EXPECT_EQ(Write(back.get()), Write(&row));
  EXPECT_TRUE(back->Name().IsNone());
  EXPECT_TRUE(back->AuxLabel().HasValue());
  EXPECT_EQ(back->group(), -2147483647 - 1);
}

TEST(RowFormat, UnknownThreeByteAndNearMissNineByteKeysAreSkipped) {
  RawWriter w;
  // "spriteKeZ" has the length of a real key and differs only in its last byte. Its value is a map
  // holding an array, and the reader must step over all of it to find the real sprite key that
  // follows.
  w.Map(4).Str(K::ID).Str("x").Str("abc").Str("skipped").Str("spriteKeZ").Map(1).Str("deep").Array(2).Int(1).Int(2)
      .Str(K::SpriteKey).Str("sprites/x");
  const auto row = Read<ObjectMaster>(w.bytes);
  EXPECT_EQ(row->ID(), "x");
  EXPECT_EQ(row->spriteKey(), "sprites/x");
  EXPECT_TRUE(row->prefabKey().IsNone());
}

// Every key of a row type, and every key one byte off it at each position: an array value fails
// the read for a member and is skipped for an unknown key, so the read shows which keys matched.
template <class TRow>
void ExpectOnlyExactKeysMatch() {
  std::apply(
      [](const auto&... member) {
        for (const std::string_view key : {member.key...}) {
          size_t offset = 0;
          const auto exact = RawWriter().Map(1).Str(key).Array(0).bytes;
          EXPECT_THROW(RowFormat::ReadRow<TRow>(exact, offset), MasterDataFormatException) << key;
          for (size_t i = 0; i < key.size(); ++i) {
            std::string nearMiss(key);
            // Flipping the lowest bit changes one byte and keeps the length, so "ID" gives "HD"
            // and then "IE". The result must not be another key of the same row type, or the array
            // value would fail the read.
            nearMiss[i] = static_cast<char>(nearMiss[i] ^ 0x01);
            // The earlier read moved the offset, or may have before it threw, so each read starts
            // again from zero.
            offset = 0;
            const auto missed = RawWriter().Map(1).Str(nearMiss).Array(0).bytes;
            EXPECT_NO_THROW(RowFormat::ReadRow<TRow>(missed, offset)) << nearMiss;
          }
        }
      },
      TRow::Members());
}

// ObjectSetMaster cannot be added to this list: flipping the low bit of the last digit turns Idx_0
// into Idx_1, which is a real key of that row.
TEST(RowFormat, KeysOneByteOffAtAnyPositionAreSkipped) {
  ExpectOnlyExactKeysMatch<ObjectMaster>();
  ExpectOnlyExactKeysMatch<AchievementMaster>();
  ExpectOnlyExactKeysMatch<VoiceLineMaster>();
}

TEST(RowFormat, MissingMembersKeepTheirDefaults) {
  RawWriter w;
  w.Map(1).Str(K::ID).Str("x");
  const auto row = Read<ObjectMaster>(w.bytes);
  EXPECT_FALSE(row->enable());
  EXPECT_TRUE(row->Name().IsNone());
  EXPECT_EQ(row->AuxNumber(), 0);
}

TEST(RowFormat, RepeatedKeyKeepsTheLastValue) {
  RawWriter w;
  w.Map(2).Str(K::ID).Str("first").Str(K::ID).Str("second");
  EXPECT_EQ(Read<ObjectMaster>(w.bytes)->ID(), "second");
}

TEST(RowFormat, UpperCaseNameDoesNotSetTheSwitchName) {
  RawWriter w;
  // Keys are case-sensitive. "Name" is a member of other row types, but this one uses a lower-case
  // key, so the entry is skipped as unknown and the switch name stays None.
  w.Map(3).Str(K::ID).Str("mode_b").Str("Name").Str("Upper").Str(K::Enable).Bool(true);
  const auto row = Read<FeatureSwitchMaster>(w.bytes);
  EXPECT_TRUE(row->name().IsNone());
  EXPECT_TRUE(row->enable());
}

TEST(RowFormat, ObjectSetRowIsAFixmapOfFourteenInDeclarationOrder) {
  const ObjectSetMaster row = testing::MakeSet(3);
  const std::vector<std::byte> bytes = Write(&row);
  ASSERT_FALSE(bytes.empty());
  // A fixmap header is 0x80 plus the entry count, and 0x80 + 14 is 0x8E.
  EXPECT_EQ(static_cast<int>(bytes[0]), 0x8E);
  // Walk the entries: fixstr keys, then the value (small ints are positive fixints, texts fixstrs).
  std::vector<std::string> keys;
  size_t at = 1;
  while (at < bytes.size()) {
    const int header = static_cast<int>(bytes[at]);
    // The top three bits of a fixstr header are 101 and the low five hold the length, so "ID"
    // begins with 0xA2.
    ASSERT_EQ(header & 0xE0, 0xA0) << "keys are fixstr";
    const size_t length = static_cast<size_t>(header & 0x1F);
    keys.emplace_back(reinterpret_cast<const char*>(&bytes[at + 1]), length);
    at += 1 + length;
    const int value = static_cast<int>(bytes[at]);
    // A text value takes its header plus its length, and any other value is taken as one byte.
    // That holds only while MakeSet's numbers stay small; an id above 127 needs more bytes and
    // would throw the walk off.
    at += (value & 0xE0) == 0xA0 ? 1 + static_cast<size_t>(value & 0x1F) : 1;
  }
  const std::vector<std::string> expected{"ID",    "Group", "Name",  "Idx_10", "Idx_9", "Idx_8", "Idx_7",
                                          "Idx_6", "Idx_5", "Idx_4", "Idx_3",  "Idx_2", "Idx_1", "Idx_0"};
  EXPECT_EQ(keys, expected);
}

TEST(RowFormat, NilReadsAsNoRowAndNoRowWritesNil) {
  EXPECT_EQ(Read<ObjectMaster>(testing::ToBytes({0xC0})), nullptr);
  EXPECT_EQ(Write<ObjectMaster>(nullptr), testing::ToBytes({0xC0}));
  // Nil in place of a whole row means no row, but nil as the value of a text member gives a row
  // whose text is None.
  RawWriter w;
  w.Map(1).Str(K::Name).Nil();
  EXPECT_TRUE(Read<ObjectMaster>(w.bytes)->Name().IsNone());
}

TEST(RowFormat, IntegersReadInAnyFormThatFitsThirtyTwoBits) {
  RawWriter w;
  // Nine bytes for 0x7FFFFFFF, which is 2147483647. The reader must judge the range by the value
  // and not by the width of its encoding.
  w.Map(2).Str(K::ID).Int(-5).Str(K::SetGroup).Raw({0xCF, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF});  // uint64 form
  const auto row = Read<ObjectSetMaster>(w.bytes);
  EXPECT_EQ(row->ID(), -5);
  EXPECT_EQ(row->Group(), 2147483647);
}

TEST(RowFormat, MistypedValuesFailTheRead) {
  // Each map has a single entry, so the one wrong item is the only possible cause of the failure.
  // The two out-of-range integers are exactly one past each end of the 32-bit range, and the last
  // two cases go wrong at the key and at the container instead of at a value.
  const struct Case {
    const char* name;
    std::vector<std::byte> map;
  } cases[] = {
      {"string for an int", RawWriter().Map(1).Str(K::AuxNumber).Str("12").bytes},
      {"int for a string", RawWriter().Map(1).Str(K::ID).Int(12).bytes},
      {"int for a bool", RawWriter().Map(1).Str(K::Enable).Int(1).bytes},
      {"bool for an int", RawWriter().Map(1).Str(K::AuxNumber).Bool(true).bytes},
      {"string for a bool", RawWriter().Map(1).Str(K::Enable).Str("true").bytes},
      {"bool for a string", RawWriter().Map(1).Str(K::PrefabKey).Bool(false).bytes},
      {"nil for an int", RawWriter().Map(1).Str(K::ObjectGroup).Nil().bytes},
      {"int above 32 bits", RawWriter().Map(1).Str(K::ObjectGroup).Int(2147483648LL).bytes},
      {"int below 32 bits", RawWriter().Map(1).Str(K::ObjectGroup).Int(-2147483649LL).bytes},
      {"array for a string", RawWriter().Map(1).Str(K::Name).Array(0).bytes},
      {"integer key", RawWriter().Map(1).Int(1).Str("x").bytes},
      {"array instead of a map", RawWriter().Array(1).Str("x").bytes},
  };
  for (const Case& c : cases) {
    size_t offset = 0;
    EXPECT_THROW(RowFormat::ReadRow<ObjectMaster>(c.map, offset), MasterDataFormatException) << c.name;
  }
}

TEST(RowFormat, TableReadRejectsNilRowsAndTrailingBytes) {
  RawWriter nilRow;
  // Nil is accepted when a single row is read, but a table may not contain it.
  nilRow.Array(1).Nil();
  EXPECT_THROW(RowFormat::ReadRowArray<ObjectMaster>(nilRow.bytes, "t"), MasterDataFormatException);
  RawWriter trailing;
  // The empty array is a complete table by itself, so only the integer left over after it can
  // cause the failure.
  trailing.Array(0).Int(1);
  EXPECT_THROW(RowFormat::ReadRowArray<ObjectMaster>(trailing.bytes, "t"), MasterDataFormatException);
}

TEST(RowFormat, ValuesNestedPastTheDepthLimitFail) {
  RawWriter w;
  w.Map(1).Str("deep");
  // Each array holds just the next one, and the innermost holds 0, so the bytes are well formed
  // and only the depth is wrong. The key is unknown to the row, so the limit must hold for values
  // that are merely skipped.
  for (int i = 0; i < RowFormat::MaxDepth + 1; ++i) w.Array(1);
  w.Int(0);
  size_t offset = 0;
  EXPECT_THROW(RowFormat::ReadRow<ObjectMaster>(w.bytes, offset), MasterDataFormatException);
}

}  // namespace
}  // namespace game
