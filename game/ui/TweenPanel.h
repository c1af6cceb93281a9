#pragma once
// TweenPanel: the full-screen fade. It offers itself to requests for its type for the lifetime of its
// game object; the start-up sequence acquires it and hands it to every flow state as ITweenPanel.
// States: 0 new, 1 shown (or fading in), 2 hidden (or fading out). A fade lasts m_duration seconds
// (1 by default) and writes m_color's red, green and blue with the fade's alpha into m_graphic; the
// panel's destruction ends a fade quietly (a hide still deactivates m_root).

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/framework/SceneComponentProvider.h"
#include "game/ui/ITweenPanel.h"

namespace game {

class TweenPanel final : public SceneComponentProvider<TweenPanel>, public ITweenPanel {
 public:
  ENGINE_TYPE_NAME(TweenPanel)
  void Reflect(engine::Reflector& r) override;

  void ShowImmediate() override;
  void HideImmediate() override;
  void SetColor(const engine::Color& color) override;
  engine::Task<> ShowAsync(int mode) override;
  engine::Task<> HideAsync(int mode) override;

  int State() const noexcept { return m_state; }
  float Duration() const noexcept { return m_duration; }
  void Set(engine::Component* root, engine::ui::Graphic* graphic, float duration) {
    m_root = root;
    m_graphic = graphic;
    m_duration = duration;
  }

 protected:
  void Awake() override;

 private:
  void ApplyAlpha(float alpha);
  engine::Task<> FadeAsync(float from, float to);

  engine::Ref<engine::Component> m_root;
  engine::Ref<engine::ui::Graphic> m_graphic;
  float m_duration = 1.0f;
  int m_state = 0;
  engine::Color m_color{0, 0, 0, 1};
};

}  // namespace game
