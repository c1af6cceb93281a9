// Encrypted bundles through Addressables: the packed environment bundle, wrong passwords and
// damaged files, release, the password hook, and downloads from a loopback HTTP server.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ResourceManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/TestWorld.h"
#include "game/services/assetbundles/EncryptedBundleProvider.h"
#include "game/services/assetbundles/EncryptedBundleResource.h"
#include "tests/game/services/assetbundles/LoopbackHttpServer.h"
#include "tools/bundle-packer/BundlePacker.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::AsyncOperationStatus;

// The same text packs the bundle and goes into the settings, and the failure test searches the log
// lines for it.
constexpr const char* Password = "correct horse battery staple";
constexpr const char* SkyKey = "materials/environment/sky";
// Loopback transfers take real time; frames are bounded instead of waited for.
constexpr int DownloadFrames = 200000;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  // Truncating lets a shorter bundle replace a longer one without leaving its old tail. The
  // temporary stream closes at the end of the statement, so the bytes are written out before the
  // caller goes on.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A content root with the environment bundle packed under Password and listed in its catalogue.
class EncryptedBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = m_world.DataDir() / "content";
    // Packing comes first because the catalogue needs both the keys and the hash of the packed
    // bytes.
    m_packed = BundlePacker::Pack(fs::path(TM_CONTENT_DIR) / "bundles" / "environment", "environment", Password);
    m_bundleBytes.assign(m_packed.bytes.begin(), m_packed.bytes.end());
    WriteAll(BundleFile(), m_bundleBytes);
    WriteCatalogue("", BundlePacker::Sha256(m_packed.bytes));
    WriteSettings(Password);
  }

  fs::path BundleFile() const { return m_root / "bundles" / "environment.bundle"; }

  void WriteCatalogue(const std::string& url, const std::string& sha256) {
    std::string keys;
    // The first key gets only an opening quote and the later ones a comma too, so keys a and b
    // become "a", "b". Nothing is escaped, so keys, addresses and hashes must not contain quotes
    // or backslashes.
    for (const auto& k : m_packed.keys) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
    WriteAll(m_root / "catalog.json", "{\"keys\": {}, \"bundles\": {\"environment\": {\"path\": \"bundles/environment.bundle\", "
                                      "\"provider\": \"EncryptedBundleProvider\", \"sha256\": \"" + sha256 + "\", \"url\": \"" + url +
                                          "\", \"keys\": [" + keys + "]}}}");
    // The roots are set again after every write, because the download test changes the catalogue
    // between its cases and each load has to see the new entry.
    engine::AssetDatabase::SetContentRoots({m_root});
  }

  void WriteSettings(const std::string& password) {
    WriteAll(m_root / "settings" / "application.json", "{\"bundlePassword\": \"" + password + "\"}");
  }

  // The encrypted bundle with the first byte of an entry's stored data flipped (the keystream is an
  // XOR, so the plain entry changes in that byte).
  std::string FlipInEntry(const std::string& entry) const {
    std::vector<std::string> keys;
    // The plain archive is built again only to find offsets. They hold for the encrypted bytes
    // because encryption keeps every byte at its position, and they rely on the packer producing
    // the same archive both times.
    const std::vector<uint8_t> plain = BundlePacker::ZipFolder(fs::path(TM_CONTENT_DIR) / "bundles" / "environment", keys);
    const std::string text(plain.begin(), plain.end());
    const size_t name = text.find(entry);  // the first occurrence: the local header
    EXPECT_NE(name, std::string::npos);
    // A ZIP local header has 30 fixed bytes before the name. Its bytes 28 and 29 hold the length
    // of the extra field, low byte first. The casts keep a byte of 0x80 or more from turning
    // negative where char is signed.
    const size_t header = name - 30;
    const size_t extra = static_cast<uint8_t>(text[header + 28]) | (static_cast<uint8_t>(text[header + 29]) << 8);
    std::string damaged = m_bundleBytes;
    // The stored data follows the name and the extra field. With a header at 0, a name of 30
    // characters and no extra field, that is offset 30 + 30 + 0 = 60. Only this entry is damaged,
    // so the archive still opens and the error comes from reading the entry.
    damaged[name + entry.size() + extra] ^= 0x20;
    return damaged;
  }

  // Loads the sky material and steps until the load completes.
  engine::AsyncOperationHandle<engine::Material> LoadSky(int frames = 10) {
    auto handle = engine::Addressables::LoadAssetAsync<engine::Material>(SkyKey);
    // A load must not complete inside the call that starts it, even when the bundle is already on
    // disk.
    EXPECT_FALSE(handle.IsDone());
    EXPECT_TRUE(m_world.StepUntil([&] { return handle.IsDone(); }, frames));
    // The caller owns the handle and has to release it after a success, or the bundle stays
    // loaded.
    return handle;
  }

  engine::testing::TestWorld m_world;
  fs::path m_root;
  BundlePacker::Packed m_packed;
  std::string m_bundleBytes;
};

TEST(EnvironmentBundleTest, TheBuiltBundleLoadsItsSceneThroughAddressablesOnALaterFrame) {
  engine::testing::TestWorld world;  // the build's own content roots, catalogue and password setting
  auto scene = engine::Addressables::LoadSceneAsync("scenes/environment", engine::LoadSceneMode::Additive);
  // One step lets the scene load get under way, so the sky is requested while the bundle may still
  // be loading. Both requests have to end up sharing it.
  world.Step();
  auto sky = engine::Addressables::LoadAssetAsync<engine::Material>(SkyKey);
  ASSERT_TRUE(world.StepUntil([&] { return scene.IsDone() && sky.IsDone(); }, 10));
  ASSERT_EQ(scene.Status(), AsyncOperationStatus::Succeeded) << scene.OperationExceptionText();
  ASSERT_EQ(sky.Status(), AsyncOperationStatus::Succeeded) << sky.OperationExceptionText();
  // Two handles are open but one bundle is provided: the second load joined the first instead of
  // opening the file again.
  EXPECT_EQ(engine::ResourceManager::Instance().ProvidedCount(), 1);

  engine::Scene* loaded = scene.Result().scene.Get();
  ASSERT_NE(loaded, nullptr);
  engine::GameObject* backdrop = nullptr;
  for (const auto& root : loaded->RootGameObjects()) {
    if (root->Name() == "Backdrop") backdrop = root.Raw();
  }
  ASSERT_NE(backdrop, nullptr);
  // The Ref keeps the object reachable after the bundle is gone, so IsDestroyed can still be asked
  // at the end. The sky material is held the same way below.
  engine::Ref<engine::Material> backdropMaterial(backdrop->GetComponent<engine::MeshRenderer>()->SharedMaterial());
  ASSERT_TRUE(backdropMaterial);
  EXPECT_EQ(engine::RenderSettings::Skybox(), sky.Result());  // the scene's render settings
  ASSERT_NE(sky.Result()->MainTexture(), nullptr);            // the panorama, from the bundle too
  EXPECT_EQ(sky.Result()->MainTexture()->Width(), 64);
  engine::Ref<engine::Material> kept(sky.Result());

  // Releasing the last handle unloads the bundle and destroys what was loaded from it.
  scene.Release();
  EXPECT_FALSE(kept.Raw()->IsDestroyed());  // the material handle still holds the bundle
  sky.Release();
  EXPECT_TRUE(kept.Raw()->IsDestroyed());
  EXPECT_TRUE(backdropMaterial.Raw()->IsDestroyed());
  EXPECT_EQ(engine::ResourceManager::Instance().ProvidedCount(), 0);
  // Unloading also withdraws the bundle's keys, so the sky can no longer be found in the database.
  EXPECT_FALSE(engine::AssetDatabase::Exists(SkyKey));
}

TEST_F(EncryptedBundleTest, AWrongPasswordOrADamagedFileFailsTheHandleWithoutShowingThePassword) {
  struct Case {
    const char* name;
    std::string settingsPassword;
    std::string bundle;
    const char* error;
  };
  // The cases fail at different stages. A wrong password decrypts to something that is no archive,
  // and cutting 40 bytes removes the directory's end record, which a ZIP reader needs to open the
  // file. The flipped byte leaves the directory whole, so only the entry fails. An empty password
  // stops the load before any decryption.
  const Case cases[] = {
      {"wrong password", "not the password", m_bundleBytes, "cannot be opened (a wrong password or a damaged file)"},
      {"truncated", Password, m_bundleBytes.substr(0, m_bundleBytes.size() - 40), "cannot be opened"},
      {"one byte of the sky's entry flipped", Password, FlipInEntry("materials/environment/sky.json"), "cannot be read"},
      {"no password setting", "", m_bundleBytes, "the application setting 'bundlePassword' is missing or empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings and bundle are both rewritten for every case, so the damage of one does not carry
    // over into the next.
    WriteSettings(c.settingsPassword);
    WriteAll(BundleFile(), c.bundle);
    m_world.ClearLogs();
    auto sky = LoadSky();
    EXPECT_EQ(sky.Status(), AsyncOperationStatus::Failed);
    const std::string error = sky.OperationExceptionText();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("environment"), std::string::npos) << error;
    for (const auto& log : m_world.Logs()) {
      EXPECT_EQ(log.text.find(Password), std::string::npos) << log.text;
      // An empty text is found at position 0 of any line, so without this guard the case with no
      // password would fail on its first log line.
      if (!c.settingsPassword.empty()) {
        EXPECT_EQ(log.text.find(c.settingsPassword), std::string::npos) << log.text;
      }
    }
    // A load that succeeds against expectation is released, so that it cannot upset the count
    // below or the cases after it.
    if (sky.Status() == AsyncOperationStatus::Succeeded) sky.Release();
    EXPECT_EQ(engine::ResourceManager::Instance().ProvidedCount(), 0);
  }
}

TEST_F(EncryptedBundleTest, ThePasswordComesFromTheHookTheGameInstalls) {
  // With the setting empty, a successful load can only have got its password from the hook.
  WriteSettings("");
  int asked = 0;
  EncryptedBundleResource::PasswordProvider = [&] {
    ++asked;
    return std::string(Password);
  };
  auto sky = LoadSky();
  EXPECT_EQ(sky.Status(), AsyncOperationStatus::Succeeded) << sky.OperationExceptionText();
  // One load asks for the password exactly once.
  EXPECT_EQ(asked, 1);
  sky.Release();
}

TEST_F(EncryptedBundleTest, ReleaseNeedsALocationAndWarnsWithoutAnAsset) {
  EncryptedBundleProvider provider;
  engine::ResourceLocation location;
  location.PrimaryKey = "environment";
  EXPECT_THROW(provider.Release(nullptr, nullptr), engine::ArgumentNullException);
  // Without a location there is nothing to name, so that call throws. With a location but no asset
  // the provider only logs a warning that carries the primary key.
  provider.Release(&location, nullptr);
  EXPECT_TRUE(m_world.HasLog(engine::LogType::Warning, "EncryptedBundleProvider: nothing to release for the bundle 'environment'"));
  EXPECT_EQ(provider.ProviderId(), "EncryptedBundleProvider");
  EXPECT_EQ(provider.GetDefaultType(location), typeid(engine::IAssetBundleResource));
}

TEST_F(EncryptedBundleTest, AnAbsentBundleIsDownloadedCheckedAndPutInPlace) {
  const std::string sha = BundlePacker::Sha256(m_packed.bytes);
  testing::LoopbackHttpServer server({
      {"/environment.bundle", {m_bundleBytes}},
      {"/broken.bundle", {m_bundleBytes.substr(0, 100), m_bundleBytes.size()}},  // hangs up early
  });
  // Checking the whole folder also catches a partial download, whatever name it is given.
  auto folderIsEmpty = [&] { return fs::is_empty(BundleFile().parent_path()); };
  struct Case {
    const char* name;
    std::string url;
    std::string sha256;
    const char* error;  // "" when it loads
  };
  // Sixty-four zeros have the length of a SHA-256 in hex, so that case fails on the comparison and
  // not on the form of the hash. The address of the "not found" case has no route on the server,
  // which answers 404.
  const Case cases[] = {
      {"no address", "", sha, "is missing: there is no file"},
      {"hash mismatch", server.Url("/environment.bundle"), std::string(64, '0'), "does not match its SHA-256"},
      {"broken transfer", server.Url("/broken.bundle"), sha, "failed"},
      {"not found", server.Url("/nothing.bundle"), sha, "the server answered 404"},
      {"good", server.Url("/environment.bundle"), sha, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The download is tried only when the file is absent, so the bundle from SetUp has to go
    // before the first case.
    fs::remove(BundleFile());
    WriteCatalogue(c.url, c.sha256);
    auto sky = LoadSky(DownloadFrames);
    // This looks at the first character: an empty error text marks the case that is expected to
    // load.
    if (*c.error) {
      EXPECT_EQ(sky.Status(), AsyncOperationStatus::Failed);
      EXPECT_NE(sky.OperationExceptionText().find(c.error), std::string::npos) << sky.OperationExceptionText();
      EXPECT_TRUE(folderIsEmpty());  // neither the bundle nor a partial download
    } else {
      ASSERT_EQ(sky.Status(), AsyncOperationStatus::Succeeded) << sky.OperationExceptionText();
      // The file on disk holds the bytes as they were sent, still encrypted.
      EXPECT_EQ(ReadAll(BundleFile()), m_bundleBytes);
      sky.Release();
    }
  }
}

TEST_F(EncryptedBundleTest, AnAbortedDownloadLeavesNoFile) {
  // The server sends 200 bytes but announces the full size, so the transfer cannot complete by
  // itself before it is cancelled.
  testing::LoopbackHttpServer server({{"/slow.bundle", {m_bundleBytes.substr(0, 200), m_bundleBytes.size(), true}}});
  const fs::path target = m_world.DataDir() / "downloads" / "slow.bundle";
  // The folder has to exist before the first poll, because partialSize lists it and a directory
  // iterator throws on a missing folder.
  fs::create_directories(target.parent_path());
  engine::CancellationTokenSource cts;
  bool cancelled = false, finished = false;
  // The lambda captures nothing and gets its state as parameters. It is a temporary that is gone
  // after this statement, while the coroutine runs on, so captures would dangle. The two flags
  // belong to the test, which outlives the download.
  [](engine::Task<> download, bool& cancelledFlag, bool& finishedFlag) -> engine::Task<> {
    try {
      co_await std::move(download);
    } catch (const engine::OperationCanceledException&) {
      cancelledFlag = true;
    }
    // Reached after a normal end or a cancellation. Any other exception skips it, so finished
    // stays false and the test fails.
    finishedFlag = true;
  }(engine::WebRequest::DownloadToFileAsync(server.Url("/slow.bundle"), target, cts.Token()), cancelled, finished)
      .Forget();
  // Partway through (the body has started to arrive), the download is aborted.
  auto partialSize = [&] {
    // The first entry stands for the download, since the folder holds nothing else and the partial
    // file's name is not assumed. An empty folder gives 0.
    for (const auto& item : fs::directory_iterator(target.parent_path())) return fs::file_size(item.path());
    return uintmax_t{0};
  };
  ASSERT_TRUE(m_world.StepUntil([&] { return partialSize() >= 200; }, DownloadFrames));
  cts.Cancel();
  // A single step has to be enough for the cancellation to reach the coroutine and for the partial
  // file to be removed.
  m_world.Step();
  EXPECT_TRUE(finished);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 0);
  EXPECT_TRUE(fs::is_empty(target.parent_path()));
}

}  // namespace
}  // namespace game
