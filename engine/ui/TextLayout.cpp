/*
 * Turns UTF-8 text into positioned glyph quads in stages: Shape decodes it, applies the tags and
 * looks up glyphs, BreakLines cuts the result into lines, and Generate applies overflow and
 * alignment. The preferred sizes run the same first two stages, so measuring and drawing agree on
 * advances and breaks. Work is done in pixels and divided by the scale at the end. The scratch
 * vectors are per thread and keep their capacity between calls.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

constexpr uint32_t Ellipsis = 0x2026;

// For a newline or a character without a glyph, glyph stays null and advance 0, so it takes no
// room.
struct Char {
  uint32_t cp;
  Color32 color;
  FontAsset* font;
  const Glyph* glyph;
  float advance;  // pixels
};

// A newline lies in no line's range, so it never reaches the laid-out characters.
struct Line {
  size_t begin, end;  // chars [begin, end)
  float width;        // pixels, trailing spaces excluded
};

// Hangul syllables (0xAC00 to 0xD7A3) are in none of these ranges, so Korean words wrap at spaces.
bool IsCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation and small kana never start a line.
bool NoBreakBefore(uint32_t c) {
  static constexpr char32_t chars[] = U"、。，．・：；？！）」』】〉》〕ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ,.!?:;)]}";
  // The array's last element is the literal's terminating zero; searching it too would make code
  // point 0 match.
  return std::find(std::begin(chars), std::end(chars) - 1, static_cast<char32_t>(c)) != std::end(chars) - 1;
}

bool ParseHex(std::string_view s, uint8_t& out) {
  int v = 0;
  for (char c : s) {
    // Each digit adds four bits: "80" gives 8, then 128. Callers pass two digits, so v fits a
    // byte.
    v <<= 4;
    if (c >= '0' && c <= '9') v |= c - '0';
    else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
    else return false;
  }
  out = static_cast<uint8_t>(v);
  return true;
}

bool ParseColor(std::string_view value, Color32& out) {
  if (!value.empty() && (value.front() == '"' || value.front() == '\'') && value.size() >= 2) value = value.substr(1, value.size() - 2);
  if (!value.empty() && value[0] == '#') {
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return false;
    // Parsing into a local leaves out untouched when a later digit is bad. Six digits keep the
    // alpha of 255.
    Color32 c(0, 0, 0, 255);
    if (!ParseHex(value.substr(0, 2), c.r) || !ParseHex(value.substr(2, 2), c.g) || !ParseHex(value.substr(4, 2), c.b)) return false;
    if (value.size() == 8 && !ParseHex(value.substr(6, 2), c.a)) return false;
    out = c;
    return true;
  }
  struct Named {
    std::string_view name;
    Color32 color;
  };
  static constexpr Named names[] = {{"red", {255, 0, 0, 255}},      {"green", {0, 255, 0, 255}},
                                    {"blue", {0, 0, 255, 255}},     {"white", {255, 255, 255, 255}},
                                    {"black", {0, 0, 0, 255}},      {"yellow", {255, 255, 0, 255}},
                                    {"orange", {255, 128, 0, 255}}, {"purple", {160, 32, 240, 255}}};
  // The match is exact and case-sensitive; a name not found makes Shape show the tag as written.
  for (const Named& n : names) {
    if (n.name == value) {
      out = n.color;
      return true;
    }
  }
  return false;
}

// Rounds to whole pixels and never below 1: size 36 at scale 1.5 gives 54, size 0 gives 1.
int PixelSize(const TextSettings& s) { return std::max(1, static_cast<int>(std::lround(s.fontSize * s.scale))); }

// True when the code points from `at` spell `ascii`.
bool Matches(const std::vector<uint32_t>& cps, size_t at, std::string_view ascii) {
  if (at + ascii.size() > cps.size()) return false;
  for (size_t k = 0; k < ascii.size(); ++k) {
    if (cps[at + k] != static_cast<unsigned char>(ascii[k])) return false;
  }
  return true;
}

// The characters of text with tags applied, each with its glyph.
void Shape(std::string_view text, const TextSettings& s, std::vector<Char>& chars) {
  thread_local std::vector<uint32_t> cps;
  thread_local std::vector<Color32> colors;
  TextLayout::DecodeUtf8(text, cps);
  colors.clear();
  chars.clear();
  const int px = PixelSize(s);
  Color32 color = s.color;
  bool literal = false;  // inside <noparse>
  for (size_t i = 0; i < cps.size(); ++i) {
    const uint32_t cp = cps[i];
    if (literal) {
      if (cp == '<' && Matches(cps, i + 1, "/noparse>")) {
        literal = false;
        // The text after '<' is nine code points long; the loop's own increment then steps past
        // the '>'.
        i += 9;
        continue;
      }
    } else if (s.richText && cp == '<') {
      // A tag runs to the next '>' on the same line.
      size_t close = i + 1;
      while (close < cps.size() && cps[close] != '>' && cps[close] != '<' && cps[close] != '\n') ++close;
      // A scan stopped by another '<', a newline or the end found no tag, so this '<' is shown as
      // a character and a real tag after it is still read.
      if (close < cps.size() && cps[close] == '>') {
        std::string tag;
        // Tags are compared as ASCII; a code point outside it becomes '?', which matches no tag
        // name.
        for (size_t k = i + 1; k < close; ++k) tag.push_back(cps[k] < 128 ? static_cast<char>(cps[k]) : '?');
        Color32 parsed;
        if (tag.rfind("color=", 0) == 0 && ParseColor(std::string_view(tag).substr(6), parsed)) {
          colors.push_back(color);
          // The tag's alpha is scaled by the text's own, so faded text stays faded: 128 with 128
          // gives 128 * 128 / 255 = 64. Using s.color rather than the current colour keeps nested
          // tags from multiplying up.
          color = Color32(parsed.r, parsed.g, parsed.b, static_cast<uint8_t>(parsed.a * s.color.a / 255));
          i = close;
          continue;
        }
        if (tag == "noparse") {
          literal = true;
          i = close;
          continue;
        }
        if (tag == "/color") {
          // A closing tag with nothing open falls back to the text's colour and is still
          // swallowed.
          color = colors.empty() ? s.color : colors.back();
          if (!colors.empty()) colors.pop_back();
          i = close;
          continue;
        }
      }
    }
    // Dropping the carriage return makes CR LF count as one line break.
    if (cp == '\r') continue;
    Char c{cp, color, nullptr, nullptr, 0};
    if (cp != '\n' && s.font) {
      const uint32_t drawn = cp == '\t' ? ' ' : cp;
      c.glyph = s.font->GetGlyph(drawn, px, &c.font);
      // A tab uses the space's glyph at four times its advance: 10 pixels become 40.
      if (c.glyph) c.advance = c.glyph->advance * (cp == '\t' ? 4.0f : 1.0f);
    }
    chars.push_back(c);
  }
}

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

float Width(const std::vector<Char>& chars, size_t begin, size_t end) {
  while (end > begin && IsSpace(chars[end - 1].cp)) --end;
  float w = 0;
  for (size_t i = begin; i < end; ++i) w += chars[i].advance;
  return w;
}

// Breaks chars into lines no wider than maxWidth pixels (no limit when negative).
void BreakLines(const std::vector<Char>& chars, float maxWidth, std::vector<Line>& lines) {
  lines.clear();
  size_t lineStart = 0;
  size_t lastBreak = 0;  // a line may start here (0: none yet on this line)
  float x = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const uint32_t cp = chars[i].cp;
    if (cp == '\n') {
      // The newline always closes a line, even an empty one: "a\n" gives two lines, the second
      // empty.
      lines.push_back({lineStart, i, Width(chars, lineStart, i)});
      lineStart = i + 1;
      lastBreak = 0;
      x = 0;
      continue;
    }
    if (i > lineStart) {
      const uint32_t prev = chars[i - 1].cp;
      // A line may start after spaces, or on either side of a CJK character unless closing
      // punctuation or a space would come first.
      const bool breakable = (IsSpace(prev) && !IsSpace(cp)) || ((IsCjk(cp) || IsCjk(prev)) && !NoBreakBefore(cp) && !IsSpace(cp));
      if (breakable) lastBreak = i;
    }
    // i > lineStart leaves at least one character on each line, however narrow the width. Spaces
    // may hang over the edge, and 0.01 absorbs float rounding.
    if (maxWidth >= 0 && !IsSpace(cp) && i > lineStart && x + chars[i].advance > maxWidth + 0.01f) {
      // Without a break point the word is cut at i. With advances of 10 and a limit of 50, "abc
      // defg" overflows at 'e' (50 + 10), and the line ends before 'd' with width 30.
      const size_t at = lastBreak > lineStart ? lastBreak : i;
      lines.push_back({lineStart, at, Width(chars, lineStart, at)});
      lineStart = at;
      while (lineStart < chars.size() && IsSpace(chars[lineStart].cp)) ++lineStart;
      lastBreak = 0;
      x = 0;
      // Characters between the break and i move to the new line, so their advances are counted
      // again: just 'd', 10, in the example above.
      for (size_t k = lineStart; k < i; ++k) x += chars[k].advance;
    }
    x += chars[i].advance;
  }
  // The last line is added even for empty text, so lines is never empty; PreferredHeight subtracts
  // 1 from its size.
  lines.push_back({lineStart, chars.size(), Width(chars, lineStart, chars.size())});
}

FaceMetrics MetricsOf(const TextSettings& s) {
  if (s.font) return s.font->Metrics(PixelSize(s));
  // Without a font the metrics are fractions of the size, so an empty component still has a
  // height: 40 pixels give 32, -8 and 48.
  const float px = static_cast<float>(PixelSize(s));
  return {px * 0.8f, -px * 0.2f, px * 1.2f};
}

}  // namespace

void TextLayout::DecodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    // Bytes that fit no branch below keep these defaults: one replacement character, then decoding
    // resumes at the next byte.
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b >> 5) == 0x6 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      cp = ((b & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
      len = 2;
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((b >> 4) == 0xE && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
      // E2 82 AC, for example, gives 0x2000 | 0x80 | 0x2C = 0x20AC.
      cp = ((b & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
      len = 3;
      // Overlong forms and surrogate halves are not valid UTF-8; the whole sequence becomes one
      // replacement character.
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if ((b >> 3) == 0x1E && i + 3 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80 &&
               (p[i + 3] & 0xC0) == 0x80) {
      cp = ((b & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    out.push_back(cp);
    i += len;
  }
}

void TextLayout::Generate(std::string_view text, const TextSettings& s, const engine::Rect& rect, TextLayoutResult& out) {
  out.Clear();
  thread_local std::vector<Char> chars;
  thread_local std::vector<Line> lines;
  Shape(text, s, chars);
  const float scale = s.scale > 0 ? s.scale : 1;
  const float rectW = rect.width * scale, rectH = rect.height * scale;
  BreakLines(chars, s.wordWrapping ? rectW : -1, lines);
  const FaceMetrics m = MetricsOf(s);
  // Spacing is in hundredths of the size: 20 at 40 pixels adds 8.
  const float lineAdvance = m.lineHeight + s.lineSpacing * 0.01f * static_cast<float>(PixelSize(s));
  const float lineBox = m.ascender - m.descender;

  // Lines that fit the height (every line with Overflow).
  size_t shown = lines.size();
  if (s.overflow != TextOverflowModes::Overflow) {
    // The first line needs only lineBox and each further one lineAdvance: with 40, 48 and a height
    // of 100, lines end at 40, 88 and 136, so two fit.
    size_t fit = 0;
    while (fit < lines.size() && static_cast<float>(fit) * lineAdvance + lineBox <= rectH + 0.01f) ++fit;
    // Ellipsis keeps one line even in a rectangle too low for it, so the mark has somewhere to go;
    // Truncate may show none.
    if (s.overflow == TextOverflowModes::Ellipsis) fit = std::max<size_t>(fit, 1);
    if (fit < lines.size()) {
      shown = fit;
      out.truncated = true;
    }
  }

  // Per shown line: its characters after horizontal overflow (the ellipsis is appended as a char).
  thread_local std::vector<Char> lineChars;
  FontAsset* ellipsisFont = nullptr;
  const Glyph* ellipsisGlyph = nullptr;
  if (s.overflow == TextOverflowModes::Ellipsis && s.font) ellipsisGlyph = s.font->GetGlyph(Ellipsis, PixelSize(s), &ellipsisFont);
  // The zero case is separate because shown is unsigned and shown - 1 would wrap around.
  const float totalHeight = shown == 0 ? 0 : static_cast<float>(shown - 1) * lineAdvance + lineBox;
  const int align = static_cast<int>(s.alignment);
  const float xMin = rect.XMin() * scale, yMax = rect.YMax() * scale, yMin = rect.YMin() * scale;
  float top = yMax;
  // The alignment value is read as row * 3 + column, so 4 is the centre of both axes. y grows
  // upwards, so top is the block's upper edge.
  if (align / 3 == 1) top = (yMax + yMin) / 2 + totalHeight / 2;
  if (align / 3 == 2) top = yMin + totalHeight;
  out.lineCount = static_cast<int>(shown);

  for (size_t li = 0; li < shown; ++li) {
    const Line& line = lines[li];
    // Cutting works on a copy of the line. Trailing spaces go first, because line.width does not
    // count them.
    lineChars.assign(chars.begin() + static_cast<std::ptrdiff_t>(line.begin), chars.begin() + static_cast<std::ptrdiff_t>(line.end));
    while (!lineChars.empty() && IsSpace(lineChars.back().cp)) lineChars.pop_back();
    float width = line.width;
    const bool lastShown = li + 1 == shown;
    const bool tooWide = width > rectW + 0.01f;
    // The mark goes on the last shown line when lines below it are hidden, and on any shown line
    // that is itself too wide.
    if (s.overflow == TextOverflowModes::Ellipsis && ((lastShown && shown < lines.size()) || tooWide)) {
      const float e = ellipsisGlyph ? ellipsisGlyph->advance : 0;
      // Characters go until the mark fits and no space precedes it: 95 wide with a mark of 12 in
      // 100 drops one advance of 10, giving 97.
      while (!lineChars.empty() && (width + e > rectW + 0.01f || IsSpace(lineChars.back().cp))) {
        width -= lineChars.back().advance;
        lineChars.pop_back();
      }
      const Color32 c = lineChars.empty() ? s.color : lineChars.back().color;
      lineChars.push_back({Ellipsis, c, ellipsisFont, ellipsisGlyph, e});
      width += e;
      out.truncated = true;
    } else if (s.overflow == TextOverflowModes::Truncate && tooWide) {
      while (!lineChars.empty() && width > rectW + 0.01f) {
        width -= lineChars.back().advance;
        lineChars.pop_back();
      }
      out.truncated = true;
    }
    float x = xMin;
    if (align % 3 == 1) x = xMin + (rectW - width) / 2;
    if (align % 3 == 2) x = xMin + rectW - width;
    // The baseline lies one ascender below the line's top: top 70 and ascender 32 give 38.
    const float baseline = top - m.ascender - static_cast<float>(li) * lineAdvance;
    for (const Char& c : lineChars) {
      TextCharacterInfo info;
      info.codePoint = c.cp;
      info.color = c.color;
      info.font = c.font;
      info.glyph = c.glyph;
      info.origin = {x / scale, baseline / scale};
      info.advance = c.advance / scale;
      info.lineNumber = static_cast<int>(li);
      if (c.glyph && c.glyph->width > 0) {
        // Glyphs are snapped to whole pixels, while x keeps its fraction so that rounding errors
        // do not add up along the line.
        const float gx = std::round(x) + static_cast<float>(c.glyph->bearingX);
        const float gy = std::round(baseline) + static_cast<float>(c.glyph->bearingY);
        info.bottomLeft = {gx / scale, (gy - static_cast<float>(c.glyph->height)) / scale};
        info.topRight = {(gx + static_cast<float>(c.glyph->width)) / scale, gy / scale};
        info.isVisible = true;
      } else {
        // Spaces and missing glyphs keep an entry with an empty quad, and isVisible stays false.
        info.bottomLeft = info.topRight = info.origin;
      }
      out.characters.push_back(info);
      x += c.advance;
    }
  }
}

float TextLayout::PreferredWidth(std::string_view text, const TextSettings& s) {
  thread_local std::vector<Char> chars;
  thread_local std::vector<Line> lines;
  Shape(text, s, chars);
  // Only newlines split here, whatever the wrapping setting says.
  BreakLines(chars, -1, lines);
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  return w / (s.scale > 0 ? s.scale : 1);
}

float TextLayout::PreferredHeight(std::string_view text, const TextSettings& s, float width) {
  thread_local std::vector<Char> chars;
  thread_local std::vector<Line> lines;
  Shape(text, s, chars);
  const float scale = s.scale > 0 ? s.scale : 1;
  BreakLines(chars, s.wordWrapping && width >= 0 ? width * scale : -1, lines);
  const FaceMetrics m = MetricsOf(s);
  const float lineAdvance = m.lineHeight + s.lineSpacing * 0.01f * static_cast<float>(PixelSize(s));
  return (static_cast<float>(lines.size() - 1) * lineAdvance + (m.ascender - m.descender)) / scale;
}

// text must not point into out, since appending may move out's buffer. For "a", the closing tag
// and "b", the first match is at 1: nine characters are copied, and the scan resumes at 9 with
// "e>b".
void TextLayout::AppendLiteral(std::string& out, std::string_view text) {
  static constexpr std::string_view Close = "</noparse>";
  out.append("<noparse>");
  size_t from = 0;
  for (size_t at = text.find(Close); at != std::string_view::npos; at = text.find(Close, from)) {
    // "</nopars" shows as written, the region closes and opens again, then "e>" shows.
    out.append(text.substr(from, at - from + Close.size() - 2));
    out.append("</noparse><noparse>");
    from = at + Close.size() - 2;
  }
  out.append(text.substr(from));
  out.append(Close);
}

}  // namespace engine::ui
