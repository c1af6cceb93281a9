#pragma once
// CanvasGroup: alpha, interactability and raycast blocking for its object and everything below it.
// Groups multiply down the hierarchy (alpha) and combine (interactable and blocks raycasts are true
// only when every group above says so), unless a group ignores the groups above it.

#include "engine/core/Behaviour.h"

namespace engine::ui {

class CanvasGroup final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "CanvasGroup"; }
  void Reflect(Reflector& r) override;

  float Alpha() const noexcept { return m_alpha; }
  void SetAlpha(float alpha);
  bool Interactable() const noexcept { return m_interactable; }
  void SetInteractable(bool value);
  bool BlocksRaycasts() const noexcept { return m_blocksRaycasts; }
  void SetBlocksRaycasts(bool value);
  bool IgnoreParentGroups() const noexcept { return m_ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value);

  // What the groups on and above an object make of it.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject* go);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_alpha = 1;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
  bool m_ignoreParentGroups = false;
};

}  // namespace engine::ui
