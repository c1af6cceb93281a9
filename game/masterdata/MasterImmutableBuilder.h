#pragma once
// MasterImmutableBuilder: derives new databases from one. Every change replaces the current database
// with a new one in which exactly one table is new and the other four are the same table objects;
// databases handed out before stay as they were.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/masterdata/MasterDatabase.h"
#include "game/masterdata/MasterTables.h"

namespace game {

class MasterImmutableBuilder {
 public:
  explicit MasterImmutableBuilder(MasterDatabase database) : m_database(std::move(database)) {}

  // The current database, as a database of its own (a copy shares the table objects): a later
  // change replaces the builder's database and never reaches one handed out before.
  MasterDatabase Build() const { return m_database; }

  // The table of TRow becomes exactly rows, sorted by key (the given list is not changed).
  template <MasterRow TRow>
  void ReplaceAll(const std::vector<std::shared_ptr<const TRow>>& rows) {
    Replace<TRow>(SortedByKey<TRow>(rows));
  }
  template <MasterRow TRow>
  void ReplaceAll(const std::vector<TRow>& rows) {
    ReplaceAll<TRow>(ShareRows(rows));
  }

  // Removes the rows with these keys; absent keys are ignored, a key given twice removes once.
  void RemoveAchievementMaster(const std::vector<TextKey>& keys) { Remove<AchievementMaster>(keys); }
  void RemoveObjectMaster(const std::vector<TextKey>& keys) { Remove<ObjectMaster>(keys); }
  void RemoveFeatureSwitchMaster(const std::vector<TextKey>& keys) { Remove<FeatureSwitchMaster>(keys); }
  void RemoveVoiceLineMaster(const std::vector<TextKey>& keys) { Remove<VoiceLineMaster>(keys); }
  void RemoveObjectSetMaster(const std::vector<int32_t>& keys) { Remove<ObjectSetMaster>(keys); }

  // Adds or replaces rows by key. Two given rows for one existing key throw ArgumentException and
  // change nothing; rows with one new key are all added.
  template <MasterRow TRow>
  void Diff(const std::vector<std::shared_ptr<const TRow>>& rows) {
    const auto& table = Table<TRow>();
    using Probe = typename MasterTable<TRow>::Probe;
    std::vector<std::shared_ptr<const TRow>> result;
    std::map<int, std::shared_ptr<const TRow>> replaced;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i]) throw engine::ArgumentNullException(fmt::format("Diff: {} row {} is null", TRow::TypeName, i));
      const int index = table.FindIndexById(Probe(TRow::PrimaryKey(*rows[i])));
      if (index < 0) {
        result.push_back(rows[i]);
        continue;
      }
      if (!replaced.emplace(index, rows[i]).second) {
        throw engine::ArgumentException(fmt::format("Diff: two {} rows for the key {}", TRow::TypeName,
                                                    MasterTable<TRow>::KeyText(Probe(TRow::PrimaryKey(*rows[i])))));
      }
    }
    for (int i = 0; i < table.Count(); ++i) {
      const auto it = replaced.find(i);
      result.push_back(it != replaced.end() ? it->second : table.Rows()[static_cast<size_t>(i)]);
    }
    Replace<TRow>(SortedByKey<TRow>(std::move(result)));
  }
  template <MasterRow TRow>
  void Diff(const std::vector<TRow>& rows) {
    Diff<TRow>(ShareRows(rows));
  }

 private:
  template <MasterRow TRow>
  const TableFor_t<TRow>& Table() const {
    if constexpr (std::is_same_v<TRow, AchievementMaster>) return m_database.AchievementTable();
    if constexpr (std::is_same_v<TRow, ObjectMaster>) return m_database.ObjectTable();
    if constexpr (std::is_same_v<TRow, FeatureSwitchMaster>) return m_database.FeatureSwitchTable();
    if constexpr (std::is_same_v<TRow, VoiceLineMaster>) return m_database.VoiceLineTable();
    if constexpr (std::is_same_v<TRow, ObjectSetMaster>) return m_database.ObjectSetTable();
  }

  template <MasterRow TRow, class TKey>
  void Remove(const std::vector<TKey>& keys) {
    const auto& table = Table<TRow>();
    std::vector<bool> removed(static_cast<size_t>(table.Count()), false);
    for (const TKey& key : keys) {
      const int index = table.FindIndexById(key);
      if (index >= 0) removed[static_cast<size_t>(index)] = true;
    }
    std::vector<std::shared_ptr<const TRow>> kept;
    for (int i = 0; i < table.Count(); ++i) {
      if (!removed[static_cast<size_t>(i)]) kept.push_back(table.Rows()[static_cast<size_t>(i)]);
    }
    Replace<TRow>(SortedByKey<TRow>(std::move(kept)));
  }

  template <MasterRow TRow>
  void Replace(std::vector<std::shared_ptr<const TRow>> sorted) {
    auto table = std::make_shared<const TableFor_t<TRow>>(std::move(sorted));
    const MasterDatabase& d = m_database;
    if constexpr (std::is_same_v<TRow, AchievementMaster>) {
      m_database = MasterDatabase(table, d.ObjectTablePtr(), d.FeatureSwitchTablePtr(), d.VoiceLineTablePtr(), d.ObjectSetTablePtr());
    } else if constexpr (std::is_same_v<TRow, ObjectMaster>) {
      m_database = MasterDatabase(d.AchievementTablePtr(), table, d.FeatureSwitchTablePtr(), d.VoiceLineTablePtr(), d.ObjectSetTablePtr());
    } else if constexpr (std::is_same_v<TRow, FeatureSwitchMaster>) {
      m_database = MasterDatabase(d.AchievementTablePtr(), d.ObjectTablePtr(), table, d.VoiceLineTablePtr(), d.ObjectSetTablePtr());
    } else if constexpr (std::is_same_v<TRow, VoiceLineMaster>) {
      m_database = MasterDatabase(d.AchievementTablePtr(), d.ObjectTablePtr(), d.FeatureSwitchTablePtr(), table, d.ObjectSetTablePtr());
    } else {
      m_database = MasterDatabase(d.AchievementTablePtr(), d.ObjectTablePtr(), d.FeatureSwitchTablePtr(), d.VoiceLineTablePtr(), table);
    }
  }

  MasterDatabase m_database;
};

}  // namespace game
