// Master data: key lookups in the shipped object table and in a synthetic 100,000-row table, side by
// side with the same rows in SQLite (a prepared statement on an in-memory database), with the heap
// allocations per lookup counted; and the load of the shipped image and of the synthetic one.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/masterdata/MasterDatabase.h"
#include "game/masterdata/MasterDatabaseBuilder.h"

#include "bench/support/AllocationCounter.h"

namespace {

using game::MasterDatabase;
using game::ObjectMaster;

// The file is read as chars, since stream buffer iterators yield chars, and the same bytes are
// then copied out as std::byte. A file that cannot be opened gives an empty vector, not an error.
std::vector<std::byte> ReadShippedImage() {
  std::ifstream in(TM_BENCH_MASTERDATA_ASSET, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const auto* begin = reinterpret_cast<const std::byte*>(bytes.data());
  return {begin, begin + bytes.size()};
}

// Rows depend only on their index, so each run builds the same table. Row 123 gets id
// "obj_000123", is enabled (123 % 7 is 4), has label "label 23", group 1 << (123 % 11) = 4 and
// voice "voice_123". Ids are unique, while labels repeat after 100 rows and voices after 500, so
// the table holds both distinct and shared strings.
std::vector<ObjectMaster> SyntheticRows(int count) {
  std::vector<ObjectMaster> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string id = fmt::format("obj_{:06}", i);
    rows.emplace_back(id, i % 7 != 0, i, fmt::format("Name {}", i), fmt::format("label {}", i % 100), 1 << (i % 11),
                      fmt::format("voice_{}", i % 500), "prefabs/objects/" + id, "sprites/objects/" + id, "");
  }
  return rows;
}

// Built once, on the first call, and then shared by the lookup database and the load benchmark.
// Callers get a reference to a static, which stays valid until the program's statics are
// destroyed.
const std::vector<std::byte>& SyntheticImage() {
  static const std::vector<std::byte> image = [] {
    game::MasterDatabaseBuilder builder;
    builder.Append<ObjectMaster>(SyntheticRows(100000));
    return builder.Build();
  }();
  return image;
}

// The function-local static matters because the benchmark library may call a benchmark function
// several times while it settles on an iteration count; the load then happens only on the first
// call.
const MasterDatabase& Shipped() {
  static const MasterDatabase database(ReadShippedImage());
  return database;
}

// SyntheticImage() finishes its own static while this one is being initialised, so the image is
// destroyed after the database.
const MasterDatabase& Synthetic() {
  static const MasterDatabase database(SyntheticImage());
  return database;
}

// The keys of a table, shuffled (fixed seed), as lookups probe them.
std::vector<std::string> ShuffledKeys(const game::ObjectMasterTable& table) {
  // Keys are copied into strings so that a probe hands over plain text, as a caller outside the
  // table would. The order is shuffled because walking the rows in table order would favour the
  // processor's caches. Seeding the generator with 42 gives the engine and the SQLite run the same
  // probe order on the same table.
  std::vector<std::string> keys;
  for (const ObjectMaster& row : table.All()) keys.push_back(row.ID().ToString());
  std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
  return keys;
}

// Measures FindById over the table's own keys, so each probe looks for an id that is present and
// the returned row is read without a null check. The table must have at least one row, as keys[0]
// is read first.
void LookUp(benchmark::State& state, const game::ObjectMasterTable& table) {
  const std::vector<std::string> keys = ShuffledKeys(table);
  size_t next = 0;
  int found = 0;
  // Taken after the keys are built, so their strings stay out of the per-lookup figure.
  const long long before = HeapAllocations();
  for (auto _ : state) {
    const ObjectMaster* row = table.FindById(keys[next]);
    found += row->enable() ? 1 : 0;
    benchmark::DoNotOptimize(row);
    // Wrapping by comparison avoids a division in the timed loop, which a modulo would add to each
    // lookup.
    if (++next == keys.size()) next = 0;
  }
  state.counters["allocs_per_lookup"] = static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(found);
}

// The same rows in an in-memory SQLite table, looked up by a prepared statement.
class SqliteObjects {
 public:
  // Copies the table's rows into SQLite and leaves one SELECT prepared, so that Enabled only
  // binds, steps and resets. WITHOUT ROWID stores the rows in the primary key's own tree, so a
  // lookup by id needs no second search by row number. The BEGIN here and the COMMIT after the
  // loop put all the inserts in one transaction.
  explicit SqliteObjects(const game::ObjectMasterTable& table) {
    sqlite3_open(":memory:", &m_db);
    sqlite3_exec(m_db,
                 "CREATE TABLE objects (id TEXT PRIMARY KEY, enable INTEGER, aux_number INTEGER, name TEXT, aux_label TEXT,"
                 " grp INTEGER, voice_id TEXT, prefab_key TEXT, sprite_key TEXT, unlock TEXT) WITHOUT ROWID;"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(m_db, "INSERT INTO objects VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (const ObjectMaster& row : table.All()) {
      const auto text = [&](int column, const game::InternedString& value) {
        // SQLITE_STATIC tells SQLite not to copy the text, so it must stay unchanged until the
        // step has run; the table's rows outlive the loop. The length is passed because the view
        // need not end in a zero byte.
        sqlite3_bind_text(insert, column, value.View().data(), static_cast<int>(value.View().size()), SQLITE_STATIC);
      };
      text(1, row.ID());
      sqlite3_bind_int(insert, 2, row.enable() ? 1 : 0);
      sqlite3_bind_int(insert, 3, row.AuxNumber());
      text(4, row.Name());
      text(5, row.AuxLabel());
      sqlite3_bind_int(insert, 6, row.group());
      text(7, row.voiceID());
      text(8, row.prefabKey());
      text(9, row.spriteKey());
      text(10, row.UnlockAchievementId());
      sqlite3_step(insert);
      // A stepped statement must be reset before new values can be bound for the next row.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(m_db, "SELECT enable, name FROM objects WHERE id = ?", -1, &m_select, nullptr);
  }
  ~SqliteObjects() {
    // Statements are finalized before the connection closes, because sqlite3_close refuses to
    // close a connection that still has prepared statements.
    sqlite3_finalize(m_select);
    sqlite3_close(m_db);
  }
  // Whether the row with that id is enabled (-1 when there is none).
  int Enabled(const std::string& id) {
    sqlite3_bind_text(m_select, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
    int result = -1;
    if (sqlite3_step(m_select) == SQLITE_ROW) result = sqlite3_column_int(m_select, 0);
    // The column is read before the reset, which ends the current row. The reset also readies the
    // statement for the next call's bind.
    sqlite3_reset(m_select);
    return result;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_select = nullptr;
};

void LookUpSqlite(benchmark::State& state, const game::ObjectMasterTable& table) {
  SqliteObjects sqlite(table);
  const std::vector<std::string> keys = ShuffledKeys(table);
  size_t next = 0;
  int found = 0;
  // Counting starts after the SQLite table, its statement and the keys exist. The counter sees
  // operator new only, so memory that SQLite takes straight from malloc is not in this figure.
  const long long before = HeapAllocations();
  for (auto _ : state) {
    found += sqlite.Enabled(keys[next]);
    if (++next == keys.size()) next = 0;
  }
  state.counters["allocs_per_lookup"] = static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(found);
}

// The database is loaded, on first use, while the argument is evaluated, so before LookUp starts
// to count or time.
void BM_LookupShipped(benchmark::State& state) { LookUp(state, Shipped().ObjectTable()); }
void BM_LookupShippedSqlite(benchmark::State& state) { LookUpSqlite(state, Shipped().ObjectTable()); }
void BM_Lookup100k(benchmark::State& state) { LookUp(state, Synthetic().ObjectTable()); }
void BM_Lookup100kSqlite(benchmark::State& state) { LookUpSqlite(state, Synthetic().ObjectTable()); }

void BM_LoadShipped(benchmark::State& state) {
  const std::vector<std::byte> image = ReadShippedImage();
  for (auto _ : state) {
    MasterDatabase database(image);
    benchmark::DoNotOptimize(database.ObjectTable().Count());
  }
  // The total of bytes over all iterations lets the library report load speed as bytes per second,
  // which makes the small and the large image comparable.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}

void BM_Load100k(benchmark::State& state) {
  // Fetched before the loop, so building the 100,000 rows is not timed.
  const std::vector<std::byte>& image = SyntheticImage();
  for (auto _ : state) {
    MasterDatabase database(image);
    benchmark::DoNotOptimize(database.ObjectTable().Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}

BENCHMARK(BM_LookupShipped);
BENCHMARK(BM_LookupShippedSqlite);
BENCHMARK(BM_Lookup100k);
BENCHMARK(BM_Lookup100kSqlite);
BENCHMARK(BM_LoadShipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
