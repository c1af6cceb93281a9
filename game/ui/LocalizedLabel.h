#pragma once
// LocalizedLabel: a text that shows one entry of a string table in the selected language, and
// shows it again when the selected language changes. The entry comes from the game's string tables
// (the active locale, then English); a test may install a lookup of its own instead. When nothing
// answers, the label shows the reference's fallback text, else its entry key.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

// One entry of one string table.
struct LocalizedStringRef {
  std::string m_table;
  std::string m_entry;
  std::string m_fallback;  // shown when no lookup answers
  void Reflect(engine::Reflector& r);
};

class LocalizedLabel final : public engine::MonoBehaviour {
 public:
  using Lookup = std::function<std::optional<std::string>(const std::string& table, const std::string& entry)>;

  ENGINE_TYPE_NAME(LocalizedLabel)
  void Reflect(engine::Reflector& r) override;

  // Replaces the string tables by a lookup (empty: the string tables again); labels refresh on their
  // next SetReference or Refresh.
  static void SetLookup(Lookup lookup);
  // The text of a reference now.
  static std::string Resolve(const LocalizedStringRef& reference);

  const LocalizedStringRef& Reference() const noexcept { return m_reference; }
  // Stores the reference and shows its text.
  void SetReference(const LocalizedStringRef& reference);
  // Shows the reference's text again (after a language change).
  void Refresh();
  engine::ui::Text* Target() const { return m_text.Get(); }
  void SetTarget(engine::ui::Text* text) { m_text = text; }

 protected:
  void Start() override { Refresh(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_localeListener = -1;
  LocalizedStringRef m_reference;
  engine::Ref<engine::ui::Text> m_text;
};

}  // namespace game
