#pragma once
// The two session views of the in-play states that are not panels of the UI layer:
//   InPlayOverlayView  a view under the stage anchor; opening shows its root, closing hides it.
//   CaptionView        the caption line under the stage anchor: it shows one text at a time and keeps
//                      the Busy flag the in-play state reads and writes (Busy: a caption is shown
//                      that nothing may replace yet). Opening shows its root, closing hides it.
// A caption text of the form "table/entry" is read from that string table in the selected language
// (the entry itself when no table has it); any other text is shown as it stands.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ViewTextArg.h"
#include "game/ui/IAnimatedView.h"
#include "game/ui/ViewInterfaces.h"

namespace game {

class InPlayOverlayView final : public engine::MonoBehaviour, public IAnimatedView {
 public:
  ENGINE_TYPE_NAME(InPlayOverlayView)
  void Reflect(engine::Reflector& r) override;
  // Shows or hides the root (this object when none is set); completes at once.
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;

  engine::Ref<engine::GameObject> m_root;
};

class CaptionView final : public engine::MonoBehaviour, public IAnimatedView, public IValueView<ViewTextArg> {
 public:
  ENGINE_TYPE_NAME(CaptionView)
  void Reflect(engine::Reflector& r) override;
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  // Shows the text (see the header comment).
  void SetValue(const ViewTextArg& value) override;
  // The text shown last, as it was handed in.
  const std::string& ShownKey() const noexcept { return m_shownKey; }
  // The text the label shows now.
  std::string ShownText() const;

  // A caption is on the view that a voice line must not replace.
  bool Busy = false;

  engine::Ref<engine::GameObject> m_root;
  engine::Ref<engine::ui::Text> m_text;

 private:
  std::string m_shownKey;
};

}  // namespace game
