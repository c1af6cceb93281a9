#pragma once
// Digests of a stream (MD5, SHA-256, SHA-512) as lowercase hex text. The hashing runs on the
// thread pool; the text is built back on the main thread. The caller keeps the stream alive and
// leaves it alone until the task has completed.

#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <vector>

#include "engine/task/Task.h"

namespace game::HashExtensions {

enum class DigestAlgorithm { Md5, Sha256, Sha512 };

// Each byte as two lowercase hex digits, in order, without separators.
std::string ToDigestString(std::span<const uint8_t> digest);

// Reads the stream from its position to its end in chunks of up to 4096 bytes and returns the
// digest bytes. Throws IOException when the stream is not readable. Any thread.
std::vector<uint8_t> ComputeDigest(std::istream& stream, DigestAlgorithm algorithm);

// The digest text of the stream from its position on.
engine::Task<std::string> ComputeMd5Async(std::istream& stream);
engine::Task<std::string> ComputeSha256Async(std::istream& stream);
engine::Task<std::string> ComputeSha512Async(std::istream& stream);

}  // namespace game::HashExtensions
