#pragma once
// EncryptedBundleResource: one encrypted asset bundle being provided, then loaded. Start(handle)
// takes the provide handle; BeginOperation opens the bundle file at the location's internal id,
// or, when no file is there, downloads it first from the location's address (the catalogue's URL):
// into a temporary file, checked against the catalogue's SHA-256, then put in place. The file is
// read through a DecryptingBundleStream keyed by PasswordProvider's password and the file name, and
// the bundle loads from that stream on a later frame; the handle then completes with this resource.
//
// Every failure completes the handle with failure and an error that names the bundle and never the
// password: no file and no address ("bundle missing"), a failed or aborted download (no file is
// left), a missing or empty password setting, and a stream that yields no bundle (a wrong password
// or a damaged file).
//
// PasswordProvider: the function the password comes from. The game installs its own at start-up;
// until then (and after play stops) it reads the application setting "bundlePassword" that the
// build writes. Main thread only.

#include <functional>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ResourceProvider.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Object.h"

namespace game {

class EncryptedBundleResource final : public engine::Object, public engine::IAssetBundleResource {
 public:
  // The application setting that holds the bundle password.
  static constexpr const char* PasswordSetting = "bundlePassword";
  static std::function<std::string()> PasswordProvider;
  // The build's password: the "bundlePassword" application setting; throws InvalidOperationException
  // when it is missing or empty.
  static std::string DefaultPassword();

  EncryptedBundleResource();
  ~EncryptedBundleResource() override;
  std::string_view TypeName() const override { return "EncryptedBundleResource"; }

  void Start(engine::ProvideHandle handle);
  void BeginOperation();
  engine::AssetBundle* GetAssetBundle() override { return m_assetBundle.Get(); }
  // The bundle load's progress, 0 before it started.
  float PercentComplete() const;
  // Unloads the bundle and every object loaded from it, and aborts a download under way.
  void Unload();

 private:
  void LoadFromFile(const std::string& path, const std::string& fileName);
  void CreateRequest(std::shared_ptr<engine::Stream> stream, const std::string& path, const std::string& fileName);
  void OnBundleLoaded(const engine::AsyncOperationHandle<engine::AssetBundle>& operation);
  void Fail(std::exception_ptr error);

  engine::Ref<engine::AssetBundle> m_assetBundle;
  std::unique_ptr<engine::CancellationTokenSource> m_webRequest;  // the download under way
  engine::AsyncOperationHandle<engine::AssetBundle> m_requestOperation;
  engine::ProvideHandle m_provideHandle;
};

}  // namespace game
