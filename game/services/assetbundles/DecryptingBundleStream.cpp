/*
 * Encrypts and decrypts a bundle stream by XOR with an AES-128 keystream. The constructor derives
 * the key from password and salt and keys the cipher once; Transform then computes the keystream
 * from the absolute stream position. XOR undoes itself, so Read and Write share Transform, and any
 * position can be handled without the bytes before it. All calls use the one cipher context, even
 * the const Transform, so concurrent calls on one stream need outside locking.
 */
#include "game/services/assetbundles/DecryptingBundleStream.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Exceptions.h"

namespace game {
namespace {

constexpr int KeyDerivationIterations = 100;
constexpr size_t BlockSize = 16;
// Keystream blocks computed per cipher call.
constexpr size_t BlocksPerBatch = 256;

}  // namespace

// The AES-128 block transform in ECB mode without padding, keyed once.
struct DecryptingBundleStream::Cipher {
  EVP_CIPHER_CTX* ctx = nullptr;
  ~Cipher() {
    if (ctx) EVP_CIPHER_CTX_free(ctx);
  }
};

std::array<uint8_t, 16> DecryptingBundleStream::DeriveKey(std::string_view password, std::span<const uint8_t> salt) {
  // PBKDF1: T1 = SHA-1(P || S), Ti = SHA-1(Ti-1); the key is the start of T100.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!md || EVP_DigestInit_ex(md.get(), EVP_sha1(), nullptr) != 1 ||
      EVP_DigestUpdate(md.get(), password.data(), password.size()) != 1 ||
      EVP_DigestUpdate(md.get(), salt.data(), salt.size()) != 1 || EVP_DigestFinal_ex(md.get(), digest, &length) != 1) {
    throw engine::InvalidOperationException("The bundle key cannot be derived (SHA-1 is unavailable)");
  }
  // The digest above is round 1, so starting at 1 adds 99 rounds and makes 100.
  for (int i = 1; i < KeyDerivationIterations; ++i) {
    if (EVP_Digest(digest, length, digest, &length, EVP_sha1(), nullptr) != 1) {
      throw engine::InvalidOperationException("The bundle key cannot be derived (SHA-1 is unavailable)");
    }
  }
  std::array<uint8_t, 16> key{};
  // SHA-1 gives 20 bytes; the first 16 become the key.
  std::memcpy(key.data(), digest, key.size());
  OPENSSL_cleanse(digest, sizeof digest);
  return key;
}

// The salt is the file name without its folder and last extension: "a/b/sky.v2.bundle" gives the
// bytes of "sky.v2". Renaming a bundle therefore changes its salt.
std::vector<uint8_t> DecryptingBundleStream::SaltOf(std::string_view bundlePath) {
  const size_t slash = bundlePath.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? bundlePath : bundlePath.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return {name.begin(), name.end()};
}

DecryptingBundleStream::DecryptingBundleStream(std::shared_ptr<engine::Stream> inner, std::string_view password,
                                               std::span<const uint8_t> salt)
    : m_inner(std::move(inner)), m_cipher(std::make_unique<Cipher>()) {
  if (!m_inner) throw engine::ArgumentNullException("inner");
  std::array<uint8_t, 16> key = DeriveKey(password, salt);
  m_cipher->ctx = EVP_CIPHER_CTX_new();
  // Set up for encryption even though the stream also decrypts: both directions need the same
  // keystream, made by encrypting counters.
  const bool ok = m_cipher->ctx && EVP_EncryptInit_ex(m_cipher->ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr) == 1 &&
                  EVP_CIPHER_CTX_set_padding(m_cipher->ctx, 0) == 1;
  // Wiped before the check, so a failed set-up clears the local key too.
  OPENSSL_cleanse(key.data(), key.size());
  if (!ok) throw engine::InvalidOperationException("The bundle cipher (AES-128) cannot be set up");
}

DecryptingBundleStream::~DecryptingBundleStream() = default;

void DecryptingBundleStream::Transform(std::span<uint8_t> buffer, size_t offset, size_t count, int64_t position) const {
  CheckRange(buffer.size(), offset, count);
  if (position < 0) throw engine::ArgumentOutOfRangeException("A stream position is not negative");
  uint8_t counters[BlocksPerBatch * BlockSize];
  uint8_t keystream[BlocksPerBatch * BlockSize];
  uint8_t* data = buffer.data() + offset;
  // Position 37 lies in block 2 at byte 5.
  uint64_t block = static_cast<uint64_t>(position) / BlockSize;
  size_t inBlock = static_cast<size_t>(position % BlockSize);
  size_t done = 0;
  while (done < count) {
    // At position 37 with 30 bytes to do, reach is 35, which rounds up to 3 blocks, and take is
    // min(30, 48 - 5) = 30. Longer ranges go in batches of at most 256 blocks, 4096 bytes.
    const size_t reach = inBlock + (count - done);
    const size_t blocks = std::min(BlocksPerBatch, (reach + BlockSize - 1) / BlockSize);
    std::memset(counters, 0, blocks * BlockSize);
    for (size_t b = 0; b < blocks; ++b) {
      // Counters start at 1 for the block at position 0 and fill the low eight bytes, least
      // significant first; the other eight stay zero. Data written with this layout can be read
      // only with the same one.
      const uint64_t value = block + b + 1;
      for (int i = 0; i < 8; ++i) counters[b * BlockSize + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    int produced = 0;
    if (EVP_EncryptUpdate(m_cipher->ctx, keystream, &produced, counters, static_cast<int>(blocks * BlockSize)) != 1 ||
        produced != static_cast<int>(blocks * BlockSize)) {
      throw engine::InvalidOperationException("The bundle cipher failed");
    }
    const size_t take = std::min(count - done, blocks * BlockSize - inBlock);
    for (size_t i = 0; i < take; ++i) data[done + i] ^= keystream[inBlock + i];
    done += take;
    block += blocks;
    // A batch that leaves bytes over has used its keystream to the end, so the next one starts on
    // a block boundary.
    inBlock = 0;
  }
}

size_t DecryptingBundleStream::Read(std::span<uint8_t> buffer, size_t offset, size_t count) {
  // Taken before the read, which moves the inner position: the keystream must match where the
  // bytes began. After a short read only the bytes received are transformed.
  const int64_t position = m_inner->Position();
  const size_t got = m_inner->Read(buffer, offset, count);
  Transform(buffer, offset, got, position);
  return got;
}

void DecryptingBundleStream::Write(std::span<const uint8_t> buffer, size_t offset, size_t count) {
  CheckRange(buffer.size(), offset, count);
  // The caller's buffer is read-only, so the XOR runs on a copy.
  std::vector<uint8_t> copy(buffer.begin() + static_cast<std::ptrdiff_t>(offset),
                            buffer.begin() + static_cast<std::ptrdiff_t>(offset + count));
  Transform(copy, 0, copy.size(), m_inner->Position());
  m_inner->Write(copy, 0, copy.size());
}

}  // namespace game
