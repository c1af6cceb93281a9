/*
 * Builds the five-table database from an image or from ready tables, and offers lookup,
 * description, validation and conversion to builders. For an image the header is read once; each
 * table then finds its entry, slices its stored bytes, decodes them and parses the rows. Both
 * constructors either throw or leave all five pointers non-null, which the accessors and Validate
 * rely on when they dereference them unchecked. The list of tables is repeated in the
 * constructors, GetTable, the description, Validate and ToDatabaseBuilder, so a change to the set
 * of tables must reach each of them.
 */
#include "game/masterdata/MasterDatabase.h"

#include <exception>
#include <future>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/masterdata/DatabaseImage.h"
#include "game/masterdata/MasterDatabaseBuilder.h"
#include "game/masterdata/MasterImmutableBuilder.h"
#include "game/masterdata/MasterTables.h"
#include "game/masterdata/RowFormat.h"

namespace game {
namespace {

// Returns the pointer it was given, so the check fits into the constructor's initializer list and
// a null table stops construction with its name in the message.
template <class TTable>
std::shared_ptr<const TTable> CheckTable(std::shared_ptr<const TTable> table) {
  if (!table) throw engine::ArgumentNullException(fmt::format("MasterDatabase: the table '{}' is null", TTable::TableName));
  return table;
}

// Reads one table of the image; absent from the header, it is empty.
template <class TTable>
std::shared_ptr<const TTable> ExtractTable(std::span<const std::byte> image, const DatabaseImage::Header& header) {
  using Row = typename TTable::RowType;
  const DatabaseImage::HeaderEntry* entry = header.Find(TTable::TableName);
  // An empty row array still makes a real table object, which keeps the field non-null.
  if (!entry) return std::make_shared<const TTable>(typename TTable::RowArray{});
  const std::span<const std::byte> stored = DatabaseImage::TableSlice(image, header, *entry);
  const DatabaseImage::TableBytes table = DatabaseImage::DecodeTable(stored, TTable::TableName);
  return std::make_shared<const TTable>(
      RowFormat::ReadRowArray<Row>(table.bytes, fmt::format("master data: table '{}'", TTable::TableName), stored.size()));
}

template <MasterRow TRow>
TableMeta MakeTableMeta() {
  using Table = TableFor_t<TRow>;
  TableMeta meta{typeid(TRow), TRow::TypeName, Table::TypeName, Table::TableName, {}, {}};
  // Expands to one push_back per member, in tuple order. Whatever is neither InternedString nor
  // bool is labelled int32, so a member of another type would need its own case here.
  // FeatureSwitchMaster yields string, string, bool.
  std::apply(
      [&](const auto&... member) {
        (meta.properties.push_back(PropertyMeta{
             member.name, member.key,
             std::is_same_v<typename std::decay_t<decltype(member)>::ValueType, InternedString>
                 ? std::string_view("string")
                 : (std::is_same_v<typename std::decay_t<decltype(member)>::ValueType, bool> ? std::string_view("bool")
                                                                                              : std::string_view("int32"))}),
         ...);
      },
      TRow::Members());
  meta.index = IndexMeta{"ID", true, true, Table::TextKeyed ? "ordinal" : "int32"};
  return meta;
}

}  // namespace

MasterDatabase::MasterDatabase(Shared<AchievementMasterTable> achievements, Shared<ObjectMasterTable> objects,
                               Shared<FeatureSwitchMasterTable> featureSwitches, Shared<VoiceLineMasterTable> voiceLines,
                               Shared<ObjectSetMasterTable> objectSets)
    : m_achievements(CheckTable(std::move(achievements))), m_objects(CheckTable(std::move(objects))),
      m_featureSwitches(CheckTable(std::move(featureSwitches))), m_voiceLines(CheckTable(std::move(voiceLines))),
      m_objectSets(CheckTable(std::move(objectSets))) {}

MasterDatabase::MasterDatabase(std::span<const std::byte> image, int maxDegreeOfParallelism) {
  const DatabaseImage::Header header = DatabaseImage::ReadHeader(image);
  // Zero and negative values also take this serial path, where the first table that fails stops
  // the reading of the rest.
  if (maxDegreeOfParallelism <= 1) {
    m_achievements = ExtractTable<AchievementMasterTable>(image, header);
    m_objects = ExtractTable<ObjectMasterTable>(image, header);
    m_featureSwitches = ExtractTable<FeatureSwitchMasterTable>(image, header);
    m_voiceLines = ExtractTable<VoiceLineMasterTable>(image, header);
    m_objectSets = ExtractTable<ObjectSetMasterTable>(image, header);
    return;
  }
  // Each extraction writes only its own table; the first failure is rethrown after all have run.
  std::vector<std::future<void>> runs;
  const auto start = [&](auto& field) {
    using Table = typename std::decay_t<decltype(field)>::element_type;
    // std::launch::async makes each table start on its own thread, so a degree of 2 starts five
    // runs just as 8 does. The captures by reference hold because the constructor does not leave
    // before the runs end: the loop below waits for them, and if starting one throws, the futures
    // already in runs wait in their destructors, before header is destroyed.
    runs.push_back(std::async(std::launch::async, [&image, &header, &field] { field = ExtractTable<Table>(image, header); }));
  };
  start(m_achievements);
  start(m_objects);
  start(m_featureSwitches);
  start(m_voiceLines);
  start(m_objectSets);
  std::exception_ptr failure;
  for (std::future<void>& run : runs) {
    try {
      run.get();
    } catch (...) {
      // First means first in table order, not in time: if achievements and voice lines both fail,
      // the achievements error is the one rethrown, whichever happened earlier. Catching here lets
      // the loop go on to wait for the remaining runs.
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

// The variant holds a raw pointer and no share of the table, so it is valid only while this
// database or another owner keeps the table alive.
std::optional<MasterDatabase::TableRef> MasterDatabase::GetTable(std::string_view tableName) const noexcept {
  if (tableName == AchievementMasterTable::TableName) return TableRef(m_achievements.get());
  if (tableName == ObjectMasterTable::TableName) return TableRef(m_objects.get());
  if (tableName == FeatureSwitchMasterTable::TableName) return TableRef(m_featureSwitches.get());
  if (tableName == VoiceLineMasterTable::TableName) return TableRef(m_voiceLines.get());
  if (tableName == ObjectSetMasterTable::TableName) return TableRef(m_objectSets.get());
  return std::nullopt;
}

const DatabaseMeta& MasterDatabase::GetMetaDatabase() {
  // A local static is initialized on the first call, and concurrent first callers wait for that
  // one construction. Nothing is added afterwards, so pointers taken from GetTableMeta stay valid.
  static const DatabaseMeta meta = [] {
    DatabaseMeta built;
    built.Add(MakeTableMeta<AchievementMaster>());
    built.Add(MakeTableMeta<ObjectMaster>());
    built.Add(MakeTableMeta<FeatureSwitchMaster>());
    built.Add(MakeTableMeta<VoiceLineMaster>());
    built.Add(MakeTableMeta<ObjectSetMaster>());
    return built;
  }();
  return meta;
}

ValidationReport MasterDatabase::Validate() const {
  // The row types carry no validation rules of their own: only repeated keys fail.
  ValidationReport report;
  // The five calls fill the same report, so repeated keys in one table do not keep the later
  // tables from being checked.
  m_achievements->ValidateUnique(report, AchievementMasterTable::TableName);
  m_objects->ValidateUnique(report, ObjectMasterTable::TableName);
  m_featureSwitches->ValidateUnique(report, FeatureSwitchMasterTable::TableName);
  m_voiceLines->ValidateUnique(report, VoiceLineMasterTable::TableName);
  m_objectSets->ValidateUnique(report, ObjectSetMasterTable::TableName);
  return report;
}

MasterImmutableBuilder MasterDatabase::ToImmutableBuilder() const { return MasterImmutableBuilder(*this); }

MasterDatabaseBuilder MasterDatabase::ToDatabaseBuilder() const {
  MasterDatabaseBuilder builder;
  builder.Append<AchievementMaster>(m_achievements->Rows());
  builder.Append<ObjectMaster>(m_objects->Rows());
  builder.Append<FeatureSwitchMaster>(m_featureSwitches->Rows());
  builder.Append<VoiceLineMaster>(m_voiceLines->Rows());
  builder.Append<ObjectSetMaster>(m_objectSets->Rows());
  return builder;
}

}  // namespace game
