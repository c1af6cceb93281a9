// Images are outside input: every damaged image fails its load with MasterDataFormatException, never
// a crash and never an unbounded allocation.

#include <gtest/gtest.h>

#include <random>

#include "game/masterdata/DatabaseImage.h"
#include "game/masterdata/MasterDataFormatException.h"
#include "game/masterdata/MasterDatabase.h"
#include "game/masterdata/MasterDatabaseBuilder.h"
#include "tests/game/masterdata/MasterTestRows.h"

namespace game {
namespace {

using testing::RawWriter;

// Thirty object rows are enough to be stored compressed and the single switch row stays plain, so
// damage to this image can hit both storage forms.
std::vector<std::byte> GoodImage() {
  std::vector<ObjectMaster> objects;
  for (int i = 0; i < 30; ++i) objects.push_back(testing::MakeObject(fmt::format("obj_{:02}", i)));
  MasterDatabaseBuilder builder;
  builder.Append<ObjectMaster>(objects);  // compressed
  builder.Append<FeatureSwitchMaster>({FeatureSwitchMaster("s", "n", true)});  // plain
  return builder.Build();
}

// An empty text means the image loaded. An exception of another type is not caught here and fails
// the calling test.
std::string LoadError(const std::vector<std::byte>& image) {
  try {
    MasterDatabase database(image);
    return "";
  } catch (const MasterDataFormatException& e) {
    return e.what();
  }
}

// A one-table image whose table bytes are `stored`.
std::vector<std::byte> ImageWithTable(std::string_view name, const std::vector<std::byte>& stored) {
  // The location covers the stored bytes exactly, from offset 0 to their full size, so a load
  // error comes from the table content and not from the header.
  return DatabaseImage::WriteImage({{std::string(name), {0, static_cast<int32_t>(stored.size())}}}, stored);
}

// A compressed-table extension: 0xC7 length 99, then 0xD2 + declared length, then block.
std::vector<std::byte> Lz4Extension(uint32_t declared, const std::vector<std::byte>& block) {
  // The 5 added to the block size is the 0xD2 marker plus four big-endian length bytes: a block of
  // 64 bytes gives an extension length of 69. 0xC7 has a single length byte, so the block may have
  // at most 250 bytes.
  RawWriter w;
  w.Raw({0xC7, static_cast<int>(5 + block.size()), 99, 0xD2, static_cast<int>(declared >> 24), static_cast<int>((declared >> 16) & 0xFF),
         static_cast<int>((declared >> 8) & 0xFF), static_cast<int>(declared & 0xFF)});
  w.bytes.insert(w.bytes.end(), block.begin(), block.end());
  return w.bytes;
}

// The damage tests start from this image, and their failures mean something only if the undamaged
// image loads.
TEST(BadImage, GoodImageLoads) { EXPECT_EQ(LoadError(GoodImage()), ""); }

TEST(BadImage, TruncatedAtEveryByteFails) {
  const std::vector<std::byte> image = GoodImage();
  const size_t headerSize = DatabaseImage::ReadHeader(image).size;
  // The loop stops one byte short of the full image. A cut inside the header must be reported as a
  // header error, while a later cut may fail with any text. Length 0 counts as a header cut as
  // well, so its message needs the word header besides the word empty that the next test looks
  // for.
  for (size_t length = 0; length < image.size(); ++length) {
    const std::vector<std::byte> cut(image.begin(), image.begin() + static_cast<long>(length));
    const std::string error = LoadError(cut);
    EXPECT_NE(error, "") << "truncated to " << length << " bytes";
    if (length < headerSize) {
      EXPECT_NE(error.find("header"), std::string::npos) << length << ": " << error;
    }
  }
}

// Matching a piece of the message shows that an image was refused for the intended fault and not
// for some other one met earlier.
TEST(BadImage, DamagedHeadersAndTablesFailWithTheirReason) {
  // A well-formed array with one row, used where the fault lies in the location. It is a few bytes
  // long, so count 100 and offset 1000 both lie beyond it.
  const std::vector<std::byte> rowArray = [] {
    RawWriter w;
    w.Array(1).Map(1).Str("ID").Str("x");
    return w.bytes;
  }();
  // Read as LZ4, the first 0x90 announces nine literals, and the next two bytes give a match
  // offset of 0x9090 = 37008, far before the start of the nine bytes written so far.
  const std::vector<std::byte> sixtyFour(64, std::byte{0x90});
  // Some numbers behind the cases: adding 2147483647 twice does not fit in an int32, so the bounds
  // check must not rely on that sum. Declared length 0x80000000 is negative as an int32. The block
  // 0x10 0x90 is one literal and unpacks to one byte, not the declared 2. 0xD5 holds just two data
  // bytes, too few for a length.
  const struct Case {
    const char* name;
    std::vector<std::byte> image;
    const char* reason;
  } cases[] = {
      {"empty image", {}, "empty"},
      {"header is an array", RawWriter().Array(0).bytes, "not a map"},
      {"header key is an integer", RawWriter().Map(1).Int(1).Array(2).Int(0).Int(0).bytes, "key"},
      {"location is a string", RawWriter().Map(1).Str("objects").Str("0,0").bytes, "objects"},
      {"location has three values", RawWriter().Map(1).Str("objects").Array(3).Int(0).Int(0).Int(0).bytes, "pair"},
      {"negative count", RawWriter().Map(1).Str("objects").Array(2).Int(0).Int(-1).bytes, "negative"},
      {"offset past the end", DatabaseImage::WriteImage({{"objects", {1000, 1}}}, rowArray), "past the end"},
      {"count past the end", DatabaseImage::WriteImage({{"objects", {0, 100}}}, rowArray), "past the end"},
      {"offset plus count overflows", DatabaseImage::WriteImage({{"objects", {2147483647, 2147483647}}}, rowArray), "past the end"},
      {"table named twice", DatabaseImage::WriteImage({{"objects", {0, 1}}, {"objects", {0, 1}}}, rowArray), "twice"},
      {"table is a map", ImageWithTable("objects", RawWriter().Map(0).bytes), "objects"},
      {"table is an integer", ImageWithTable("objects", RawWriter().Int(5).bytes), "objects"},
      {"empty table slice", DatabaseImage::WriteImage({{"objects", {0, 0}}}, rowArray), "no bytes"},
      {"row of the wrong type", ImageWithTable("objects", RawWriter().Array(1).Int(3).bytes), "row 0"},
      {"member of the wrong type", ImageWithTable("objects", RawWriter().Array(1).Map(1).Str("enable").Str("yes").bytes), "enable"},
      {"huge row count", ImageWithTable("objects", RawWriter().Raw({0xDD, 0xFF, 0xFF, 0xFF, 0xFF}).bytes), "objects"},
      {"huge string length", ImageWithTable("objects", RawWriter().Array(1).Map(1).Str("ID").Raw({0xDB, 0x7F, 0xFF, 0xFF, 0xFF}).bytes), "objects"},
      {"unknown extension type", ImageWithTable("objects", RawWriter().Raw({0xD4, 98, 0}).bytes), "extension type 98"},
      {"huge declared length", ImageWithTable("objects", Lz4Extension(0x7FFFFFFF, {std::byte{0x10}, std::byte{0x90}})), "out of range"},
      {"negative declared length", ImageWithTable("objects", Lz4Extension(0x80000000, {std::byte{0x10}, std::byte{0x90}})), "out of range"},
      {"declared length longer than the block", ImageWithTable("objects", Lz4Extension(2, {std::byte{0x10}, std::byte{0x90}})), "not the declared"},
      {"corrupt block", ImageWithTable("objects", Lz4Extension(64, sixtyFour)), "corrupt"},
      {"block without its length", ImageWithTable("objects", RawWriter().Raw({0xD5, 99, 0x10, 0x90}).bytes), "length"},
  };
  for (const Case& c : cases) {
    const std::string error = LoadError(c.image);
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": \"" << error << "\"";
  }
}

// A row array of `rows` empty row maps (one byte each).
std::vector<std::byte> OneByteRows(uint32_t rows) {
  // 0xDD is followed by the row count as four big-endian bytes, so 2,000 rows give 00 00 07 D0.
  // The header takes 5 bytes and the rows one byte each.
  RawWriter w;
  w.Raw({0xDD, static_cast<int>(rows >> 24), static_cast<int>((rows >> 16) & 0xFF), static_cast<int>((rows >> 8) & 0xFF),
         static_cast<int>(rows & 0xFF)});
  w.bytes.resize(w.bytes.size() + rows, std::byte{0x80});
  return w.bytes;
}

// LZ4 turns a few stored bytes into many one-byte rows: a table may hold no more rows than the
// image stores bytes for it, as a plain table cannot.
TEST(BadImage, RowCountsAreCappedByTheStoredBytes) {
  // LZ4 packs at most about 255 bytes into one, so a million rows take roughly 4 KB, far fewer
  // bytes than rows. Fifty plain rows take 55 bytes, which is above their count, and load.
  const struct Case {
    const char* name;
    std::vector<std::byte> stored;
    const char* reason;  // empty: loads
    int rows;
  } cases[] = {
      {"a million one-byte rows behind LZ4", DatabaseImage::EncodeTable(OneByteRows(1'000'000)), "rows", 0},
      {"two thousand one-byte rows behind LZ4", DatabaseImage::EncodeTable(OneByteRows(2'000)), "rows", 0},
      {"fifty one-byte rows stored plain", OneByteRows(50), "", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For the million rows this also proves that the table really was compressed.
    ASSERT_LT(c.stored.size(), 8'000u) << "the image stays a few kilobytes";
    const std::vector<std::byte> image = ImageWithTable("objects", c.stored);
    const std::string error = LoadError(image);
    // An empty reason marks the case that must load; the row count is compared for that case
    // alone.
    if (*c.reason == '\0') {
      EXPECT_EQ(error, "");
      EXPECT_EQ(MasterDatabase(image).ObjectTable().Count(), c.rows);
    } else {
      EXPECT_NE(error.find(c.reason), std::string::npos) << "\"" << error << "\"";
    }
  }
}

// The seed is fixed and the output of mt19937 is set by the standard, so a failing round comes
// back on the next run.
TEST(BadImage, DamagedBytesNeverCrash) {
  const std::vector<std::byte> good = GoodImage();
  std::mt19937 random(1234);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::byte> image = good;
    // One to four bytes are overwritten. A new byte may equal the old one or fall inside a text,
    // so a successful load is allowed; an exception of another type is not.
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) image[random() % image.size()] = static_cast<std::byte>(random() & 0xFF);
    try {
      MasterDatabase database(image);
      (void)database.ObjectTable().Count();
    } catch (const MasterDataFormatException&) {
    }
  }
  std::vector<std::byte> garbage(4096);
  // These bytes continue the same random sequence, so changing the rounds above also changes the
  // garbage. Unlike the slightly damaged images, this one has to fail.
  for (std::byte& b : garbage) b = static_cast<std::byte>(random() & 0xFF);
  EXPECT_NE(LoadError(garbage), "");
}

}  // namespace
}  // namespace game
