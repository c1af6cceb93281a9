/*
 * Turns a folder of JSON tables into one binary image by way of typed rows. BuildImage takes one
 * row type at a time through AppendTable, which parses that table's file, converts each array
 * element with ReadRow and passes the finished rows to the shared builder. ReadRow matches each
 * key against the row type's own member list and leaves the conversion to SetMember. A location
 * string is extended on the way down, so an error can name the file, the row and the member.
 */
#include "tools/masterdata-builder/MasterSource.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/masterdata/MasterDatabaseBuilder.h"
#include "game/masterdata/MasterTables.h"

namespace game {
namespace {

using Json = nlohmann::json;

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MasterSourceError(fmt::format("{}: cannot open the file", file.string()));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The member's C++ type picks the branch at compile time, and nothing is coerced: for an integer
// member, both "1" and 1.0 are rejected.
template <class TMember, class TRow>
void SetMember(const TMember& member, TRow& row, const Json& value, const std::string& where) {
  using T = typename TMember::ValueType;
  T& field = row.*(member.field);
  if constexpr (std::is_same_v<T, InternedString>) {
    if (value.is_null()) {
      field = InternedString::None();
    } else if (value.is_string()) {
      field = InternedString(value.get_ref<const std::string&>());
    } else {
      throw MasterSourceError(fmt::format("{}: {} must be a string or null", where, member.name));
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) throw MasterSourceError(fmt::format("{}: {} must be true or false", where, member.name));
    field = value.get<bool>();
  } else {
    if (!value.is_number_integer()) throw MasterSourceError(fmt::format("{}: {} must be an integer", where, member.name));
    // Non-negative literals are stored unsigned and must be compared that way:
    // 18446744073709551615 read as int64_t would wrap to -1 and pass the range test.
    const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                                 : (value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX);
    if (!fits) throw MasterSourceError(fmt::format("{}: {} does not fit in a 32-bit integer", where, member.name));
    field = static_cast<int32_t>(value.get<int64_t>());
  }
}

template <MasterRow TRow>
TRow ReadRow(const Json& object, const std::string& where) {
  if (!object.is_object()) throw MasterSourceError(fmt::format("{}: a row must be a JSON object", where));
  TRow row = MasterRowAccess::MakeDefault<TRow>();
  for (const auto& [name, value] : object.items()) {
    bool known = false;
    // Members differ in type, so the fold compares the key with every one of them and assigns on a
    // match; known stays false when none matched.
    std::apply(
        [&](const auto&... member) {
          ((member.name == name ? (SetMember(member, row, value, where), known = true) : false), ...);
        },
        TRow::Members());
    if (!known) throw MasterSourceError(fmt::format("{}: unknown member \"{}\" of {}", where, name, TRow::TypeName));
  }
  return row;
}

template <MasterRow TRow>
void AppendTable(MasterDatabaseBuilder& builder, const std::filesystem::path& folder) {
  const std::string_view tableName = TableFor_t<TRow>::TableName;
  const std::filesystem::path file = folder / (std::string(tableName) + ".json");
  if (!std::filesystem::exists(file)) throw MasterSourceError(fmt::format("{}: missing (the {} table)", file.string(), tableName));
  Json rows;
  try {
    // Only syntax errors are caught and given the file name here; a MasterSourceError from
    // ReadFile already carries it and passes through.
    rows = Json::parse(ReadFile(file));
  } catch (const Json::parse_error& e) {
    throw MasterSourceError(fmt::format("{}: {}", file.string(), e.what()));
  }
  if (!rows.is_array()) throw MasterSourceError(fmt::format("{}: the file must hold an array of rows", file.string()));
  std::vector<TRow> values;
  values.reserve(rows.size());
  // Row numbers in messages count from 0.
  for (size_t i = 0; i < rows.size(); ++i) values.push_back(ReadRow<TRow>(rows[i], fmt::format("{}: row {}", file.string(), i)));
  builder.Append<TRow>(values);
}

}  // namespace

std::vector<std::byte> MasterSource::BuildImage(const std::filesystem::path& folder) {
  MasterDatabaseBuilder builder;
  AppendTable<AchievementMaster>(builder, folder);
  AppendTable<ObjectMaster>(builder, folder);
  AppendTable<FeatureSwitchMaster>(builder, folder);
  AppendTable<VoiceLineMaster>(builder, folder);
  AppendTable<ObjectSetMaster>(builder, folder);
  return builder.Build();
}

}  // namespace game
