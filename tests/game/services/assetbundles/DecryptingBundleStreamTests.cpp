// The counter-mode stream of encrypted bundles: the key derivation, the keystream and its positions.

#include <gtest/gtest.h>

#include <random>

#include "engine/assets/Stream.h"
#include "game/services/assetbundles/DecryptingBundleStream.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

std::string Hex(const uint8_t* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < size; ++i) {
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

const Bytes Salt = {'a', 'b', 'c'};

Bytes Plain(size_t size) {
  std::mt19937 random(31);
  Bytes b(size);
  for (auto& x : b) x = static_cast<uint8_t>(random());
  return b;
}

// A stream over the encryption of plain.
std::shared_ptr<DecryptingBundleStream> Encrypted(const Bytes& plain) {
  Bytes cipher = plain;
  DecryptingBundleStream(std::make_shared<engine::MemoryStream>(), "password", Salt).Transform(cipher, 0, cipher.size(), 0);
  return std::make_shared<DecryptingBundleStream>(std::make_shared<engine::MemoryStream>(cipher), "password", Salt);
}

TEST(DecryptingBundleStreamTest, CheckVectorKeyAndFirstKeystreamBlocks) {
  const auto key = DecryptingBundleStream::DeriveKey("password", Salt);
  EXPECT_EQ(Hex(key.data(), key.size()), "ab8b810ddb878acbf36031b8e74f74d5");
  // Decrypting zeros gives the keystream itself.
  auto stream = std::make_shared<DecryptingBundleStream>(std::make_shared<engine::MemoryStream>(Bytes(32, 0)), "password", Salt);
  Bytes ks(32);
  ASSERT_EQ(stream->Read(ks, 0, 32), 32u);
  EXPECT_EQ(Hex(ks.data(), 16), "b8694717f44f2da2d85082d2747b95c9");       // counter 1
  EXPECT_EQ(Hex(ks.data() + 16, 16), "9464ce5a94e0b68b332ca83cff6f970d");  // counter 2
  // A read starting at position 16 uses counter 2.
  stream->SetPosition(16);
  Bytes second(16);
  stream->Read(second, 0, 16);
  EXPECT_EQ(Hex(second.data(), 16), "9464ce5a94e0b68b332ca83cff6f970d");
}

TEST(DecryptingBundleStreamTest, ReadsDecryptByPositionWhateverTheirSplitAndOffset) {
  const Bytes plain = Plain(5000);
  auto stream = Encrypted(plain);
  Bytes whole(20);
  ASSERT_EQ(stream->Read(whole, 0, 20), 20u);
  EXPECT_EQ(whole, Bytes(plain.begin(), plain.begin() + 20));

  // 10 at 0 then 10 at 10: the second read starts inside block 0 and runs into block 1.
  stream->SetPosition(0);
  Bytes split(20);
  stream->Read(split, 0, 10);
  stream->Read(split, 10, 10);
  EXPECT_EQ(split, whole);

  // A buffer offset of 5 fills exactly the bytes from offset 5, as many as were read.
  stream->Seek(-7, engine::SeekOrigin::End);
  Bytes offset(20, 0xee);
  ASSERT_EQ(stream->Read(offset, 5, 15), 7u);
  EXPECT_EQ(Bytes(offset.begin(), offset.begin() + 5), Bytes(5, 0xee));
  EXPECT_EQ(Bytes(offset.begin() + 5, offset.begin() + 12), Bytes(plain.end() - 7, plain.end()));
  EXPECT_EQ(Bytes(offset.begin() + 12, offset.end()), Bytes(8, 0xee));

  // Random-access reads across batch boundaries.
  for (int64_t at : {0, 1, 15, 16, 17, 4095, 4096, 4100}) {
    SCOPED_TRACE(at);
    Bytes part(700);
    stream->SetPosition(at);
    const size_t got = stream->Read(part, 0, part.size());
    EXPECT_EQ(Bytes(part.begin(), part.begin() + got), Bytes(plain.begin() + at, plain.begin() + at + got));
  }
}

TEST(DecryptingBundleStreamTest, WriteEncryptsACopyAndReadGivesThePlainBytesBack) {
  const Bytes plain = Plain(100);
  auto file = std::make_shared<engine::MemoryStream>();
  DecryptingBundleStream stream(file, "another password", Salt);
  const Bytes before = plain;
  stream.Write(plain, 0, 33);
  stream.Write(plain, 33, 67);
  EXPECT_EQ(plain, before);  // the caller's buffer is unchanged
  EXPECT_EQ(file->Length(), 100);
  EXPECT_NE(file->Bytes(), plain);
  stream.SetPosition(0);
  Bytes back(100);
  EXPECT_EQ(stream.Read(back, 0, 100), 100u);
  EXPECT_EQ(back, plain);
}

TEST(DecryptingBundleStreamTest, TheSaltIsTheFileNameWithoutFolderAndExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"dir/abc.bundle", "abc"}, {"/a/b/environment.bundle", "environment"}, {"x.y.bundle", "x.y"}, {"plain", "plain"}};
  for (const auto& [path, salt] : cases) {
    const Bytes got = DecryptingBundleStream::SaltOf(path);
    EXPECT_EQ(std::string(got.begin(), got.end()), salt) << path;
  }
}

}  // namespace
}  // namespace game
