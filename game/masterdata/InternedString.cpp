#include "game/masterdata/InternedString.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_set>

#include "engine/core/Text.h"

namespace game {
namespace {

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

struct TextEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

// Node-based, so pooled strings keep their address while the pool grows. Never shrinks: a pooled
// text lives for the run.
struct Pool {
  std::mutex mutex;
  std::unordered_set<std::string, TextHash, TextEqual> texts;
};

Pool& ThePool() {
  static Pool* pool = new Pool();  // never destroyed: handles may be used during static destruction
  return *pool;
}

constexpr size_t ChunkSize = 64 * 1024;

// The storage of every empty text an arena holds (never null: null is none).
constexpr const char* EmptyText = "";

uint64_t Load64(const char* p) noexcept {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

uint32_t Load32(const char* p) noexcept {
  uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

// A column cache's hash: eight bytes per step, whole loads only (the tail overlaps the last
// step), mixed well enough for the low bits that pick a cache slot. Read keys are short, so this
// beats the library's byte hash; it only has to be consistent within one read.
size_t ArenaHash(std::string_view text) noexcept {
  constexpr uint64_t K = 0x9E3779B97F4A7C15ull;
  const char* p = text.data();
  const size_t n = text.size();
  uint64_t h = (n + 1) * K;
  if (n >= 8) {
    size_t i = 0;
    for (; i + 8 < n; i += 8) h = (h ^ Load64(p + i)) * K;
    h = (h ^ Load64(p + n - 8)) * K;
  } else if (n >= 4) {
    h = (h ^ (static_cast<uint64_t>(Load32(p)) | (static_cast<uint64_t>(Load32(p + n - 4)) << 32))) * K;
  } else if (n > 0) {
    const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
    h = (h ^ (byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16))) * K;
  }
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<size_t>(h);
}

}  // namespace

InternedString::InternedString(std::string_view text) {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  auto it = pool.texts.find(text);
  if (it == pool.texts.end()) it = pool.texts.emplace(text).first;
  m_data = it->data();
  m_size = static_cast<uint32_t>(it->size());
}

size_t InternedString::PoolSize() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.texts.size();
}

StringArena::StringArena() = default;
StringArena::~StringArena() = default;

void StringArena::SetColumns(size_t columns, size_t texts) {
  m_cacheSize = 16;
  while (m_cacheSize < texts && m_cacheSize < MaxCacheSize) m_cacheSize *= 2;
  m_cache.assign(columns * m_cacheSize, CacheEntry{});
}

InternedString StringArena::Intern(std::string_view text, size_t column) {
  // Every empty text shares EmptyText, cached or not.
  if (text.empty()) return InternedString(EmptyText, 0);
  if (m_cache.empty()) return InternedString(Store(text), static_cast<uint32_t>(text.size()));
  const size_t hash = ArenaHash(text);
  CacheEntry& entry = m_cache[column * m_cacheSize + (hash & (m_cacheSize - 1))];
  if (entry.data && entry.hash == hash && entry.size == text.size() && std::memcmp(entry.data, text.data(), text.size()) == 0) {
    return InternedString(entry.data, entry.size);
  }
  entry = CacheEntry{hash, Store(text), static_cast<uint32_t>(text.size())};
  return InternedString(entry.data, entry.size);
}

void StringArena::Seal() { std::vector<CacheEntry>().swap(m_cache); }

const char* StringArena::Store(std::string_view text) {
  if (text.empty()) return EmptyText;
  if (text.size() > m_freeSize) {
    const size_t size = text.size() > ChunkSize / 4 ? text.size() : ChunkSize;
    m_chunks.push_back(std::make_unique_for_overwrite<char[]>(size));  // filled as texts arrive
    if (size == ChunkSize) {
      m_free = m_chunks.back().get();
      m_freeSize = size;
    } else {
      // A long text gets a chunk of its own; the current chunk stays in use.
      std::memcpy(m_chunks.back().get(), text.data(), text.size());
      return m_chunks.back().get();
    }
  }
  char* data = m_free;
  if (!text.empty()) std::memcpy(data, text.data(), text.size());
  m_free += text.size();
  m_freeSize -= text.size();
  return data;
}

int CompareKeysExact(std::string_view a, std::string_view b) noexcept { return engine::Text::CompareOrdinalUtf16(a, b); }

}  // namespace game
