#pragma once
// ResizablePanel: the console's slide-in notice panel. Set fills its title, body and icon and sizes
// it (the start-up size unless one is given); Reset hides it below the lower screen edge and makes it
// ready; ShowForAsync slides it up over 0.5 s, waits, slides it down and hides it (one show per Reset).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::debugconsole {

class ResizablePanel final : public engine::MonoBehaviour {
 public:
  static constexpr float SlideSeconds = 0.5f;

  std::string_view TypeName() const override { return "ResizablePanel"; }
  void Reflect(engine::Reflector& r) override;

  // Throws ArgumentOutOfRangeException for an icon index outside m_icons.
  void Set(const std::string& title, const std::string& body, int iconIndex,
           std::optional<engine::Vector2> size = std::nullopt);
  void Reset(engine::Vector2 screenSize);
  // Throws InvalidOperationException unless Reset made it ready.
  engine::Task<> ShowForAsync(int milliseconds, engine::CancellationToken token);
  bool IsReady() const noexcept { return m_ready; }

  engine::Ref<engine::ui::RectTransform> m_rect;
  engine::Ref<engine::ui::Text> m_title;
  engine::Ref<engine::ui::Text> m_body;
  engine::Ref<engine::ui::Image> m_icon;
  std::vector<engine::Ref<engine::Sprite>> m_icons;

 protected:
  void Start() override;

 private:
  engine::Task<> Slide(float direction, engine::CancellationToken token);

  engine::Vector2 m_defaultSize;
  bool m_ready = false;
};

}  // namespace game::debugconsole
