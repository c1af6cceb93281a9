#pragma once
// Text: the user interface's text component. It draws a UTF-8 text in its rectangle with a font asset
// (its fallbacks cover what the face lacks), a size in canvas units, the graphic's colour, an
// alignment, word wrapping, an overflow mode (overflow, ellipsis, truncate), extra line spacing and
// the rich-text colour tag (see TextLayout.h). Glyphs are rasterised at the canvas's pixel scale, so
// text stays sharp under a CanvasScaler. As a layout element it reports its preferred size: the widest
// line unwrapped, and the height wrapped at the width it was given.
//
// SetText(format, value) formats a number into the text without allocating once the text's buffer is
// large enough: "{0}" for the value as it is, "{0:N}" for N decimals; any other text is kept as is.
// TextInfo() gives each character's quad, line and visibility as last drawn.

#include <string>
#include <string_view>

#include "engine/ui/FontAsset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Text final : public Graphic, public ILayoutElement {
 public:
  std::string_view TypeName() const override { return "Text"; }
  void Reflect(Reflector& r) override;

  const std::string& GetText() const noexcept { return m_text; }
  void SetText(std::string_view text);
  void SetText(std::string_view format, float value);
  void SetText(std::string_view format, float value0, float value1);

  // The font asset it draws with (the default font asset when it names none).
  FontAsset* Font() const;
  void SetFont(FontAsset* font);
  float FontSize() const noexcept { return m_fontSize; }
  void SetFontSize(float size);
  TextAnchor Alignment() const noexcept { return m_alignment; }
  void SetAlignment(TextAnchor alignment);
  bool EnableWordWrapping() const noexcept { return m_enableWordWrapping; }
  void SetEnableWordWrapping(bool value);
  TextOverflowModes OverflowMode() const noexcept { return m_overflowMode; }
  void SetOverflowMode(TextOverflowModes mode);
  float LineSpacing() const noexcept { return m_lineSpacing; }
  void SetLineSpacing(float spacing);
  bool RichText() const noexcept { return m_isRichText; }
  void SetRichText(bool value);

  // The layout of the last rebuild (ForceMeshUpdate first to read it right after a change).
  const TextLayoutResult& TextInfo() const noexcept { return m_info; }
  // The same, for editing the characters' corner vertices before UpdateVertexData.
  TextLayoutResult& MutableTextInfo() noexcept { return m_info; }
  void ForceMeshUpdate();
  // True when the text or a setting changed, or a build made a fresh layout, since the last
  // ForceMeshUpdate.
  bool HavePropertiesChanged() const noexcept { return m_propertiesChanged; }
  // The box of the visible characters' quads of the last build (empty when none is visible).
  engine::Rect TextBounds() const;
  // Rebuilds the mesh now from the characters' corner vertices as edited, without a new layout.
  void UpdateVertexData();
  // Preferred size computed now: unwrapped width; height wrapped at the current width.
  Vector2 GetPreferredValues();

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  float PreferredWidth() const override { return m_preferredWidth; }
  float PreferredHeight() const override { return m_preferredHeight; }

 protected:
  void OnPopulateMesh(VertexHelper& vh, const engine::Rect& rect) override;

 private:
  TextSettings Settings() const;
  void Changed();
  void TextChanged();
  void AssignFormatted();

  std::string m_text;
  Ref<FontAsset> m_fontAsset;
  float m_fontSize = 36;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  bool m_enableWordWrapping = true;
  TextOverflowModes m_overflowMode = TextOverflowModes::Overflow;
  float m_lineSpacing = 0;
  bool m_isRichText = true;

  TextLayoutResult m_info;
  std::string m_formatBuffer;
  float m_preferredWidth = 0, m_preferredHeight = 0;
  // The preferred sizes stay valid until the text or its settings change (the height also keeps the
  // width and scale it was computed for), so a layout pass reshapes only the texts that changed.
  bool m_widthValid = false, m_heightValid = false;
  float m_heightForWidth = 0, m_sizesScale = 0;
  uint64_t m_atlasGeneration = 0;
  bool m_propertiesChanged = true;
  bool m_keepVertices = false;  // the next build draws the edited vertices
};

}  // namespace engine::ui
