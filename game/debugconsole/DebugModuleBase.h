#pragma once
// DebugModuleBase: a built-in console module, set up once per console start-up.

namespace game::debugconsole {

class DebugConsoleBootstrap;

class DebugModuleBase {
 public:
  virtual ~DebugModuleBase() = default;
  bool IsSetUp() const noexcept { return m_isSetUp; }
  // Sets the flag, then runs Setup; does nothing once set up (also when that setup failed).
  void SetupOnce(DebugConsoleBootstrap& console) {
    if (m_isSetUp) return;
    m_isSetUp = true;
    Setup(console);
  }

 protected:
  virtual void Setup(DebugConsoleBootstrap& console) = 0;

 private:
  bool m_isSetUp = false;
};

}  // namespace game::debugconsole
