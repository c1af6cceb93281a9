#pragma once
// SceneBgmPlayer: starts a BGM when its scene starts (not again when it is already current) and,
// when asked, stops the BGM when it is torn down.

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class SceneBgmPlayer final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(SceneBgmPlayer)
  SceneBgmPlayer();

  void SetBgmName(std::string name) { m_bgmName = std::move(name); }
  void SetStopBgmOnTeardown(bool stop) { m_stopBgmOnTeardown = stop; }

  void Start() override;
  void Reflect(engine::Reflector& r) override;

 protected:
  void OnDestroy() override;

 private:
  std::string m_bgmName;
  bool m_stopBgmOnTeardown = false;
};

}  // namespace game
