#pragma once
// InternedString: the text type of master rows: a view of an immutable text kept in stable storage,
// so a handle is a pointer and a length and copying it never allocates. Texts made by code are
// interned in a pool that lives for the run; texts read from an image are interned in their table's
// StringArena, which every row of the table keeps alive. Either way equal texts read together share
// one copy. A handle may be none: the row lacked the member, or held nil for it; none differs from "".
// TextKey: a nullable view of a text, used to look a key up without interning it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StringArena;

class InternedString {
 public:
  // none.
  constexpr InternedString() noexcept = default;
  // Interns text in the run's pool (implicit, so rows can be written with literals).
  InternedString(std::string_view text);
  InternedString(const char* text) : InternedString(std::string_view(text)) {}
  InternedString(const std::string& text) : InternedString(std::string_view(text)) {}

  // none, spelled out.
  static constexpr InternedString None() noexcept { return {}; }

  // True unless none.
  bool HasValue() const noexcept { return m_data != nullptr; }
  bool IsNone() const noexcept { return m_data == nullptr; }
  // The text; empty for none.
  std::string_view View() const noexcept { return m_data ? std::string_view(m_data, m_size) : std::string_view(); }
  // A copy of the text; empty for none.
  std::string ToString() const { return std::string(View()); }
  operator std::string_view() const noexcept { return View(); }

  // Text equality (none equals only none); one shared copy compares by address alone.
  friend bool operator==(const InternedString& a, const InternedString& b) noexcept {
    if (a.m_data == b.m_data) return a.m_size == b.m_size;
    if (!a.m_data || !b.m_data || a.m_size != b.m_size) return false;
    return std::memcmp(a.m_data, b.m_data, a.m_size) == 0;
  }
  // Text equality; none equals no text.
  friend bool operator==(const InternedString& a, std::string_view b) noexcept { return a.m_data && a.View() == b; }
  friend bool operator==(const InternedString& a, const char* b) noexcept { return a == std::string_view(b); }
  friend bool operator==(const InternedString& a, const std::string& b) noexcept { return a == std::string_view(b); }

  // Number of distinct texts in the run's pool.
  static size_t PoolSize();

 private:
  friend class StringArena;
  constexpr InternedString(const char* data, uint32_t size) noexcept : m_data(data), m_size(size) {}

  const char* m_data = nullptr;
  uint32_t m_size = 0;
};

// StringArena: the texts of one table read from an image. Repeated texts share one copy: each
// column (member) remembers its last distinct texts in a small cache, so a column with a small
// vocabulary (groups, cues, empty texts) stores each text once, while a column of unique texts
// (keys, asset keys) pays only a hash per text.
class StringArena {
 public:
  StringArena();
  ~StringArena();
  StringArena(const StringArena&) = delete;
  StringArena& operator=(const StringArena&) = delete;

  // Texts a column cache remembers at most.
  static constexpr size_t MaxCacheSize = 512;

  // Prepares caches for `columns` columns, sized for about `texts` texts per column; Intern's
  // column must be below `columns`.
  void SetColumns(size_t columns, size_t texts);
  // The arena's copy of text, shared with an earlier equal text of the column when it is cached.
  InternedString Intern(std::string_view text, size_t column);
  // Drops the caches (the texts stay). Call when reading ends.
  void Seal();

 private:
  struct CacheEntry {
    size_t hash = 0;
    const char* data = nullptr;
    uint32_t size = 0;
  };
  const char* Store(std::string_view text);

  std::vector<CacheEntry> m_cache;  // columns x m_cacheSize, direct-mapped by hash
  size_t m_cacheSize = 0;           // a power of two
  std::vector<std::unique_ptr<char[]>> m_chunks;
  char* m_free = nullptr;
  size_t m_freeSize = 0;
};

class TextKey {
 public:
  // none.
  constexpr TextKey() noexcept = default;
  constexpr TextKey(std::string_view text) noexcept : m_data(text.data() ? text.data() : ""), m_size(text.size()) {}
  constexpr TextKey(const char* text) noexcept : TextKey(std::string_view(text)) {}
  TextKey(const std::string& text) noexcept : TextKey(std::string_view(text)) {}
  TextKey(const InternedString& text) noexcept
      : m_data(text.HasValue() ? (text.View().data() ? text.View().data() : "") : nullptr), m_size(text.View().size()) {}

  bool IsNone() const noexcept { return m_data == nullptr; }
  std::string_view View() const noexcept { return {m_data ? m_data : "", m_size}; }
  const char* Data() const noexcept { return m_data; }
  size_t Size() const noexcept { return m_size; }

 private:
  const char* m_data = nullptr;
  size_t m_size = 0;
};

// The exact ordinal comparison (UTF-16 code units) of two texts; CompareKeys' slow path.
int CompareKeysExact(std::string_view a, std::string_view b) noexcept;

// Ordinal order of keys: by UTF-16 code units; none first.
// <0, 0 or >0.
inline int CompareKeys(TextKey a, TextKey b) noexcept {
  if (a.IsNone() || b.IsNone()) return a.IsNone() == b.IsNone() ? 0 : (a.IsNone() ? -1 : 1);
  // While the common prefix is ASCII, UTF-16 units equal the bytes, and an ASCII byte against a
  // non-ASCII one orders as its unit does; anything else takes the exact comparison.
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a.Data());
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b.Data());
  const size_t n = a.Size() < b.Size() ? a.Size() : b.Size();
  size_t i = 0;
  // Eight bytes at a time while they are equal and ASCII.
  for (; i + 8 <= n; i += 8) {
    uint64_t wx;
    uint64_t wy;
    std::memcpy(&wx, x + i, 8);
    std::memcpy(&wy, y + i, 8);
    if (wx != wy || ((wx | wy) & 0x8080808080808080ull) != 0) break;
  }
  for (; i < n; ++i) {
    if (x[i] == y[i]) {
      if (x[i] < 0x80) continue;
      return CompareKeysExact(a.View(), b.View());
    }
    if (x[i] < 0x80 || y[i] < 0x80) return x[i] < y[i] ? -1 : 1;
    return CompareKeysExact(a.View(), b.View());
  }
  if (a.Size() == b.Size()) return 0;
  return a.Size() < b.Size() ? -1 : 1;
}
inline int CompareKeys(int a, int b) noexcept { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace game
