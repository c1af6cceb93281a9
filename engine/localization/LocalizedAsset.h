#pragma once
// LocalizedAsset<T>: a reference to one asset per locale, serialised as
//   "m_LocaleAssets": [ { "m_LocaleCode": "ja", "m_AssetKey": "fonts/noto-sans-cjk-jp" }, ... ],
//   "m_WaitForCompletion": false
// The asset of the selected locale is the entry of its code, else the entry of "en". A change
// handler added with AddAssetChanged receives the asset of the selected locale, and again after
// every change of the selected locale; a reference without entries hands nothing. With wait-for-completion on, the asset is loaded at once
// and the handler runs in the call; otherwise it is loaded through Addressables and the handler
// runs when the load completes (a later frame); a load overtaken by a newer one is dropped. A
// locale without an entry, or a failed load, hands null (the failure logged as an error).
// IsLoading() is true while an asynchronous load is under way.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/localization/LocalizationSettings.h"

namespace engine {

struct LocalizedAssetEntry {
  std::string m_LocaleCode;
  std::string m_AssetKey;
  void Reflect(Reflector& r) {
    r.Field("m_LocaleCode", m_LocaleCode);
    r.Field("m_AssetKey", m_AssetKey);
  }
};

template <class T>
class LocalizedAsset {
 public:
  using ChangeHandler = std::function<void(T*)>;

  LocalizedAsset() = default;
  LocalizedAsset(const LocalizedAsset& other) : m_LocaleAssets(other.m_LocaleAssets), m_WaitForCompletion(other.m_WaitForCompletion) {}
  LocalizedAsset& operator=(const LocalizedAsset& other) {
    m_LocaleAssets = other.m_LocaleAssets;
    m_WaitForCompletion = other.m_WaitForCompletion;
    return *this;
  }
  ~LocalizedAsset() { Follow(false); }

  std::vector<LocalizedAssetEntry>& LocaleAssets() noexcept { return m_LocaleAssets; }
  void SetAssetKey(std::string localeCode, std::string key) {
    for (auto& e : m_LocaleAssets) {
      if (e.m_LocaleCode == localeCode) {
        e.m_AssetKey = std::move(key);
        return;
      }
    }
    m_LocaleAssets.push_back({std::move(localeCode), std::move(key)});
  }
  // The key for a locale code (falling back to english), empty when neither has one.
  std::string KeyFor(const std::string& localeCode) const {
    for (const auto& e : m_LocaleAssets) {
      if (e.m_LocaleCode == localeCode) return e.m_AssetKey;
    }
    for (const auto& e : m_LocaleAssets) {
      if (e.m_LocaleCode == LocalizationSettings::FallbackLocaleCode) return e.m_AssetKey;
    }
    return {};
  }
  bool IsEmpty() const noexcept { return m_LocaleAssets.empty(); }

  bool WaitForCompletion() const noexcept { return m_WaitForCompletion; }
  void SetWaitForCompletion(bool value) noexcept { m_WaitForCompletion = value; }
  bool IsLoading() const noexcept { return m_state->loading; }
  // The asset last handed to the handlers (null before any).
  T* CurrentAsset() const noexcept { return m_state->current.Get(); }

  int AddAssetChanged(ChangeHandler handler) {
    const int id = m_state->nextHandler++;
    m_state->handlers.emplace_back(id, std::move(handler));
    Follow(true);
    Load();
    return id;
  }
  void RemoveAssetChanged(int id) {
    std::erase_if(m_state->handlers, [id](const auto& h) { return h.first == id; });
    if (m_state->handlers.empty()) Follow(false);
  }
  // Loads the selected locale's asset again and hands it to the handlers.
  void Refresh() { Load(); }

  void Reflect(Reflector& r) {
    r.Field("m_LocaleAssets", m_LocaleAssets);
    r.Field("m_WaitForCompletion", m_WaitForCompletion);
  }

 private:
  struct State {
    std::vector<std::pair<int, ChangeHandler>> handlers;
    int nextHandler = 1;
    int generation = 0;
    bool loading = false;
    Ref<T> current;
    AsyncOperationHandle<T> handle;
  };

  static void Deliver(const std::shared_ptr<State>& state, T* asset) {
    state->current = Ref<T>(asset);
    auto handlers = state->handlers;
    for (const auto& [id, handler] : handlers) handler(asset);
  }

  void Load() {
    if (m_state->handlers.empty() || m_LocaleAssets.empty()) return;
    const int generation = ++m_state->generation;
    const std::string key = KeyFor(LocalizationSettings::ActiveLocale().Code);
    if (key.empty()) {
      m_state->loading = false;
      Deliver(m_state, nullptr);
      return;
    }
    if (m_WaitForCompletion) {
      m_state->loading = false;
      T* asset = nullptr;
      try {
        asset = AssetDatabase::Load<T>(key).Get();
      } catch (const std::exception& e) {
        Log::Error(std::string("Localized asset \"") + key + "\" cannot be loaded: " + e.what());
      }
      Deliver(m_state, asset);
      return;
    }
    m_state->loading = true;
    AsyncOperationHandle<T> handle = Addressables::LoadAssetAsync<T>(key);
    if (m_state->handle.IsValid()) m_state->handle.Release();
    m_state->handle = handle;
    std::weak_ptr<State> weak = m_state;
    handle.Completed([weak, generation, key](AsyncOperationHandle<T> done) {
      std::shared_ptr<State> state = weak.lock();
      if (!state || state->generation != generation) return;
      state->loading = false;
      if (done.Status() != AsyncOperationStatus::Succeeded) {
        Log::Error("Localized asset \"" + key + "\" cannot be loaded: " + done.OperationExceptionText());
        Deliver(state, nullptr);
        return;
      }
      Deliver(state, done.Result());
    });
  }

  void Follow(bool follow) {
    if (follow && m_localeListener == 0) {
      m_localeListener = LocalizationSettings::AddSelectedLocaleChanged([this](const Locale&) { Load(); });
    } else if (!follow && m_localeListener != 0) {
      LocalizationSettings::RemoveSelectedLocaleChanged(m_localeListener);
      m_localeListener = 0;
      // A load let go of here is no failure: its completion is ignored.
      ++m_state->generation;
      m_state->loading = false;
      if (m_state->handle.IsValid()) m_state->handle.Release();
      m_state->handle = {};
    }
  }

  std::vector<LocalizedAssetEntry> m_LocaleAssets;
  bool m_WaitForCompletion = false;
  std::shared_ptr<State> m_state = std::make_shared<State>();
  int m_localeListener = 0;
};

}  // namespace engine
