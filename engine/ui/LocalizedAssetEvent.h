#pragma once
// LocalizedAssetEvent<TAsset, TEvent>: the base of scene components that follow one localized asset
// ("m_AssetReference", see LocalizedAsset.h) and raise an event with each new asset
// ("m_UpdateAsset"): on enable, and after every change of the selected locale. A subclass may
// take over UpdateAsset; the base's raises the event.

#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/localization/LocalizedAsset.h"
#include "engine/ui/Event.h"

namespace engine::ui {

template <class TAsset, class TEvent>
class LocalizedAssetEvent : public MonoBehaviour {
 public:
  void Reflect(Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("m_AssetReference", m_AssetReference);
    r.Field("m_UpdateAsset", m_UpdateAsset);
  }

  LocalizedAsset<TAsset>& AssetReference() noexcept { return m_AssetReference; }
  TEvent& OnUpdateAsset() noexcept { return m_UpdateAsset; }

 protected:
  void OnEnable() override {
    if (m_handler == 0) m_handler = m_AssetReference.AddAssetChanged([this](TAsset* asset) { UpdateAsset(asset); });
  }
  void OnDisable() override {
    if (m_handler != 0) m_AssetReference.RemoveAssetChanged(m_handler);
    m_handler = 0;
  }
  // Raises the update event with the new asset.
  virtual void UpdateAsset(TAsset* asset) { m_UpdateAsset.Invoke(asset); }

 private:
  LocalizedAsset<TAsset> m_AssetReference;
  TEvent m_UpdateAsset;
  int m_handler = 0;
};

}  // namespace engine::ui
