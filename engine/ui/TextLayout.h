#pragma once
// TextLayout: lays a text out in a rectangle: rich-text colour tags, line breaks, word wrapping (at
// spaces, and between characters of Chinese, Japanese and Korean ideographs and kana, never before
// closing punctuation), alignment, line spacing and the overflow modes; each character's glyph quad
// in the rectangle's local space. The text component draws it; layout asks it for preferred sizes.
//
// Rich text: <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> (red, green, blue, white, black,
// yellow, orange, purple) ... </color>, nestable; <noparse> ... </noparse> shows everything up to
// its closing tag as written; any other tag is shown as written. AppendLiteral wraps outside text
// (a player's name) so that it shows as written wherever it is put into rich text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

enum class TextOverflowModes { Overflow = 0, Ellipsis = 1, Truncate = 3 };

struct TextSettings {
  FontAsset* font = nullptr;
  float fontSize = 36;
  Color32 color{255, 255, 255, 255};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrapping = true;
  TextOverflowModes overflow = TextOverflowModes::Overflow;
  float lineSpacing = 0;  // extra space between lines, in hundredths of the font size
  bool richText = true;
  float scale = 1;        // pixels per local unit: glyphs are rasterised at fontSize * scale pixels
};

// One character as laid out (local units).
struct TextCharacterInfo {
  uint32_t codePoint = 0;
  Color32 color;
  FontAsset* font = nullptr;     // the face that drew it (a fallback's for a fallback glyph)
  const Glyph* glyph = nullptr;
  Vector2 bottomLeft, topRight;  // the glyph quad
  Vector2 origin;                // the pen position on the baseline
  float advance = 0;
  int lineNumber = 0;
  bool isVisible = false;        // drawn (has pixels and was not cut by the overflow mode)
  // The quad's corners as drawn: bottom left, top left, top right, bottom right (Text fills them
  // from the quad at each mesh build; UpdateVertexData draws them as they were edited).
  Vector2 vertices[4];
};

struct TextLayoutResult {
  std::vector<TextCharacterInfo> characters;  // the visible text's characters, tags removed
  int lineCount = 0;
  bool truncated = false;   // lines or characters were cut by the overflow mode
  void Clear() {
    characters.clear();
    lineCount = 0;
    truncated = false;
  }
};

class TextLayout {
 public:
  // Lays text out in rect. The result's vectors are reused.
  static void Generate(std::string_view text, const TextSettings& settings, const engine::Rect& rect, TextLayoutResult& out);
  // The width of the widest line without wrapping, and the height of the text wrapped at width
  // (no wrapping when width is negative), in local units.
  static float PreferredWidth(std::string_view text, const TextSettings& settings);
  static float PreferredHeight(std::string_view text, const TextSettings& settings, float width);
  // Decodes UTF-8 (invalid bytes as U+FFFD).
  static void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);
  // Appends text to out inside <noparse> so that no tag in it takes effect (a "</noparse>" in it is
  // split so that it shows too). Allocates only when out has to grow.
  static void AppendLiteral(std::string& out, std::string_view text);
};

}  // namespace engine::ui
