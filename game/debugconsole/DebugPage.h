#pragma once
// DebugPage: one console page: a label of its title and status (Title + " : " + Status) with a
// background and an accent, and a visibility toggle in the menu's "Pages" group. The label and
// colours follow the properties once a frame. Build adds the page's own rows in a group named after
// its key.

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/debugconsole/DebugMenuBuilder.h"

namespace game::debugconsole {

class DebugConsoleBootstrap;

class DebugPage final : public engine::MonoBehaviour {
 public:
  static constexpr const char* Separator = " : ";
  static constexpr const char* PagesGroupTitle = "Pages";

  std::string_view TypeName() const override { return "DebugPage"; }
  void Reflect(engine::Reflector& r) override;

  // Once per page.
  void Initialize(DebugConsoleBootstrap* console, const std::string& key, DebugMenuBuilder* builder);
  // The page's rows, in the group of its key (closed again also when content throws).
  void Build(const std::function<void(DebugMenuBuilder&)>& content);
  // Asks the owning console to close this page.
  void Close();
  void SetShown(bool shown);
  // Its object and the console's are active in the hierarchy.
  bool IsShown() const;

  const std::string& Key() const noexcept { return m_key; }
  const std::string& Title() const noexcept { return m_title; }
  void SetTitle(std::string title) { m_title = std::move(title); }
  const std::string& Status() const noexcept { return m_status; }
  void SetStatus(std::string status) { m_status = std::move(status); }
  const engine::Color& LabelColor() const noexcept { return m_labelColor; }
  void SetLabelColor(const engine::Color& c) { m_labelColor = c; }
  const engine::Color& BackgroundColor() const noexcept { return m_backgroundColor; }
  void SetBackgroundColor(const engine::Color& c) { m_backgroundColor = c; }
  const engine::Color& AccentColor() const noexcept { return m_accentColor; }
  void SetAccentColor(const engine::Color& c) { m_accentColor = c; }

  engine::Ref<engine::ui::Text> m_label;
  engine::Ref<engine::ui::Graphic> m_background;
  engine::Ref<engine::ui::Graphic> m_accent;

 private:
  void ComposeLabel();

  bool m_initialized = false;
  engine::Ref<DebugConsoleBootstrap> m_console;
  engine::Ref<DebugMenuBuilder> m_builder;
  std::string m_key;
  std::string m_title;
  std::string m_status;
  engine::Color m_labelColor{1, 1, 1, 1};
  engine::Color m_backgroundColor{0, 0, 0, 0};
  engine::Color m_accentColor{1, 1, 1, 1};
};

}  // namespace game::debugconsole
