/*
 * Rasterises simple named shapes into square RGBA images with a filled interior and an outline.
 * Draw probes each pixel at a grid of points and asks InShape twice, once for the shrunken fill
 * and once for the full shape. Shapes are defined in a unit square centred on 0.5, so they do not
 * depend on the image size. ParseColour makes the packed 0xRRGGBB values that Draw takes apart
 * again.
 */
#include "tools/sprite-generator/SpriteGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace game {
namespace {

struct Point {
  double x;
  double y;
};

// Inside test of a point (unit square, centre 0.5) against a closed polygon, even-odd.
bool InsidePolygon(const std::vector<Point>& polygon, Point p) {
  bool inside = false;
  // Starting j at the last corner includes the edge that closes the polygon.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i];
    const Point b = polygon[j];
    // The first test counts a corner shared by two edges consistently and skips horizontal edges,
    // so the division never meets a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// An innerRadius above 0 doubles the corners and alternates the radii: a five-pointed star has 10
// points, 36 degrees apart. Rows grow downwards, so y is subtracted to make 90 degrees point up.
std::vector<Point> RegularPolygon(int corners, double radius, double startDegrees, double innerRadius = 0) {
  std::vector<Point> points;
  const int count = innerRadius > 0 ? corners * 2 : corners;
  for (int i = 0; i < count; ++i) {
    const double angle = (startDegrees + 360.0 * i / count) * std::numbers::pi / 180.0;
    const double r = (innerRadius > 0 && i % 2 == 1) ? innerRadius : radius;
    points.push_back({0.5 + r * std::cos(angle), 0.5 - r * std::sin(angle)});
  }
  return points;
}

// True when p lies in the shape scaled by `scale` about the centre (1: the outline's outer edge).
bool InShape(std::string_view shape, Point p, double scale) {
  // Moves the point instead of the shape. For the square at scale 0.86, an offset of 0.37 becomes
  // 0.43 and misses the fill, yet at scale 1 it is inside, so it counts as outline.
  const Point q{0.5 + (p.x - 0.5) / scale, 0.5 + (p.y - 0.5) / scale};
  const double dx = q.x - 0.5;
  const double dy = q.y - 0.5;
  if (shape == "circle") return dx * dx + dy * dy <= 0.45 * 0.45;
  if (shape == "ring") {
    const double d2 = dx * dx + dy * dy;
    return d2 <= 0.45 * 0.45 && d2 >= 0.22 * 0.22;
  }
  if (shape == "square") return std::abs(dx) <= 0.4 && std::abs(dy) <= 0.4;
  if (shape == "diamond") return std::abs(dx) + std::abs(dy) <= 0.46;
  if (shape == "cross") return (std::abs(dx) <= 0.14 && std::abs(dy) <= 0.44) || (std::abs(dy) <= 0.14 && std::abs(dx) <= 0.44);
  // Lowers the triangle by 0.06, as its tip reaches 0.48 above the centre but its base only 0.24
  // below.
  if (shape == "triangle") return InsidePolygon(RegularPolygon(3, 0.48, 90), {q.x, q.y - 0.06});
  if (shape == "hexagon") return InsidePolygon(RegularPolygon(6, 0.46, 0), q);
  if (shape == "star") return InsidePolygon(RegularPolygon(5, 0.48, 90, 0.2), q);
  throw std::invalid_argument("unknown sprite shape \"" + std::string(shape) + "\"");
}

}  // namespace

uint32_t SpriteGenerator::ParseColour(std::string_view text) {
  // The length is tested first, so text[0] exists, and six checked hex digits leave stoul nothing
  // to reject.
  if (text.size() != 7 || text[0] != '#' ||
      !std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
    throw std::invalid_argument("colour \"" + std::string(text) + "\" is not #RRGGBB");
  }
  return static_cast<uint32_t>(std::stoul(std::string(text.substr(1)), nullptr, 16));
}

std::vector<uint8_t> SpriteGenerator::Draw(const SpriteDescription& sprite, int size) {
  (void)InShape(sprite.shape, {0.5, 0.5}, 1.0);  // rejects an unknown shape before drawing
  constexpr int Samples = 4;  // per axis, for anti-aliased edges
  constexpr double Inner = 0.86;  // the fill's scale inside the outline
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int fillHits = 0;
      int outlineHits = 0;
      for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
          const Point p{(x + (sx + 0.5) / Samples) / size, (y + (sy + 0.5) / Samples) / size};
          // The fill lies within the full shape, so it must be tested first.
          if (InShape(sprite.shape, p, Inner)) {
            ++fillHits;
          } else if (InShape(sprite.shape, p, 1.0)) {
            ++outlineHits;
          }
        }
      }
      const int hits = fillHits + outlineHits;
      if (hits == 0) continue;
      uint8_t* out = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const int fill = static_cast<int>((sprite.fill >> shift) & 0xFF);
        const int outline = static_cast<int>((sprite.outline >> shift) & 0xFF);
        // Averages over the samples that hit, not all 16, so edges keep their colour and only
        // alpha shows the coverage.
        out[c] = static_cast<uint8_t>((fill * fillHits + outline * outlineHits) / hits);
      }
      // With 4 of 16 samples hit, alpha is 63; untouched pixels stay fully transparent.
      out[3] = static_cast<uint8_t>(255 * hits / (Samples * Samples));
    }
  }
  return pixels;
}

}  // namespace game
