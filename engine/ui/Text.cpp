/*
 * Turns a string and its settings into textured quads, and measures the string for layout.
 * Changing the text or a setting marks cached sizes and vertices as stale; most work waits until
 * the sizes are asked for or a rebuild reaches OnPopulateMesh. That method lays the text out into
 * m_info, which TextBounds and vertex editing also use, then emits the quads page by page. The
 * horizontal size calculation has to run before the vertical one, since it alone notices a changed
 * canvas scale.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include <fmt/format.h>

#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Text::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("m_text", m_text);
  r.Field("m_fontAsset", m_fontAsset);
  r.Field("m_fontSize", m_fontSize);
  r.Field("m_Alignment", m_alignment);
  r.Field("m_enableWordWrapping", m_enableWordWrapping);
  r.Field("m_overflowMode", m_overflowMode);
  r.Field("m_lineSpacing", m_lineSpacing);
  r.Field("m_isRichText", m_isRichText);
}

void Text::Changed() {
  m_propertiesChanged = true;
  m_widthValid = m_heightValid = false;
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(std::string_view text) {
  if (text == m_text) return;
  m_text.assign(text);
  TextChanged();
}

void Text::TextChanged() {
  m_propertiesChanged = true;
  // Layout reads only the preferred size: when the new text keeps it, the layout stands.
  const bool wasValid = m_widthValid && m_heightValid;
  // The old sizes are saved for the comparison at the end: going from "12" to "13" with digits of
  // equal advance keeps both sizes, so only the vertices are marked dirty.
  const float oldWidth = m_preferredWidth, oldHeight = m_preferredHeight;
  m_widthValid = m_heightValid = false;
  SetVerticesDirty();
  // Without valid old sizes there is nothing to compare with, and an inactive text is not measured
  // here, so both cases mark the layout dirty outright.
  if (!wasValid || !IsActiveAndEnabled()) {
    SetLayoutDirty();
    return;
  }
  CalculateLayoutInputHorizontal();
  CalculateLayoutInputVertical();
  if (m_preferredWidth != oldWidth || m_preferredHeight != oldHeight) SetLayoutDirty();
}

namespace {

// Appends format with {0} / {0:N} and {1} / {1:N} replaced by the values.
void Format(std::string& out, std::string_view format, const float* values, int count) {
  out.clear();
  for (size_t i = 0; i < format.size(); ++i) {
    // The digit must be below count, which keeps the index inside values: with one value, {1}
    // stays as written.
    if (format[i] == '{' && i + 2 < format.size() && format[i + 1] >= '0' && format[i + 1] < '0' + count) {
      const size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        const float v = values[format[i + 1] - '0'];
        // For {0:2} at i = 0, close is 4 and the specifier is ":2"; 3.14159 then prints as 3.14.
        const std::string_view specifier = format.substr(i + 2, close - i - 2);
        if (specifier.empty()) {
          fmt::format_to(std::back_inserter(out), "{}", v);
          i = close;
          continue;
        }
        if (specifier.size() == 2 && specifier[0] == ':' && specifier[1] >= '0' && specifier[1] <= '9') {
          fmt::format_to(std::back_inserter(out), "{:.{}f}", v, specifier[1] - '0');
          i = close;
          continue;
        }
      }
    }
    out.push_back(format[i]);
  }
}

}  // namespace

void Text::AssignFormatted() {
  if (m_formatBuffer == m_text) return;
  m_text.assign(m_formatBuffer);
  TextChanged();
}

void Text::SetText(std::string_view format, float value) {
  Format(m_formatBuffer, format, &value, 1);
  AssignFormatted();
}

void Text::SetText(std::string_view format, float value0, float value1) {
  const float values[2] = {value0, value1};
  Format(m_formatBuffer, format, values, 2);
  AssignFormatted();
}

FontAsset* Text::Font() const { return m_fontAsset ? m_fontAsset.Get() : FontAsset::Default(); }

void Text::SetFont(FontAsset* font) {
  m_fontAsset = Ref<FontAsset>(font);
  Changed();
}

// decltype takes the parameter type from the field, and an equal value returns before anything is
// marked dirty.
#define TM_TEXT_SET(name, field)                      \
  void Text::name(decltype(field) v) {                \
    if (field == v) return;                           \
    field = v;                                        \
    Changed();                                        \
  }
TM_TEXT_SET(SetFontSize, m_fontSize)
TM_TEXT_SET(SetAlignment, m_alignment)
TM_TEXT_SET(SetEnableWordWrapping, m_enableWordWrapping)
TM_TEXT_SET(SetOverflowMode, m_overflowMode)
TM_TEXT_SET(SetLineSpacing, m_lineSpacing)
TM_TEXT_SET(SetRichText, m_isRichText)
#undef TM_TEXT_SET

TextSettings Text::Settings() const {
  TextSettings s;
  s.font = Font();
  s.fontSize = m_fontSize;
  s.color = VertexColor();
  s.alignment = m_alignment;
  s.wordWrapping = m_enableWordWrapping;
  s.overflow = m_overflowMode;
  s.lineSpacing = m_lineSpacing;
  s.richText = m_isRichText;
  s.scale = CanvasScale();
  return s;
}

void Text::ForceMeshUpdate() {
  // Rebuild comes first because OnPopulateMesh sets the flag again after a fresh layout.
  Rebuild();
  m_propertiesChanged = false;
}

void Text::UpdateVertexData() {
  // OnPopulateMesh consumes the flag; clearing it below as well covers a Rebuild that does not get
  // there, so a later build cannot skip its layout by mistake.
  m_keepVertices = true;
  Rebuild();
  m_keepVertices = false;
}

engine::Rect Text::TextBounds() const {
  bool any = false;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const TextCharacterInfo& c : m_info.characters) {
    if (!c.isVisible) continue;
    // The first visible character seeds the box; starting from the zeros would stretch it to the
    // local origin.
    if (!any) {
      minX = c.bottomLeft.x; minY = c.bottomLeft.y; maxX = c.topRight.x; maxY = c.topRight.y;
      any = true;
      continue;
    }
    minX = std::min(minX, c.bottomLeft.x); minY = std::min(minY, c.bottomLeft.y);
    maxX = std::max(maxX, c.topRight.x); maxY = std::max(maxY, c.topRight.y);
  }
  return any ? engine::Rect::MinMaxRect(minX, minY, maxX, maxY) : engine::Rect();
}

Vector2 Text::GetPreferredValues() {
  const TextSettings s = Settings();
  auto* rt = GetRectTransform();
  const float width = rt ? rt->GetRect().width : -1;
  return {TextLayout::PreferredWidth(m_text, s), TextLayout::PreferredHeight(m_text, s, width)};
}

void Text::CalculateLayoutInputHorizontal() {
  const TextSettings s = Settings();
  // Glyphs are measured at a rounded pixel size, so the sizes shift with the scale: size 36 at
  // scale 1.1 is measured at 40 pixels, not 39.6. The height flag drops here too, because the
  // vertical pass compares only the width.
  if (s.scale != m_sizesScale) {
    m_sizesScale = s.scale;
    m_widthValid = m_heightValid = false;
  }
  if (m_widthValid) return;
  m_preferredWidth = TextLayout::PreferredWidth(m_text, s);
  m_widthValid = true;
}

void Text::CalculateLayoutInputVertical() {
  auto* rt = GetRectTransform();
  const float width = rt ? rt->GetRect().width : -1;
  if (m_heightValid && width == m_heightForWidth) return;
  m_preferredHeight = TextLayout::PreferredHeight(m_text, Settings(), width);
  m_heightForWidth = width;
  m_heightValid = true;
}

void Text::OnPopulateMesh(VertexHelper& vh, const engine::Rect& rect) {
  if (m_keepVertices) {
    // m_info still holds the last layout with its edited corners; it is drawn as it is and rect is
    // ignored.
    m_keepVertices = false;
  } else {
    const TextSettings s = Settings();
    TextLayout::Generate(m_text, s, rect, m_info);
    for (TextCharacterInfo& c : m_info.characters) {
      c.vertices[0] = {c.bottomLeft.x, c.bottomLeft.y};
      c.vertices[1] = {c.bottomLeft.x, c.topRight.y};
      c.vertices[2] = {c.topRight.x, c.topRight.y};
      c.vertices[3] = {c.topRight.x, c.bottomLeft.y};
    }
    // A fresh layout replaced any edited vertices; ForceMeshUpdate clears the flag.
    m_propertiesChanged = true;
  }
  // One run per atlas page, in order of first use.
  const Texture2D* done[8] = {};
  int doneCount = 0;
  for (;;) {
    const Texture2D* texture = nullptr;
    for (const TextCharacterInfo& c : m_info.characters) {
      if (!c.isVisible) continue;
      const Texture2D* t = c.font->AtlasTextures()[static_cast<size_t>(c.glyph->page)].Get();
      // The first visible character on a page not yet drawn picks the next page; when none is
      // left, texture stays null and the loop ends.
      if (std::find(done, done + doneCount, t) == done + doneCount) {
        texture = t;
        break;
      }
    }
    if (!texture) break;
    vh.SetTexture(texture);
    // Glyph rectangles are in atlas pixels: x = 64 on a page 512 pixels wide gives u = 0.125.
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    for (const TextCharacterInfo& c : m_info.characters) {
      if (!c.isVisible || c.font->AtlasTextures()[static_cast<size_t>(c.glyph->page)].Get() != texture) continue;
      const Glyph& g = *c.glyph;
      const engine::Rect uv(static_cast<float>(g.x) / tw, static_cast<float>(g.y) / th, static_cast<float>(g.width) / tw,
                            static_cast<float>(g.height) / th);
      const int start = vh.CurrentVertCount();
      vh.AddVert(c.vertices[0], c.color, {uv.XMin(), uv.YMin()});
      vh.AddVert(c.vertices[1], c.color, {uv.XMin(), uv.YMax()});
      vh.AddVert(c.vertices[2], c.color, {uv.XMax(), uv.YMax()});
      vh.AddVert(c.vertices[3], c.color, {uv.XMax(), uv.YMin()});
      // The two triangles share the diagonal from bottom left to top right: with start = 4 they
      // are 4, 5, 6 and 6, 7, 4.
      vh.AddTriangle(start, start + 1, start + 2);
      vh.AddTriangle(start + 2, start + 3, start);
    }
    // done is full: a ninth page has just been drawn but cannot be recorded, so leaving here keeps
    // the write in bounds and the loop finite.
    if (doneCount == 8) break;
    done[doneCount++] = texture;
  }
}

}  // namespace engine::ui
