#pragma once
// LanguageSwitchKey: switches the game to the next of the eleven languages (in value order, after
// italian back to japanese) when its key ("m_Key", L by default) is pressed on the keyboard; used
// by the localization test scene until the options screen offers the language. On start, when no
// language was applied yet (the scene runs without the start-up sequence), it applies the default
// language (the store's or the system's).

#include "engine/core/MonoBehaviour.h"
#include "engine/input/Key.h"

namespace game {

class LanguageSwitchKey final : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "LanguageSwitchKey"; }
  void Reflect(engine::Reflector& r) override;
  // Switches to the language after the current one.
  static void SwitchToNextLanguage();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Key m_Key = engine::Key::L;
};

}  // namespace game
