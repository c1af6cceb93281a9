/*
 * Polls one keyboard key each frame and starts an asynchronous language change on the frame it
 * goes down, without waiting for it to finish.
 */
#include "game/ui/LanguageSwitchKey.h"

#include "engine/core/Reflector.h"
#include "engine/input/InputControl.h"
#include "engine/input/Keyboard.h"
#include "game/services/language/LanguageManager.h"

namespace game {

void LanguageSwitchKey::Reflect(engine::Reflector& r) {
  engine::MonoBehaviour::Reflect(r);
  r.Field("m_Key", m_Key);
}

void LanguageSwitchKey::SwitchToNextLanguage() {
  LanguageManager& manager = LanguageManager::Instance();
  // The remainder keeps the value between 0 and 10: language 3 gives 4, and language 10 gives 11 %
  // 11 = 0.
  const auto next = (static_cast<int32_t>(manager.CurrentLanguage()) + 1) % 11;
  manager.ChangeLanguageAsync(GameLanguageName(next)).Forget();
}

void LanguageSwitchKey::Start() {
  if (!LanguageManager::Instance().IsLanguageSet()) LanguageManager::Instance().ApplyDefaultLanguageAsync().Forget();
}

void LanguageSwitchKey::Update() {
  engine::Keyboard* keyboard = engine::Keyboard::Current();
  if (keyboard && keyboard->KeyControl(m_Key).WasPressedThisFrame()) SwitchToNextLanguage();
}

}  // namespace game
