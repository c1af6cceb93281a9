/*
 * Hashes a stream with OpenSSL and turns the digest into hex text. The three public coroutine
 * entry points differ only in the algorithm they pass to DigestAsync, which runs ComputeDigest on
 * the thread pool and formats the bytes after the await. Failures are reported as exceptions, not
 * as an empty digest.
 */
#include "game/framework/HashExtensions.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/task/ThreadPool.h"

namespace game {
namespace {

const EVP_MD* Algorithm(HashExtensions::DigestAlgorithm algorithm) {
  switch (algorithm) {
    case HashExtensions::DigestAlgorithm::Md5:
      return EVP_md5();
    case HashExtensions::DigestAlgorithm::Sha256:
      return EVP_sha256();
    case HashExtensions::DigestAlgorithm::Sha512:
      return EVP_sha512();
  }
  throw engine::ArgumentOutOfRangeException("Unknown digest algorithm");
}

engine::Task<std::string> DigestAsync(std::istream& stream, HashExtensions::DigestAlgorithm algorithm) {
  const std::vector<uint8_t> digest = co_await engine::RunOnThreadPool([&stream, algorithm] {
    // OpenSSL keeps per-thread state; pool threads outlive the call, so it is freed here.
    struct ThreadStateRelease {
      ~ThreadStateRelease() { OPENSSL_thread_stop(); }
    } release;
    // The digest context is local to this call, so it is freed before release clears the thread's
    // OpenSSL state, also when the call throws.
    return HashExtensions::ComputeDigest(stream, algorithm);
  });
  co_return HashExtensions::ToDigestString(digest);
}

}  // namespace

std::string HashExtensions::ToDigestString(std::span<const uint8_t> digest) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(digest.size() * 2);
  for (uint8_t b : digest) {
    // High digit first: 0x3f gives 3, then 15, so "3f".
    text.push_back(Hex[b >> 4]);
    text.push_back(Hex[b & 15]);
  }
  return text;
}

std::vector<uint8_t> HashExtensions::ComputeDigest(std::istream& stream, DigestAlgorithm algorithm) {
  // An empty but readable stream passes and yields the digest of zero bytes.
  if (!stream) throw engine::IOException("The stream cannot be read");
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), Algorithm(algorithm), nullptr) != 1) {
    throw engine::InvalidOperationException("The digest cannot be started");
  }
  char buffer[4096];
  // The last short read puts the stream in a failed state, yet gcount still reports its bytes:
  // 5000 bytes arrive as 4096, then 904, and both are hashed before the loop ends.
  while (stream) {
    stream.read(buffer, sizeof buffer);
    const std::streamsize n = stream.gcount();
    if (n > 0 && EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(n)) != 1) {
      throw engine::InvalidOperationException("The digest cannot be updated");
    }
  }
  // Reaching the end also sets the fail bit, so only bad() tells a real read error from a normal
  // finish.
  if (stream.bad()) throw engine::IOException("The stream could not be read to its end");
  // Sized for the largest digest, then cut to the length OpenSSL reports, such as 16 bytes for
  // MD5.
  std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
    throw engine::InvalidOperationException("The digest cannot be finished");
  }
  digest.resize(length);
  return digest;
}

engine::Task<std::string> HashExtensions::ComputeMd5Async(std::istream& stream) {
  return DigestAsync(stream, DigestAlgorithm::Md5);
}
engine::Task<std::string> HashExtensions::ComputeSha256Async(std::istream& stream) {
  return DigestAsync(stream, DigestAlgorithm::Sha256);
}
engine::Task<std::string> HashExtensions::ComputeSha512Async(std::istream& stream) {
  return DigestAsync(stream, DigestAlgorithm::Sha512);
}

}  // namespace game
