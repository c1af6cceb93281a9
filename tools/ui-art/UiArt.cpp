/*
 * Renders a described shape into RGBA bytes by measuring, for each pixel, its distance to the
 * shape. Draw unpacks the colours to floats, Coverage turns a distance into a soft edge, and Blend
 * layers the colours before they are rounded to bytes. Distances are in pixels and negative
 * inside, so adding to one shrinks the shape and subtracting grows it.
 */
#include "tools/ui-art/UiArt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools {
namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Unpack(uint32_t c) {
  return {static_cast<float>((c >> 24) & 0xFF) / 255.0f, static_cast<float>((c >> 16) & 0xFF) / 255.0f,
          static_cast<float>((c >> 8) & 0xFF) / 255.0f, static_cast<float>(c & 0xFF) / 255.0f};
}

// Signed distance from p to a rounded rectangle centred at the origin with half size (hx, hy).
float RoundedBox(float px, float py, float hx, float hy, float r) {
  // Folding by fabs lets one corner stand for all four. With half size 16 and r 4, the point
  // (15.5, 0.5) has qx 3.5 and qy -11.5, giving 3.5 + 0 - 4 = -0.5: half a pixel inside.
  const float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance to the segment from a to b. Clamping h makes points past an end measure to that end;
// the ends must differ, or the division is by zero.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
  const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
  const float h = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
  const float dx = pax - bax * h, dy = pay - bay * h;
  return std::sqrt(dx * dx + dy * dy);
}

// Distance to a triangle (negative inside).
float Triangle(float px, float py, const float (&v)[6]) {
  float d = 1e9f;
  int inside = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    d = std::min(d, Segment(px, py, v[i * 2], v[i * 2 + 1], v[j * 2], v[j * 2 + 1]));
    const float cross = (v[j * 2] - v[i * 2]) * (py - v[i * 2 + 1]) - (v[j * 2 + 1] - v[i * 2 + 1]) * (px - v[i * 2]);
    // The sign tells which side of the edge the point is on. Three equal signs mean inside, so the
    // vertices may wind either way.
    inside += cross > 0 ? 1 : -1;
  }
  return (inside == 3 || inside == -3) ? -d : d;
}

// A ramp one pixel wide centred on the edge: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Source-over of colour with coverage onto dst.
void Blend(Rgba& dst, const Rgba& c, float coverage) {
  const float a = c.a * coverage;
  const float outA = a + dst.a * (1 - a);
  // Both layers are transparent here, and the divisions below, which keep the colour
  // unpremultiplied, would be 0/0.
  if (outA <= 0) return;
  dst.r = (c.r * a + dst.r * dst.a * (1 - a)) / outA;
  dst.g = (c.g * a + dst.g * dst.a * (1 - a)) / outA;
  dst.b = (c.b * a + dst.b * dst.a * (1 - a)) / outA;
  dst.a = outA;
}

}  // namespace

uint32_t UiArt::ParseColour(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) throw std::invalid_argument("colour '" + text + "' is not #RRGGBB or #RRGGBBAA");
  if (text[0] != '#') throw std::invalid_argument("colour '" + text + "' does not start with #");
  uint32_t v = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    v <<= 4;
    if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
    else throw std::invalid_argument("colour '" + text + "' has a non-hex digit");
  }
  // Six digits get an opaque alpha appended: "#102030" becomes 0x102030FF.
  return text.size() == 7 ? (v << 8) | 0xFF : v;
}

std::vector<uint8_t> UiArt::Draw(const UiArtDescription& d) {
  if (d.width < 1 || d.height < 1 || d.width > 1024 || d.height > 1024) throw std::invalid_argument(d.key + ": size out of 1..1024");
  std::vector<uint8_t> out(static_cast<size_t>(d.width) * static_cast<size_t>(d.height) * 4);
  const Rgba fill = Unpack(d.fill), line = Unpack(d.outlineColour);
  const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      // Pixel centre, y up, origin at the image centre.
      const float px = static_cast<float>(x) + 0.5f - w / 2, py = h / 2 - (static_cast<float>(y) + 0.5f);
      // Transparent white, so pixels that no shape touches come out as 255, 255, 255, 0.
      Rgba c{1, 1, 1, 0};
      if (d.shape == "rounded") {
        const float dist = RoundedBox(px, py, w / 2, h / 2, d.radius);
        Blend(c, fill, Coverage(dist + d.outline));
        // The band between the outer edge and the edge moved in by outline: with outline 2,
        // distance -0.5 gets only line and -3 only fill. At outline 0 the product would still be
        // 0.25 on the edge, hence the test.
        if (d.outline > 0) Blend(c, line, Coverage(dist) * (1 - Coverage(dist + d.outline)));
      } else if (d.shape == "cursor") {
        const float tri[6] = {-w * 0.35f, h * 0.45f, -w * 0.35f, -h * 0.3f, w * 0.3f, h * 0.0f};
        const float dist = Triangle(px, py, tri);
        // The line colour goes first, on the triangle grown by 1.5 pixels; the fill, shrunk by
        // 0.5, then leaves a rim about 2 pixels wide.
        Blend(c, line, Coverage(dist - 1.5f));
        Blend(c, fill, Coverage(dist + 0.5f));
      } else if (d.shape == "check") {
        const float t = w * 0.09f;
        // min joins the two strokes, and subtracting t makes them 2t thick with round ends.
        const float dist = std::min(Segment(px, py, -w * 0.3f, 0, -w * 0.08f, -h * 0.25f),
                                    Segment(px, py, -w * 0.08f, -h * 0.25f, w * 0.32f, h * 0.28f)) - t;
        Blend(c, fill, Coverage(dist));
      } else if (d.shape == "arrow") {
        const float tri[6] = {-w * 0.2f, h * 0.35f, -w * 0.2f, -h * 0.35f, w * 0.3f, 0};
        Blend(c, fill, Coverage(Triangle(px, py, tri)));
      } else if (d.shape == "spinner") {
        // Eight dots on a ring, fading clockwise from the one at the top: turned in steps, it reads as
        // motion.
        const float ring = std::min(w, h) * 0.36f, dot = std::min(w, h) * 0.09f;
        constexpr float Pi = 3.14159265f;
        for (int i = 0; i < 8; ++i) {
          const float angle = Pi / 2 - static_cast<float>(i) * Pi / 4;
          const float dx = px - ring * std::cos(angle), dy = py - ring * std::sin(angle);
          Rgba dotColour = fill;
          // The top dot keeps the full alpha, i = 2 at the right has 0.75 of it and the last
          // 0.125.
          dotColour.a *= 1.0f - static_cast<float>(i) / 8.0f;
          Blend(c, dotColour, Coverage(std::sqrt(dx * dx + dy * dy) - dot));
        }
      } else if (d.shape == "picture") {
        // A scene: a sky from fill (top) to outlineColour (bottom), a sun, two hills of bubbles.
        const float t = (static_cast<float>(y) + 0.5f) / h;
        // Assigned rather than blended, so the picture is opaque whatever alpha the two colours
        // carry.
        c = {fill.r + (line.r - fill.r) * t, fill.g + (line.g - fill.g) * t, fill.b + (line.b - fill.b) * t, 1};
        const float r = d.radius > 0 ? d.radius : h * 0.12f;
        Blend(c, Rgba{1, 0.95f, 0.75f, 0.9f}, Coverage(std::hypot(px - w * 0.28f, py - h * 0.22f) - r));
        // Each hill is the cap of a circle centred below the image: this one peaks at -0.9h +
        // 0.75h = -0.15h, the next at -0.3h, with the bottom edge at -0.5h.
        Blend(c, Rgba{line.r * 0.6f, line.g * 0.6f, line.b * 0.6f, 1}, Coverage(std::hypot(px + w * 0.25f, py + h * 0.9f) - h * 0.75f));
        Blend(c, Rgba{line.r * 0.4f, line.g * 0.4f, line.b * 0.4f, 1}, Coverage(std::hypot(px - w * 0.3f, py + h * 1.0f) - h * 0.7f));
        for (int i = 0; i < 5; ++i) {
          const float bx = -w * 0.4f + w * 0.2f * static_cast<float>(i), by = -h * 0.05f + h * 0.08f * static_cast<float>(i % 2);
          const float br = r * (0.35f + 0.12f * static_cast<float>(i % 3));
          const float dist = std::hypot(px - bx, py - by) - br;
          // fabs turns the disc into a rim 1.5 pixels to either side of the circle.
          Blend(c, Rgba{1, 1, 1, 0.55f}, Coverage(std::fabs(dist) - 1.5f));
        }
      } else if (d.shape == "emblem") {
        // A logo: a ring in outlineColour around two small fill drops, an arrow, and the larger drop they merge into.
        const float ro = std::min(w, h) * 0.46f;
        // The second term is half the ring's thickness, so an outline below 2 still gives a 4
        // pixel ring.
        const float ring = std::fabs(std::hypot(px, py) - ro) - std::max(d.outline, 2.0f);
        Blend(c, line, Coverage(ring));
        const float rs = ro * 0.15f, rb = ro * 0.3f;
        const float drops = std::min({std::hypot(px + ro * 0.62f, py) - rs, std::hypot(px + ro * 0.3f, py) - rs,
                                      std::hypot(px - ro * 0.42f, py) - rb});
        Blend(c, fill, Coverage(drops));
        // Sized to sit in the gap between the drops, which runs from -0.15ro to 0.12ro.
        const float arrow[6] = {-ro * 0.08f, ro * 0.12f, -ro * 0.08f, -ro * 0.12f, ro * 0.06f, 0};
        Blend(c, line, Coverage(Triangle(px, py, arrow)));
      } else {
        // Tested per pixel, but since the size is at least 1x1 a bad shape throws at the first
        // one.
        throw std::invalid_argument(d.key + ": unknown shape '" + d.shape + "'");
      }
      uint8_t* p = &out[(static_cast<size_t>(y) * static_cast<size_t>(d.width) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(std::lround(c.r * 255));
      p[1] = static_cast<uint8_t>(std::lround(c.g * 255));
      p[2] = static_cast<uint8_t>(std::lround(c.b * 255));
      p[3] = static_cast<uint8_t>(std::lround(c.a * 255));
    }
  }
  return out;
}

}  // namespace tools
