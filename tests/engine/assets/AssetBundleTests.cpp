// Streams, asset bundles read from a stream, and bundles provided to Addressables by a named
// resource provider.

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <map>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/ResourceManager.h"
#include "engine/assets/Stream.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A zip archive of name -> bytes, built in memory.
std::vector<uint8_t> Zip(const std::map<std::string, std::string>& files) {
  // The archive is built inside a libzip buffer source rather than a temporary file, so closing
  // the archive writes into that buffer and the finished bytes are read back from it.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close gives up the archive's own reference to the buffer. This extra one keeps the buffer
  // alive to be read afterwards, and zip_source_free below drops it.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  for (const auto& [name, bytes] : files) {
    // The last 0 tells libzip not to free the data, which it reads in place and does not copy. The
    // strings in files must therefore stay alive until zip_close, which holds because files
    // outlives the archive.
    zip_file_add(archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
  }
  // Entries are only written out here, so the buffer cannot be read back any earlier.
  zip_close(archive);
  zip_source_open(buffer);
  std::vector<uint8_t> out;
  uint8_t chunk[4096];
  // Signed on purpose: zip_source_read returns 0 at the end and -1 on an error, and either one
  // ends the loop.
  zip_int64_t n;
  while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.insert(out.end(), chunk, chunk + n);
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
}

// The catalogue maps each key to the entry that holds it, so a key such as notes/hello need not
// match the entry name notes/hello.txt.
const std::map<std::string, std::string> NoteFiles = {
    {"catalog.json", R"({"keys": {"notes/hello": "notes/hello.txt", "notes/data": "notes/data.json"}})"},
    {"notes/hello.txt", "hello from the bundle"},
    {"notes/data.json", "{}"},
};

// Sets the central directory's uncompressed size of entry to size.
void DeclareSize(std::vector<uint8_t>& zip, const std::string& entry, uint32_t size) {
  // A central directory header has 46 fixed bytes followed by the entry name. The bound keeps the
  // fixed fields read below inside the archive.
  for (size_t i = 0; i + 46 < zip.size(); ++i) {
    if (zip[i] == 0x50 && zip[i + 1] == 0x4b && zip[i + 2] == 0x01 && zip[i + 3] == 0x02) {
      // The length is stored low byte first. For notes/hello.txt, 15 characters long, the two
      // bytes are 0f 00.
      const size_t nameLength = zip[i + 28] | (zip[i + 29] << 8);
      if (std::string(reinterpret_cast<const char*>(&zip[i + 46]), nameLength) != entry) continue;
      // The size is written low byte first into bytes 24 to 27 of the header, so 0x7fffffff
      // becomes ff ff ff 7f. The entry's data stays as it was; only the declared size changes.
      for (int b = 0; b < 4; ++b) zip[i + 24 + b] = static_cast<uint8_t>(size >> (8 * b));
      return;
    }
  }
  // FAIL returns from the function, which gtest allows only in functions returning void. That is
  // why the archive is changed in place instead of being returned.
  FAIL() << "no central directory entry " << entry;
}

// Starts a load from memory and steps the world until it ends. The handle goes back through the
// reference so that callers can read the status and error text after a failure, when the returned
// bundle is null.
AssetBundle* LoadBundle(testing::TestWorld& world, std::vector<uint8_t> bytes, AsyncOperationHandle<AssetBundle>& handle,
                        const std::string& name = "mem/notes.bundle") {
  handle = AssetBundle::LoadFromStreamAsync(std::make_shared<MemoryStream>(std::move(bytes)), name);
  EXPECT_FALSE(handle.IsDone());  // never in the calling frame
  EXPECT_TRUE(world.StepUntil([&] { return handle.IsDone(); }, 5));
  return handle.Result();
}

// Both stream kinds run through the same steps, so file and memory streams are held to one
// contract.
TEST(StreamTest, FileAndMemoryStreamsReadWriteSeekAndMeasure) {
  testing::TestWorld world;
  const fs::path file = world.DataDir() / "stream.bin";
  std::vector<std::unique_ptr<Stream>> streams;
  streams.push_back(std::make_unique<FileStream>(file, FileMode::Create, FileAccess::ReadWrite));
  streams.push_back(std::make_unique<MemoryStream>());
  for (auto& s : streams) {
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8};
    s->Write(data, 2, 4);  // 3 4 5 6
    EXPECT_EQ(s->Length(), 4);
    EXPECT_EQ(s->Position(), 4);
    // The length is 4, so three bytes back from the end is position 1, and the next read starts at
    // the byte 4.
    EXPECT_EQ(s->Seek(-3, SeekOrigin::End), 1);
    std::vector<uint8_t> got(6, 0);
    // The 1 is an offset into got, not into the stream. The three bytes land at indexes 1 to 3,
    // and the zeros around them show that nothing else was written.
    EXPECT_EQ(s->Read(got, 1, 5), 3u);  // only three left
    EXPECT_EQ(got, (std::vector<uint8_t>{0, 4, 5, 6, 0, 0}));
    EXPECT_EQ(s->Read(got, 0, 6), 0u);  // at the end
    // Offset 4 plus count 3 reaches 7 in a buffer of 6. The range is checked even though the
    // stream is at its end and has nothing to give.
    EXPECT_THROW(s->Read(got, 4, 3), ArgumentOutOfRangeException);
    EXPECT_THROW(s->Seek(-1, SeekOrigin::Begin), IOException);
    s->SetLength(2);
    EXPECT_EQ(s->Length(), 2);
  }
  EXPECT_THROW(FileStream(world.DataDir() / "missing.bin", FileMode::Open), IOException);
  // The loop's Create stream made this file, so Open finds it. No access is passed, and the write
  // below shows that such a stream only reads.
  FileStream readOnly(file, FileMode::Open);
  EXPECT_THROW(readOnly.Write(std::vector<uint8_t>{1}, 0, 1), NotSupportedException);
}

TEST(AssetBundleTest, LoadsOnALaterFrameAndServesItsKeysWhileLoaded) {
  testing::TestWorld world;
  AsyncOperationHandle<AssetBundle> handle;
  AssetBundle* bundle = LoadBundle(world, Zip(NoteFiles), handle);
  ASSERT_NE(bundle, nullptr) << handle.OperationExceptionText();
  // The catalogue lists notes/hello first, yet notes/data is expected first: the order is by name,
  // not by catalogue position.
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"notes/data", "notes/hello"}));
  // The keys resolve into the bundle, and loaders read entries through ReadContentFile.
  const fs::path path = AssetDatabase::ResolveKey("notes/hello");
  // This is not a path on disk. It is the name given to the load followed by the entry name, which
  // is how a read finds its way back to the bundle.
  EXPECT_EQ(path.generic_string(), "mem/notes.bundle/notes/hello.txt");
  EXPECT_EQ(AssetDatabase::ReadContentFile(path), "hello from the bundle");
  Ref<TextAsset> text = AssetDatabase::Load<TextAsset>("notes/hello");
  EXPECT_EQ(text->Text(), "hello from the bundle");

  // A second bundle with the same keys is refused while the first is loaded.
  AsyncOperationHandle<AssetBundle> twin;
  // The bundle name differs from the first one, so the refusal can come only from the keys.
  EXPECT_EQ(LoadBundle(world, Zip(NoteFiles), twin, "mem/twin.bundle"), nullptr);
  EXPECT_NE(twin.OperationExceptionText().find("held by the loaded bundle"), std::string::npos);

  // Passing true also destroys the assets loaded from the bundle, even though text still holds a
  // reference to one.
  bundle->Unload(true);
  EXPECT_TRUE(text.Raw()->IsDestroyed());  // loaded from it
  EXPECT_FALSE(AssetDatabase::Exists("notes/hello"));
  // The path was resolved before the unload. Keeping it does not keep the entry readable.
  EXPECT_THROW(AssetDatabase::ReadContentFile(path), ContentException);
}

TEST(AssetBundleTest, BadStreamsFailWithAClearError) {
  testing::TestWorld world;
  std::vector<uint8_t> tooLargeEntry = Zip(NoteFiles);
  // The entry really holds 21 bytes but now claims 2147483647. The catalogue is untouched, so this
  // bundle still loads and is used after the loop.
  DeclareSize(tooLargeEntry, "notes/hello.txt", 0x7fffffff);
  std::vector<uint8_t> tooLargeCatalogue = Zip(NoteFiles);
  // One byte above the limit is the smallest size that must be refused.
  DeclareSize(tooLargeCatalogue, "catalog.json", static_cast<uint32_t>(AssetBundle::MaxCatalogueSize + 1));
  std::vector<uint8_t> truncated = Zip(NoteFiles);
  // A zip ends with a 22-byte record that locates the central directory. Cutting 30 bytes removes
  // all of it and the last 8 bytes of the directory, so the archive cannot be opened.
  truncated.resize(truncated.size() - 30);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Each case breaks one thing. The invalid key, for example, names an entry that does exist, so
  // only the key itself can be at fault.
  const Case cases[] = {
      {"no archive", std::vector<uint8_t>(300, 0x5a), "holds no asset bundle"},
      {"empty", {}, "holds no asset bundle"},
      {"truncated", truncated, "holds no asset bundle"},
      {"no catalogue", Zip({{"a.txt", "a"}}), "no such entry"},
      {"catalogue names a missing entry", Zip({{"catalog.json", R"({"keys": {"a": "b.txt"}})"}}), "no entry 'b.txt'"},
      {"invalid key", Zip({{"catalog.json", R"({"keys": {"../a": "a.txt"}})"}, {"a.txt", "a"}}), "Invalid asset key"},
      {"catalogue too large", tooLargeCatalogue, "more than the limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AsyncOperationHandle<AssetBundle> handle;
    EXPECT_EQ(LoadBundle(world, c.bytes, handle), nullptr);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(handle.OperationExceptionText().find(c.error), std::string::npos) << handle.OperationExceptionText();
    // The name passed to the load must appear in the error as well, so that a reader can tell
    // which bundle failed.
    EXPECT_NE(handle.OperationExceptionText().find("mem/notes.bundle"), std::string::npos);
  }
  // An entry declaring more than the limit is refused before it is read.
  AsyncOperationHandle<AssetBundle> handle;
  AssetBundle* bundle = LoadBundle(world, tooLargeEntry, handle);
  ASSERT_NE(bundle, nullptr);
  try {
    // Loading succeeded because only the catalogue's size matters at that point; the size of this
    // entry is checked when it is asked for.
    bundle->ReadEntry("notes/hello.txt");
    ADD_FAILURE() << "read an entry over the limit";
  } catch (const ContentException& e) {
    EXPECT_NE(std::string(e.what()).find("more than the limit"), std::string::npos) << e.what();
  }
  bundle->Unload(true);
}

// Provides plain bundles from files, recording what it was asked.
class FileBundleProvider final : public ResourceProvider {
 public:
  // Being an Object lets the wrapper be handed to Complete and come back in Release, while the
  // interface is how the bundle inside it is reached.
  struct Resource final : Object, IAssetBundleResource {
    Ref<AssetBundle> bundle;
    AssetBundle* GetAssetBundle() override { return bundle.Get(); }
  };
  // Must equal the provider name in the catalogue written by SetUp, since that string is how the
  // bundle finds its provider.
  std::string ProviderId() const override { return "FileBundleProvider"; }
  const std::type_info& GetDefaultType(const ResourceLocation&) const override { return typeid(IAssetBundleResource); }
  // Only starts the work. The handle is completed later, from the callback of the bundle load,
  // with either the wrapped bundle or the load's exception.
  void Provide(ProvideHandle handle) override {
    ++provided;
    lastInternalId = handle.GetResourceManager().TransformInternalId(handle.Location());
    auto stream = std::make_shared<FileStream>(lastInternalId, FileMode::Open);
    auto request = AssetBundle::LoadFromStreamAsync(stream, lastInternalId);
    // The request is captured by value because this function returns before the load has finished.
    // The same goes for the handle captured below.
    handle.SetProgressCallback([request] { return request.PercentComplete(); });
    request.Completed([handle](const AsyncOperationHandle<AssetBundle>& op) {
      // Passing on the original exception lets the waiting loads report why the bundle failed.
      if (!op.Result()) return handle.Complete(nullptr, false, op.OperationException());
      Ref<Resource> r = MakeObject<Resource>();
      r->bundle = Ref<AssetBundle>(op.Result());
      handle.Complete(r, true, nullptr);
    });
  }
  void Release(const ResourceLocation* location, Object* asset) override {
    // A null location is recorded as an empty string, so the call still counts as a release.
    released.push_back(location ? location->PrimaryKey : "");
    // The cast gives null for a null asset or another type, and then there is nothing to unload.
    if (auto* r = dynamic_cast<Resource*>(asset)) r->bundle->Unload(true);
  }
  // Counts requests rather than successes: it goes up before the file is opened.
  int provided = 0;
  std::string lastInternalId;
  std::vector<std::string> released;
};

class ProvidedBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = m_world.DataDir() / "content";
    fs::create_directories(m_root / "bundles");
    const std::vector<uint8_t> bytes = Zip(NoteFiles);
    // The temporary stream closes at the end of the statement, so the archive is complete on disk
    // before the content roots are set.
    std::ofstream(m_root / "bundles" / "notes.bundle", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The source folder of a bundle is never served directly.
    fs::create_directories(m_root / "bundles" / "notes" / "notes");
    // The text differs from the entry in the archive, so a load that wrongly read this folder
    // would show it.
    std::ofstream(m_root / "bundles" / "notes" / "notes" / "hello.txt") << "source";
    std::ofstream(m_root / "catalog.json") << R"({"keys": {}, "bundles": {"notes": {"path": "bundles/notes.bundle",
        "provider": "FileBundleProvider", "keys": ["notes/hello", "notes/data"]}}})";
    AssetDatabase::SetContentRoots({m_root});
    // The fixture keeps its own pointer to the provider, which lets tests read its counters.
    ResourceManager::Instance().AddResourceProvider(m_provider);
  }

  // Declared first, so the world exists before the other members and is destroyed after them.
  testing::TestWorld m_world;
  fs::path m_root;
  std::shared_ptr<FileBundleProvider> m_provider = std::make_shared<FileBundleProvider>();
};

TEST_F(ProvidedBundleTest, KeysLoadThroughTheirProvidedBundleWhichGoesWithTheLastHandle) {
  EXPECT_FALSE(AssetDatabase::Exists("bundles/notes/notes/hello"));
  EXPECT_FALSE(AssetDatabase::Exists("bundles/notes"));
  try {
    // A plain Load does not bring the bundle in. It fails, and the message names the bundle that
    // has to be loaded first.
    AssetDatabase::Load<TextAsset>("notes/hello");
    ADD_FAILURE() << "loaded a key of a bundle that is not loaded";
  } catch (const InvalidKeyException& e) {
    EXPECT_NE(std::string(e.what()).find("bundle 'notes', which is not loaded"), std::string::npos) << e.what();
  }

  auto hello = Addressables::LoadAssetAsync<TextAsset>("notes/hello");
  auto data = Addressables::LoadAssetAsync<TextAsset>("notes/data");
  // Checked before any frame has been stepped: the provider is asked during the call itself, and
  // the second load joins the first one's request.
  EXPECT_EQ(m_provider->provided, 1);  // one bundle for both
  EXPECT_EQ(m_provider->lastInternalId, (m_root / "bundles/notes.bundle").string());
  ASSERT_TRUE(m_world.StepUntil([&] { return hello.IsDone() && data.IsDone(); }, 10));
  ASSERT_EQ(hello.Status(), AsyncOperationStatus::Succeeded) << hello.OperationExceptionText();
  EXPECT_EQ(hello.Result()->Text(), "hello from the bundle");
  // This reference keeps the object reachable but does not count as a user of the bundle, so the
  // asset is still destroyed once both handles are released.
  Ref<TextAsset> kept(hello.Result());

  hello.Release();
  EXPECT_TRUE(m_provider->released.empty());  // data still holds the bundle
  data.Release();
  EXPECT_EQ(m_provider->released, std::vector<std::string>{"notes"});
  EXPECT_TRUE(kept.Raw()->IsDestroyed());
  EXPECT_EQ(ResourceManager::Instance().ProvidedCount(), 0);

  // Loading again provides the bundle afresh.
  auto again = Addressables::LoadAssetAsync<TextAsset>("notes/hello");
  ASSERT_TRUE(m_world.StepUntil([&] { return again.IsDone(); }, 10));
  EXPECT_EQ(again.Status(), AsyncOperationStatus::Succeeded);
  // A count of 2 shows that the released bundle was not kept for reuse.
  EXPECT_EQ(m_provider->provided, 2);
}

TEST_F(ProvidedBundleTest, ABundleEveryLoadLetGoOfBeforeItWasProvidedIsReleasedOnceProvided) {
  auto hello = Addressables::LoadAssetAsync<TextAsset>("notes/hello");
  // Released before any frame is stepped, while the provider's load is still running.
  hello.Release();
  EXPECT_EQ(hello.Status(), AsyncOperationStatus::Failed);
  // The bundle stops counting at once, though the provider has yet to finish. Its late result must
  // then go straight to Release, or the bundle would stay loaded with no user.
  EXPECT_EQ(ResourceManager::Instance().ProvidedCount(), 0);
  EXPECT_TRUE(m_world.StepUntil([&] { return !m_provider->released.empty(); }, 10));
  EXPECT_EQ(m_provider->released, std::vector<std::string>{"notes"});
  EXPECT_FALSE(AssetDatabase::Exists("notes/hello"));
}

TEST_F(ProvidedBundleTest, AFailedProvideFailsEveryLoadThatWaitsForIt) {
  // The file still exists and opens, so the failure comes from reading the archive inside the
  // provider's load.
  std::ofstream(m_root / "bundles" / "notes.bundle", std::ios::binary | std::ios::trunc) << "not a zip";
  auto hello = Addressables::LoadAssetAsync<TextAsset>("notes/hello");
  // A scene load waits on the same bundle as the asset load, so one failure has to reach both
  // kinds of handle.
  auto scene = Addressables::LoadSceneAsync("notes/data", LoadSceneMode::Additive);
  ASSERT_TRUE(m_world.StepUntil([&] { return hello.IsDone() && scene.IsDone(); }, 10));
  EXPECT_EQ(hello.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(scene.Status(), AsyncOperationStatus::Failed);
  EXPECT_NE(hello.OperationExceptionText().find("holds no asset bundle"), std::string::npos) << hello.OperationExceptionText();
  EXPECT_EQ(ResourceManager::Instance().ProvidedCount(), 0);
  // Release is not called for a failed provide, as there is no resource to give back.
  EXPECT_TRUE(m_provider->released.empty());

  // A provider name nobody registered fails the same way.
  std::ofstream(m_root / "catalog.json", std::ios::trunc) << R"({"keys": {}, "bundles": {"notes": {"path": "bundles/notes.bundle",
        "provider": "NoSuchProvider", "keys": ["notes/hello"]}}})";
  // The roots are set again so that the rewritten catalogue takes effect.
  AssetDatabase::SetContentRoots({m_root});
  auto orphan = Addressables::LoadAssetAsync<TextAsset>("notes/hello");
  ASSERT_TRUE(m_world.StepUntil([&] { return orphan.IsDone(); }, 10));
  EXPECT_NE(orphan.OperationExceptionText().find("No resource provider named 'NoSuchProvider'"), std::string::npos);
}

}  // namespace
}  // namespace engine
