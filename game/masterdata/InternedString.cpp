#include "game/masterdata/InternedString.h"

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

// Node-based, so interned strings keep their address while the pool grows. Never shrinks: an
// interned text lives for the run. Loads run on the main thread; the lock keeps tools safe too.
struct Pool {
  std::mutex mutex;
  std::unordered_set<std::string, TextHash, TextEqual> texts;
};

Pool& ThePool() {
  static Pool* pool = new Pool();  // never destroyed: handles may outlive static destruction order
  return *pool;
}

}  // namespace

const std::string* InternedString::InternLocked(std::string_view text) {
  auto& texts = ThePool().texts;
  auto it = texts.find(text);
  if (it == texts.end()) it = texts.emplace(text).first;
  return &*it;
}

InternedString::InternedString(std::string_view text) {
  std::lock_guard lock(ThePool().mutex);
  m_text = InternLocked(text);
}

InternedString::Batch::Batch() { ThePool().mutex.lock(); }
InternedString::Batch::~Batch() { ThePool().mutex.unlock(); }
InternedString InternedString::Batch::Intern(std::string_view text) { return InternedString(InternLocked(text)); }

const std::string& InternedString::Str() const noexcept {
  static const std::string empty;
  return m_text ? *m_text : empty;
}

size_t InternedString::PoolSize() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.texts.size();
}

int CompareKeys(TextKey a, TextKey b) noexcept {
  if (a.IsNone() || b.IsNone()) return a.IsNone() == b.IsNone() ? 0 : (a.IsNone() ? -1 : 1);
  const std::string_view x = a.View();
  const std::string_view y = b.View();
  // Fast path: while the common prefix is ASCII, UTF-16 units equal the bytes, and an ASCII byte
  // against a non-ASCII one orders as its unit does. Anything else takes the exact comparison.
  const size_t n = x.size() < y.size() ? x.size() : y.size();
  for (size_t i = 0; i < n; ++i) {
    const auto cx = static_cast<unsigned char>(x[i]);
    const auto cy = static_cast<unsigned char>(y[i]);
    if (cx == cy) {
      if (cx < 0x80) continue;
      return engine::Text::CompareOrdinalUtf16(x, y);
    }
    if (cx < 0x80 || cy < 0x80) return cx < cy ? -1 : 1;
    return engine::Text::CompareOrdinalUtf16(x, y);
  }
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

}  // namespace game
