/*
 * Turns two input actions into open and close requests for the debug console. Setup hands the
 * manager to the base class and subscribes to both actions; OnEnable and OnDisable switch the
 * actions themselves, leaving the subscriptions in place. OnDestroy releases the action fields.
 */
#include "game/debugconsole/hotkeys/ConsoleHotkeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/rx/Disposable.h"
#include "game/debugconsole/DebugWindowManager.h"
#include "game/services/input/InputActionObservables.h"

namespace game::debugconsole {

void ConsoleHotkeys::Reflect(engine::Reflector& r) {
  ConsoleTrigger::Reflect(r);
  r.Field("m_openAction", m_openAction);
  r.Field("m_closeAction", m_closeAction);
}

void ConsoleHotkeys::OnEnable() {
  m_openAction.Action().Enable();
  m_closeAction.Action().Enable();
}

void ConsoleHotkeys::OnDisable() {
  m_openAction.Action().Disable();
  m_closeAction.Action().Disable();
}

void ConsoleHotkeys::OnDestroy() {
  m_openAction.Release();
  m_closeAction.Release();
}

// Each call adds another pair of subscriptions tied to the game object, so call it once per
// component.
void ConsoleHotkeys::Setup(DebugWindowManager* manager) {
  ConsoleTrigger::Setup(manager);
  ConsoleHotkeys* self = this;  // both subscriptions end with this component's object
  engine::rx::AddTo(InputActionObservables::ObservePerformed(m_openAction.Action())
                        .Where([self](const engine::InputActionCallbackContext&) {
                          // The manager is read when the input arrives, not captured at setup;
                          // with none set, the press is dropped.
                          DebugWindowManager* m = self->Manager();
                          return m && !m->IsOpen();
                        })
                        .Subscribe([self](const engine::InputActionCallbackContext&) { self->RequestOpen(); }),
                    GetGameObject());
  engine::rx::AddTo(InputActionObservables::ObserveStarted(m_closeAction.Action())
                        .Where([self](const engine::InputActionCallbackContext&) {
                          DebugWindowManager* m = self->Manager();
                          return m && m->IsOpen();
                        })
                        .Subscribe([self](const engine::InputActionCallbackContext&) { self->RequestClose(); }),
                    GetGameObject());
}

// Destroys the whole game object, not just this component, which also ends the subscriptions made
// in Setup.
void ConsoleHotkeys::DestroySelf() { engine::Object::Destroy(GetGameObject()); }

}  // namespace game::debugconsole
