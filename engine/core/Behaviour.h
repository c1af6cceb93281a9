#pragma once
// Behaviour: a component that can be enabled and disabled.

#include "engine/core/Component.h"

namespace engine {

class Behaviour : public Component {
 public:
  bool IsEnabled() const noexcept override { return m_enabled; }
  // Enabled(): the same as IsEnabled, under the property's name.
  bool Enabled() const noexcept { return m_enabled; }
  // Enabling runs OnEnable (and Awake first if needed) when the object is active; disabling runs OnDisable.
  void SetEnabled(bool enabled);

  void Reflect(Reflector& r) override;

 protected:
  Behaviour() = default;

 private:
  bool m_enabled = true;
};

}  // namespace engine
