// Images built by MasterDatabaseBuilder and read back; derived databases; validation; meta data.

#include <gtest/gtest.h>

#include <any>

#include "game/masterdata/DatabaseImage.h"
#include "game/masterdata/MasterDatabase.h"
#include "game/masterdata/MasterDatabaseBuilder.h"
#include "game/masterdata/MasterImmutableBuilder.h"
#include "game/masterdata/MasterResolverSetup.h"
#include "tests/game/masterdata/MasterTestRows.h"

namespace game {
namespace {

using testing::MakeObject;

// Joins the IDs in table order without a separator, so one short text checks both content and
// order. One-letter IDs keep it readable.
std::string Keys(const ObjectMasterTable& table) {
  std::string out;
  for (const ObjectMaster& row : table.All()) out += std::string(row.ID().View());
  return out;
}

// Puts rows in all five tables. The object keys a, b and d leave a gap, so a later insert of c has
// to land in the middle.
MasterDatabase SmallDatabase() {
  MasterDatabaseBuilder builder;
  builder.Append<ObjectMaster>({MakeObject("a"), MakeObject("b"), MakeObject("d")});
  builder.Append<ObjectSetMaster>({testing::MakeSet(1)});
  builder.Append<FeatureSwitchMaster>({FeatureSwitchMaster("mode_b", "Mode B", true)});
  builder.Append<VoiceLineMaster>({VoiceLineMaster("line", "", 1, 2, "Hello")});
  builder.Append<AchievementMaster>({AchievementMaster("ach", "a", "", "merge_count", 10, "")});
  return MasterDatabase(builder.Build());
}

TEST(MasterDatabase, AppendSortsRowsByKey) {
  MasterDatabaseBuilder builder;
  builder.Append<ObjectMaster>({MakeObject("c"), MakeObject("a"), MakeObject("b")});
  const MasterDatabase database(builder.Build());
  EXPECT_EQ(Keys(database.ObjectTable()), "abc");
  // Sorting moves whole rows: the first row has the other values of a as well, not just its key.
  EXPECT_EQ(database.ObjectTable().All()[0].prefabKey(), "prefabs/objects/a");
}

// The exception is caught by hand because its text matters: it has to name both the table and the
// row type. The builder stays usable afterwards and builds the first rows.
TEST(MasterDatabase, SecondAppendOfOneTypeThrowsAndKeepsTheFirst) {
  MasterDatabaseBuilder builder;
  builder.Append<ObjectMaster>({MakeObject("a")});
  try {
    builder.Append<ObjectMaster>({MakeObject("b")});
    FAIL() << "no exception";
  } catch (const engine::InvalidOperationException& e) {
    EXPECT_NE(std::string(e.what()).find("objects"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("ObjectMaster"), std::string::npos);
  }
  EXPECT_EQ(Keys(MasterDatabase(builder.Build()).ObjectTable()), "a");
}

// This overload takes shared rows, so an element can be null. It is refused at the append and does
// not wait for the build.
TEST(MasterDatabase, NullRowFailsTheAppend) {
  MasterDatabaseBuilder builder;
  const std::vector<std::shared_ptr<const ObjectMaster>> rows{std::make_shared<const ObjectMaster>(MakeObject("a")), nullptr};
  EXPECT_THROW(builder.Append<ObjectMaster>(rows), engine::ArgumentNullException);
}

// The row counts give an empty, a small and a large table. The branch looks at the encoded size
// and not at the row count, so the test keeps working if rows grow or the threshold moves.
TEST(MasterDatabase, TablesUnderAndOverSixtyFourBytesRoundTrip) {
  for (const int rows : {0, 1, 40}) {
    std::vector<ObjectMaster> objects;
    // Padding the number keeps the creation order equal to the key order. Without it obj_10 would
    // sort before obj_2, and the builder's sorted bytes would differ from the plain encoding
    // below.
    for (int i = 0; i < rows; ++i) objects.push_back(MakeObject(fmt::format("obj_{:03}", i)));
    std::vector<std::byte> plain;
    RowFormat::WriteRowArray<ObjectMaster>(plain, ShareRows(objects));
    MasterDatabaseBuilder builder;
    builder.Append<ObjectMaster>(objects);
    const std::vector<std::byte> image = builder.Build();
    const DatabaseImage::Header header = DatabaseImage::ReadHeader(image);
    const auto stored = DatabaseImage::TableSlice(image, header, *header.Find("objects"));
    if (plain.size() < DatabaseImage::CompressionThreshold) {
      EXPECT_TRUE(std::equal(stored.begin(), stored.end(), plain.begin(), plain.end())) << rows << " rows stored as is";
    } else {
      // The extension markers with their own length field are 0xC7 to 0xC9, so their upper half is
      // 0xC0. A row array starts with 0x90 to 0x9F, 0xDC or 0xDD and cannot be mistaken for one.
      EXPECT_EQ(static_cast<int>(stored[0]) & 0xF0, 0xC0) << "an extension";
      EXPECT_LT(stored.size(), plain.size());
    }
    const MasterDatabase database(image);
    ASSERT_EQ(database.ObjectTable().Count(), rows);
    std::vector<std::byte> again;
    RowFormat::WriteRowArray<ObjectMaster>(again, database.ObjectTable().Rows());
    // Writing the loaded rows again must give the original bytes, which compares the written
    // members of the rows at once.
    EXPECT_EQ(again, plain) << rows << " rows";
  }
}

TEST(MasterDatabase, HeaderPairsAreInt32AndTablesLieInAppendOrder) {
  MasterDatabaseBuilder builder;
  builder.Append<FeatureSwitchMaster>({FeatureSwitchMaster("s", "n", true)});
  builder.Append<ObjectSetMaster>({});
  const std::vector<std::byte> image = builder.Build();
  // 0x82, fixstr name, 0x92 0xD2 offset 0xD2 count, ...
  const std::vector<std::byte> expectedStart = testing::ToBytes({0x82, 0xB0});
  EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), image.begin()));
  const DatabaseImage::Header header = DatabaseImage::ReadHeader(image);
  ASSERT_EQ(header.entries.size(), 2u);
  EXPECT_EQ(header.entries[0].tableName, "feature_switches");
  EXPECT_EQ(header.entries[0].location.offset, 0);
  // Offsets count from the end of the header and the tables lie back to back, so the second begins
  // where the first one's bytes end.
  EXPECT_EQ(header.entries[1].location.offset, header.entries[0].location.count);
  // A location takes 11 bytes: one for the array marker and twice five for an int32 with its
  // marker. With names of 16 and 11 bytes the header is 1 + 28 + 23 = 52 bytes. The fixed width
  // keeps this size independent of the offsets written into it.
  EXPECT_EQ(header.size, 1 + (1 + 16 + 11) + (1 + 11 + 11));
}

// Four tables are written and the voice lines are left out. The missing table reads as empty, and
// a search in it gives null.
TEST(MasterDatabase, TableMissingFromTheHeaderIsEmpty) {
  MasterDatabaseBuilder builder;
  builder.Append<ObjectMaster>({MakeObject("a")});
  builder.Append<AchievementMaster>({AchievementMaster("ach", "a", "", "merge_count", 1, "")});
  builder.Append<FeatureSwitchMaster>({FeatureSwitchMaster("s", "n", true)});
  builder.Append<ObjectSetMaster>({testing::MakeSet(4)});
  const MasterDatabase database(builder.Build());
  EXPECT_EQ(database.VoiceLineTable().Count(), 0);
  EXPECT_EQ(database.VoiceLineTable().FindById("x"), nullptr);
  EXPECT_EQ(database.ObjectTable().Count(), 1);
  EXPECT_EQ(database.AchievementTable().FindById("ach")->TargetCount(), 1);
  EXPECT_TRUE(database.FeatureSwitchTable().FindById("s")->enable());
  EXPECT_EQ(database.ObjectSetTable().FindById(4)->Idx_10(), "k10");
  // Even an image without a single table loads.
  EXPECT_EQ(MasterDatabase(MasterDatabaseBuilder().Build()).ObjectSetTable().Count(), 0);
}

// The same image is read with a second argument of 4, and the tables must not depend on how the
// reading was divided.
TEST(MasterDatabase, ParallelReadGivesTheSameTables) {
  const MasterDatabase sequential = SmallDatabase();
  const std::vector<std::byte> image = sequential.ToDatabaseBuilder().Build();
  const MasterDatabase parallel(image, 4);
  EXPECT_EQ(Keys(parallel.ObjectTable()), "abd");
  EXPECT_EQ(parallel.VoiceLineTable().FindById("line")->Caption(), "Hello");
  // Equal bytes after writing the database again cover the tables that the two checks above do not
  // look at.
  EXPECT_EQ(parallel.ToDatabaseBuilder().Build(), image);
}

// Upper and lower case count, and an unknown or empty name gives an empty optional instead of an
// exception.
TEST(MasterDatabase, GetTableMatchesNamesExactly) {
  const MasterDatabase database = SmallDatabase();
  const auto objects = database.GetTable("objects");
  ASSERT_TRUE(objects.has_value());
  // The variant holds a plain pointer to the database's own table, which does not keep that table
  // alive.
  EXPECT_EQ(std::get<const ObjectMasterTable*>(*objects), &database.ObjectTable());
  EXPECT_FALSE(database.GetTable("Objects").has_value());
  EXPECT_FALSE(database.GetTable("").has_value());
}

TEST(MasterDatabase, MetaDatabaseIsBuiltOnceInDatabaseOrder) {
  const DatabaseMeta& meta = MasterDatabase::GetMetaDatabase();
  // Equal addresses show that both calls return the same object.
  EXPECT_EQ(&meta, &MasterDatabase::GetMetaDatabase());
  ASSERT_EQ(meta.Tables().size(), 5u);
  EXPECT_EQ(meta.Tables()[0].rowTypeName, "AchievementMaster");
  EXPECT_EQ(meta.Tables()[4].tableTypeName, "ObjectSetMasterTable");
  const TableMeta* objects = meta.GetTableMeta("objects");
  ASSERT_NE(objects, nullptr);
  ASSERT_EQ(objects->properties.size(), 10u);
  EXPECT_EQ(objects->properties[1].name, "enable");
  EXPECT_EQ(objects->FindProperty("spriteKey")->typeName, "string");
  // Text keys are compared by ordinal and whole-number keys as int32; the meta data has to name
  // the order that the table's index uses.
  EXPECT_EQ(objects->index.comparer, "ordinal");
  EXPECT_EQ(meta.GetTableMeta("object_sets")->index.comparer, "int32");
}

// A doubled key gets through the append, the build and the load, and is first reported by
// Validate. The two rows with the key count as one failure, and the report text names the key.
TEST(MasterDatabase, ValidateFindsOneFailureForADoubledKey) {
  MasterDatabaseBuilder builder;
  builder.Append<ObjectMaster>({MakeObject("a"), MakeObject("twice"), MakeObject("twice")});
  builder.Append<ObjectSetMaster>({testing::MakeSet(1), testing::MakeSet(2)});
  const ValidationReport report = MasterDatabase(builder.Build()).Validate();
  ASSERT_EQ(report.Failures().size(), 1u);
  EXPECT_EQ(report.Failures()[0].tableName, "objects");
  EXPECT_NE(report.FormatFailures().find("twice"), std::string::npos);
  EXPECT_TRUE(SmallDatabase().Validate().IsValid());
}

TEST(MasterDatabase, RepeatedTextsOfALoadedTableShareOneCopy) {
  MasterDatabaseBuilder builder;
  builder.Append<ObjectMaster>({MakeObject("a", true, "Same"), MakeObject("b", true, "Same"), MakeObject("c", true, "Other")});
  const MasterDatabase database(builder.Build());
  const auto& rows = database.ObjectTable();
  // The data pointers are compared, not the texts, because equal texts alone would not show that
  // the storage is shared.
  EXPECT_EQ(rows.All()[0].Name().View().data(), rows.All()[1].Name().View().data());
  EXPECT_NE(rows.All()[0].Name().View().data(), rows.All()[2].Name().View().data());
  EXPECT_EQ(rows.All()[0].Name(), InternedString("Same")) << "equal texts from any source compare equal";
  // MakeObject leaves this member as an empty text here, and a load must keep that apart from
  // InternedString::None.
  EXPECT_TRUE(rows.All()[0].UnlockAchievementId().HasValue()) << "an empty text is not none";
}

// One b was read from an image and the other was made in code, so the repeat has to be found by
// key value whatever the row's origin.
TEST(MasterDatabase, ValidateFindsRepeatsAcrossLoadedAndAddedRows) {
  const MasterDatabase loaded = SmallDatabase();
  std::vector<std::shared_ptr<const ObjectMaster>> rows = loaded.ObjectTable().Rows();
  rows.push_back(std::make_shared<const ObjectMaster>(MakeObject("b")));
  MasterImmutableBuilder builder = loaded.ToImmutableBuilder();
  // ReplaceAll accepts the doubled key: the new table holds a, b, b, d, and the repeat shows up in
  // Validate.
  builder.ReplaceAll<ObjectMaster>(rows);
  EXPECT_EQ(builder.Build().Validate().Failures().size(), 1u);
}

// The row is held by a shared pointer, and it has to keep its texts alive too after the database
// has gone.
TEST(MasterDatabase, RowsOutliveTheirDatabase) {
  std::shared_ptr<const ObjectMaster> kept;
  {
    const MasterDatabase database = SmallDatabase();
    kept = database.ObjectTable().All().RowAt(1);
  }
  EXPECT_EQ(kept->ID(), "b");
  EXPECT_EQ(kept->prefabKey(), "prefabs/objects/b");
}

// Equal table pointers show that the four other tables are shared between the two databases and
// not copied, while the object table of the source stays as it was.
TEST(MasterDatabase, ReplaceAllKeepsTheOtherTablesIdentical) {
  const MasterDatabase before = SmallDatabase();
  MasterImmutableBuilder builder = before.ToImmutableBuilder();
  builder.ReplaceAll<ObjectMaster>({MakeObject("z"), MakeObject("y")});
  const MasterDatabase& after = builder.Build();
  EXPECT_EQ(Keys(after.ObjectTable()), "yz");
  EXPECT_EQ(Keys(before.ObjectTable()), "abd");
  EXPECT_EQ(after.AchievementTablePtr(), before.AchievementTablePtr());
  EXPECT_EQ(after.FeatureSwitchTablePtr(), before.FeatureSwitchTablePtr());
  EXPECT_EQ(after.VoiceLineTablePtr(), before.VoiceLineTablePtr());
  EXPECT_EQ(after.ObjectSetTablePtr(), before.ObjectSetTablePtr());
}

// A database handed out by Build stays as it was whatever the builder does next.
TEST(MasterDatabase, ADatabaseFromBuildKeepsItsTablesAfterLaterChanges) {
  // Each change starts from the keys a, b, d: replacing leaves z, the diff inserts c, and the
  // removal drops a.
  const struct Case {
    const char* name;
    void (*change)(MasterImmutableBuilder&);
    const char* after;
  } cases[] = {
      {"ReplaceAll", [](MasterImmutableBuilder& b) { b.ReplaceAll<ObjectMaster>({MakeObject("z")}); }, "z"},
      {"Diff", [](MasterImmutableBuilder& b) { b.Diff<ObjectMaster>({MakeObject("c")}); }, "abcd"},
      {"Remove", [](MasterImmutableBuilder& b) { b.RemoveObjectMaster({"a"}); }, "bd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source database is a temporary that ends with this statement, so the builder has to hold
    // its own share of the tables.
    MasterImmutableBuilder builder = SmallDatabase().ToImmutableBuilder();
    const MasterDatabase& held = builder.Build();
    const auto objectsBefore = held.ObjectTablePtr();
    c.change(builder);
    // The reference was taken before the change, so a builder that edited its current database in
    // place would show the new keys here.
    EXPECT_EQ(Keys(held.ObjectTable()), "abd");
    EXPECT_EQ(held.ObjectTablePtr(), objectsBefore);
    EXPECT_EQ(Keys(builder.Build().ObjectTable()), c.after);
  }
}

// The row with the existing key b takes the place of the old one, and the new key c is inserted in
// key order.
TEST(MasterDatabase, DiffReplacesExistingKeysAndAddsNewOnes) {
  const MasterDatabase before = SmallDatabase();
  MasterImmutableBuilder builder = before.ToImmutableBuilder();
  builder.Diff<ObjectMaster>({MakeObject("b", false), MakeObject("c")});
  const ObjectMasterTable& objects = builder.Build().ObjectTable();
  EXPECT_EQ(Keys(objects), "abcd");
  EXPECT_FALSE(objects.FindById("b")->enable());
  // The pointers are compared: the row for a is the same object in both databases, not an equal
  // copy.
  EXPECT_EQ(objects.Rows()[0], before.ObjectTable().Rows()[0]) << "untouched rows are shared";
}

// Two rows for a key that already exists leave it open which one should win, so the call throws.
// Two rows for a new key are both added.
TEST(MasterDatabase, DiffWithTwoRowsForOneExistingKeyThrowsAndChangesNothing) {
  MasterImmutableBuilder builder = SmallDatabase().ToImmutableBuilder();
  const auto tableBefore = builder.Build().ObjectTablePtr();
  EXPECT_THROW(builder.Diff<ObjectMaster>({MakeObject("a", false), MakeObject("a")}), engine::ArgumentException);
  // The same table pointer as before shows that the failed call did not even swap in an equal
  // table.
  EXPECT_EQ(builder.Build().ObjectTablePtr(), tableBefore);
  builder.Diff<ObjectMaster>({MakeObject("new", false), MakeObject("new")});
  // Both added rows sort behind d, which gives a, b, d, new, new.
  EXPECT_EQ(Keys(builder.Build().ObjectTable()), "abdnewnew");
}

// Unknown keys are passed over without an error, but even a removal that finds nothing installs a
// new table with the same rows.
TEST(MasterDatabase, RemoveDropsFoundKeysOnly) {
  MasterImmutableBuilder builder = SmallDatabase().ToImmutableBuilder();
  const auto tableBefore = builder.Build().ObjectTablePtr();
  builder.RemoveObjectMaster({"missing"});
  EXPECT_NE(builder.Build().ObjectTablePtr(), tableBefore) << "a new table";
  EXPECT_EQ(Keys(builder.Build().ObjectTable()), "abd");
  // The repeated b and the unknown zz do no harm: one row goes, and a and d remain.
  builder.RemoveObjectMaster({"b", "b", "zz"});
  EXPECT_EQ(Keys(builder.Build().ObjectTable()), "ad");
  builder.RemoveObjectSetMaster({1});
  // Removing the last row leaves an empty table that can still be read.
  EXPECT_EQ(builder.Build().ObjectSetTable().Count(), 0);
}

// Writing, loading and writing again must give identical bytes, so the output has to depend on the
// content alone.
TEST(MasterDatabase, ToDatabaseBuilderWritesTheSameImage) {
  const MasterDatabase database = SmallDatabase();
  const std::vector<std::byte> image = database.ToDatabaseBuilder().Build();
  EXPECT_EQ(MasterDatabase(image).ToDatabaseBuilder().Build(), image);
}

TEST(MasterResolverSetup, FindsTablesByRowType) {
  EXPECT_EQ(MasterResolverSetup::GetTableName<ObjectMaster>(), "objects");
  EXPECT_EQ(MasterResolverSetup::GetTableName<ObjectSetMaster>(), "object_sets");
  // A type that is not a row type gives an empty optional here, while the append below throws for
  // one.
  EXPECT_FALSE(MasterResolverSetup::GetTableName<std::string>().has_value());

  MasterDatabaseBuilder builder;
  // The row type is given at run time, and the rows have to be a vector of exactly that type.
  MasterResolverSetup::AppendByType(builder, std::vector<ObjectMaster>{MakeObject("q")}, typeid(ObjectMaster));
  EXPECT_EQ(Keys(MasterDatabase(builder.Build()).ObjectTable()), "q");
  // Two separate failures: int has no table at all, while VoiceLineMaster has one but the rows
  // passed with it are of another type, which ends in a cast error.
  EXPECT_THROW(MasterResolverSetup::AppendByType(builder, std::vector<int>{}, typeid(int)), engine::EngineException);
  EXPECT_THROW(MasterResolverSetup::AppendByType(builder, std::vector<int>{}, typeid(VoiceLineMaster)),
               engine::InvalidCastException);
}

}  // namespace
}  // namespace game
