/*
 * Makes random 16-byte identifiers and prints them as hex text, filling the bytes from two 64-bit
 * draws of a function-local generator built on first use, then stamping the version bits.
 */
#include "engine/core/Guid.h"

#include <random>

namespace engine {

namespace {
// Its own stream: the engine's Random stays where the game's seed put it.
std::mt19937_64& Generator() {
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return generator;
}
}  // namespace

Guid Guid::NewGuid() {
  std::array<uint8_t, 16> bytes{};
  const uint64_t a = Generator()();
  const uint64_t b = Generator()();
  for (int i = 0; i < 8; ++i) {
    bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(a >> (8 * i));
    bytes[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(b >> (8 * i));
  }
  // Only the high half of byte 6 and the top two bits of byte 8 are fixed, so 0xAB becomes 0x4B
  // and 0xFF becomes 0xBF; the other 122 bits stay random.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Guid(bytes);
}

std::string Guid::ToString() const {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < m_bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(Hex[m_bytes[i] >> 4]);
    text.push_back(Hex[m_bytes[i] & 0x0F]);
  }
  return text;
}

}  // namespace engine
