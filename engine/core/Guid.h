#pragma once
// Guid: a 16-byte identifier. NewGuid draws from a generator of its own (seeded once per process
// from the system's entropy source), so making identifiers never moves the seeded Random sequence.
// Text form: 32 lowercase hex digits in groups 8-4-4-4-12.

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Guid {
 public:
  // The all-zero identifier (Guid.Empty).
  constexpr Guid() = default;
  explicit constexpr Guid(const std::array<uint8_t, 16>& bytes) : m_bytes(bytes) {}

  // A new random (version 4) identifier. Main thread only.
  static Guid NewGuid();

  const std::array<uint8_t, 16>& Bytes() const noexcept { return m_bytes; }
  bool IsEmpty() const noexcept { return *this == Guid(); }
  // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
  std::string ToString() const;

  friend bool operator==(const Guid&, const Guid&) = default;

 private:
  std::array<uint8_t, 16> m_bytes{};
};

}  // namespace engine
