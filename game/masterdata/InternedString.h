#pragma once
// InternedString: the text type of master rows. Every text is interned once for the whole run, so
// equal texts share one string object and a handle is one pointer (copying it never allocates).
// A handle may be none: the row lacked the member, or held nil for it. none differs from "".
// TextKey: a nullable view of a text, used to look a key up without interning it.

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

class InternedString {
 public:
  // none.
  constexpr InternedString() noexcept = default;
  // Interns text (implicit, so rows can be written with literals).
  InternedString(std::string_view text);
  InternedString(const char* text) : InternedString(std::string_view(text)) {}
  InternedString(const std::string& text) : InternedString(std::string_view(text)) {}

  // none, spelled out.
  static constexpr InternedString None() noexcept { return {}; }

  // True unless none.
  bool HasValue() const noexcept { return m_text != nullptr; }
  bool IsNone() const noexcept { return m_text == nullptr; }
  // The text; empty for none.
  std::string_view View() const noexcept { return m_text ? std::string_view(*m_text) : std::string_view(); }
  // The interned string; the empty string for none.
  const std::string& Str() const noexcept;
  operator std::string_view() const noexcept { return View(); }

  // Identity of the interned object: equal texts are one object, so this is text equality.
  friend bool operator==(const InternedString& a, const InternedString& b) noexcept { return a.m_text == b.m_text; }
  // Text equality; none equals no text.
  friend bool operator==(const InternedString& a, std::string_view b) noexcept { return a.m_text && *a.m_text == b; }
  friend bool operator==(const InternedString& a, const char* b) noexcept { return a == std::string_view(b); }
  friend bool operator==(const InternedString& a, const std::string& b) noexcept { return a == std::string_view(b); }

  // Number of distinct texts interned so far in this run.
  static size_t PoolSize();

  // Interns many texts under one hold of the pool's lock (one table's load). While a batch lives,
  // the thread must intern only through it.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    InternedString Intern(std::string_view text);
  };

 private:
  explicit InternedString(const std::string* text) noexcept : m_text(text) {}
  static const std::string* InternLocked(std::string_view text);

  const std::string* m_text = nullptr;
};

class TextKey {
 public:
  // none.
  constexpr TextKey() noexcept = default;
  constexpr TextKey(std::string_view text) noexcept : m_data(text.data() ? text.data() : ""), m_size(text.size()) {}
  constexpr TextKey(const char* text) noexcept : TextKey(std::string_view(text)) {}
  TextKey(const std::string& text) noexcept : TextKey(std::string_view(text)) {}
  TextKey(const InternedString& text) noexcept : m_data(text.HasValue() ? text.View().data() : nullptr), m_size(text.View().size()) {}

  bool IsNone() const noexcept { return m_data == nullptr; }
  std::string_view View() const noexcept { return {m_data ? m_data : "", m_size}; }

 private:
  const char* m_data = nullptr;
  size_t m_size = 0;
};

// Ordinal order of keys: by UTF-16 code units, as the original's ordinal comparer; none first.
// <0, 0 or >0.
int CompareKeys(TextKey a, TextKey b) noexcept;
inline int CompareKeys(int a, int b) noexcept { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace game
