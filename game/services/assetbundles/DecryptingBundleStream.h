#pragma once
// DecryptingBundleStream: a stream over an encrypted bundle file that removes the encryption on the
// fly. The file is the plain bundle with every byte XORed with a keystream (no header; same
// length): the byte at position p takes byte p mod 16 of keystream block p div 16, and keystream
// block n is the AES-128 encryption of the counter block (n + 1 as a little-endian 64-bit value,
// then 8 zero bytes). Encrypting and decrypting are the same operation, and the keystream depends
// only on the position, so seeking and random-access reads decrypt correctly. The key is the
// first 16 bytes of PBKDF1 with SHA-1 and 100 iterations over the UTF-8 password and the salt (the
// bundle's file name without directory and extension). Nothing is decrypted ahead or kept between
// reads; each 16-byte block costs one AES block encryption.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Stream.h"

namespace game {

class DecryptingBundleStream final : public engine::Stream {
 public:
  // Keeps inner (the bundle file) and derives the key from password and salt.
  DecryptingBundleStream(std::shared_ptr<engine::Stream> inner, std::string_view password, std::span<const uint8_t> salt);
  ~DecryptingBundleStream() override;
  DecryptingBundleStream(const DecryptingBundleStream&) = delete;
  DecryptingBundleStream& operator=(const DecryptingBundleStream&) = delete;

  // PBKDF1 (SHA-1, 100 iterations) over password and salt, the first 16 bytes.
  static std::array<uint8_t, 16> DeriveKey(std::string_view password, std::span<const uint8_t> salt);
  // The salt of a bundle path: the UTF-8 bytes of its file name before the last dot.
  static std::vector<uint8_t> SaltOf(std::string_view bundlePath);

  // Reads from the inner stream at its position p and decrypts the bytes read as from p.
  size_t Read(std::span<uint8_t> buffer, size_t offset, size_t count) override;
  // Encrypts a copy of the range as at the inner stream's position and writes it; the caller's
  // buffer is left unchanged.
  void Write(std::span<const uint8_t> buffer, size_t offset, size_t count) override;
  // XORs buffer[offset, offset + count) with the keystream from stream position `position`.
  void Transform(std::span<uint8_t> buffer, size_t offset, size_t count, int64_t position) const;

  bool CanRead() const override { return m_inner->CanRead(); }
  bool CanSeek() const override { return m_inner->CanSeek(); }
  bool CanWrite() const override { return m_inner->CanWrite(); }
  int64_t Length() const override { return m_inner->Length(); }
  int64_t Position() const override { return m_inner->Position(); }
  void SetPosition(int64_t position) override { m_inner->SetPosition(position); }
  int64_t Seek(int64_t offset, engine::SeekOrigin origin) override { return m_inner->Seek(offset, origin); }
  void SetLength(int64_t length) override { m_inner->SetLength(length); }
  void Flush() override { m_inner->Flush(); }

 private:
  struct Cipher;
  std::shared_ptr<engine::Stream> m_inner;
  std::unique_ptr<Cipher> m_cipher;
};

}  // namespace game
