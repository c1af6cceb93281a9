#include "game/services/assetbundles/EncryptedBundleResource.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/assets/ApplicationSettings.h"
#include "engine/assets/ResourceManager.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticState.h"
#include "engine/net/WebRequest.h"
#include "game/services/assetbundles/DecryptingBundleStream.h"

namespace game {
namespace {

namespace fs = std::filesystem;

void ResetPasswordProvider() { EncryptedBundleResource::PasswordProvider = &EncryptedBundleResource::DefaultPassword; }

const bool PasswordResetRegistered = [] {
  engine::RegisterStaticReset(&ResetPasswordProvider);
  return true;
}();

// The SHA-256 of a file, lower-case hex.
std::string Sha256OfFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw engine::IOException(fmt::format("The file '{}' cannot be opened", file.string()));
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!md || EVP_DigestInit_ex(md.get(), EVP_sha256(), nullptr) != 1) throw engine::InvalidOperationException("SHA-256 is unavailable");
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    if (in.gcount() > 0) EVP_DigestUpdate(md.get(), buffer, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) throw engine::IOException(fmt::format("The file '{}' cannot be read", file.string()));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(md.get(), digest, &length);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

// Downloads the bundle, then loads it; every failure completes the handle through Fail.
engine::Task<> DownloadThenLoad(engine::Ref<EncryptedBundleResource> self, std::string url, std::string path,
                                std::string hash, std::string bundle, engine::CancellationToken token,
                                std::function<void()> load, std::function<void(std::exception_ptr)> fail) {
  engine::DownloadOptions options;
  options.verify = [hash, bundle](const fs::path& file) {
    if (Sha256OfFile(file) != hash) {
      throw engine::IOException(fmt::format("the download of the bundle '{}' does not match its SHA-256", bundle));
    }
  };
  std::exception_ptr error;
  try {
    co_await engine::WebRequest::DownloadToFileAsync(url, path, token, options);
  } catch (const engine::OperationCanceledException&) {
    error = std::make_exception_ptr(engine::InvalidOperationException(fmt::format("The download of the bundle '{}' was aborted", bundle)));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    fail(error);
    co_return;
  }
  load();
  (void)self;
}

}  // namespace

std::function<std::string()> EncryptedBundleResource::PasswordProvider = &EncryptedBundleResource::DefaultPassword;

std::string EncryptedBundleResource::DefaultPassword() {
  std::optional<std::string> password = engine::ApplicationSettings::GetString(PasswordSetting);
  if (!password || password->empty()) {
    throw engine::InvalidOperationException(
        fmt::format("The bundle password is not set: the application setting '{}' is missing or empty", PasswordSetting));
  }
  return *password;
}

EncryptedBundleResource::EncryptedBundleResource() { (void)PasswordResetRegistered; }

EncryptedBundleResource::~EncryptedBundleResource() = default;

void EncryptedBundleResource::Start(engine::ProvideHandle handle) {
  m_assetBundle = nullptr;
  m_webRequest.reset();
  m_requestOperation = {};
  m_provideHandle = handle;
  // Asked only while the provide is under way, when the load holds this resource.
  m_provideHandle.SetProgressCallback([this] { return PercentComplete(); });
}

void EncryptedBundleResource::BeginOperation() {
  const engine::ResourceLocation& location = m_provideHandle.Location();
  const std::string path = m_provideHandle.GetResourceManager().TransformInternalId(location);
  const std::vector<uint8_t> salt = DecryptingBundleStream::SaltOf(path);
  const std::string fileName(salt.begin(), salt.end());
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    LoadFromFile(path, fileName);
    return;
  }
  if (location.Url.empty()) {
    Fail(std::make_exception_ptr(engine::InvalidOperationException(
        fmt::format("The bundle '{}' is missing: there is no file at '{}' and no address to download it from", location.PrimaryKey, path))));
    return;
  }
  if (location.Hash.empty()) {
    Fail(std::make_exception_ptr(engine::InvalidOperationException(
        fmt::format("The bundle '{}' cannot be downloaded: the catalogue gives no SHA-256 to check it against", location.PrimaryKey))));
    return;
  }
  std::error_code dirError;
  fs::create_directories(fs::path(path).parent_path(), dirError);
  m_webRequest = std::make_unique<engine::CancellationTokenSource>();
  engine::Ref<EncryptedBundleResource> self(this);
  DownloadThenLoad(
      self, location.Url, path, location.Hash, location.PrimaryKey, m_webRequest->Token(),
      [self, path, fileName] {
        self->m_webRequest.reset();
        std::error_code e;
        if (!fs::is_regular_file(path, e)) {
          self->Fail(std::make_exception_ptr(engine::InvalidOperationException(
              fmt::format("The bundle '{}' is missing after its download", self->m_provideHandle.Location().PrimaryKey))));
          return;
        }
        self->LoadFromFile(path, fileName);
      },
      [self](std::exception_ptr error) {
        self->m_webRequest.reset();
        self->Fail(error);
      })
      .Forget();
}

void EncryptedBundleResource::LoadFromFile(const std::string& path, const std::string& fileName) {
  try {
    auto stream = std::make_shared<engine::FileStream>(path, engine::FileMode::Open, engine::FileAccess::Read);
    CreateRequest(std::move(stream), path, fileName);
  } catch (const std::exception& e) {
    Fail(std::make_exception_ptr(engine::InvalidOperationException(
        fmt::format("The bundle '{}' cannot be opened: {}", m_provideHandle.Location().PrimaryKey, e.what()))));
    return;
  }
  engine::Ref<EncryptedBundleResource> self(this);
  m_requestOperation.Completed([self](const engine::AsyncOperationHandle<engine::AssetBundle>& op) { self->OnBundleLoaded(op); });
}

void EncryptedBundleResource::CreateRequest(std::shared_ptr<engine::Stream> stream, const std::string& path,
                                            const std::string& fileName) {
  const std::vector<uint8_t> salt(fileName.begin(), fileName.end());
  const std::string password = PasswordProvider ? PasswordProvider() : std::string();
  if (password.empty()) throw engine::InvalidOperationException("The bundle password is empty");
  auto decrypting = std::make_shared<DecryptingBundleStream>(std::move(stream), password, salt);
  m_requestOperation = engine::AssetBundle::LoadFromStreamAsync(std::move(decrypting), path);
}

void EncryptedBundleResource::OnBundleLoaded(const engine::AsyncOperationHandle<engine::AssetBundle>& operation) {
  if (operation.Status() == engine::AsyncOperationStatus::Succeeded && operation.Result()) {
    m_assetBundle = engine::Ref<engine::AssetBundle>(operation.Result());
    m_provideHandle.Complete(engine::Ref<engine::Object>(this), true, nullptr);
    return;
  }
  Fail(std::make_exception_ptr(engine::InvalidOperationException(
      fmt::format("The bundle '{}' cannot be opened (a wrong password or a damaged file): {}",
                  m_provideHandle.Location().PrimaryKey, operation.OperationExceptionText()))));
}

void EncryptedBundleResource::Fail(std::exception_ptr error) { m_provideHandle.Complete(nullptr, false, std::move(error)); }

float EncryptedBundleResource::PercentComplete() const {
  return m_requestOperation.IsValid() || m_requestOperation.IsDone() ? m_requestOperation.PercentComplete() : 0.0f;
}

void EncryptedBundleResource::Unload() {
  if (m_assetBundle) {
    m_assetBundle->Unload(true);
    m_assetBundle = nullptr;
  }
  if (m_webRequest) {
    m_webRequest->Cancel();
    m_webRequest.reset();
  }
  if (m_requestOperation.IsValid()) m_requestOperation.Release();
  m_requestOperation = {};
}

}  // namespace game
