#pragma once
// Texture2D: an RGBA8 image on the CPU (rows bottom to top, as texture coordinates run) that the
// renderer uploads when it changes. Assets decode into it; screen captures read into it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Object.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D final : public Object {
 public:
  // A width x height texture filled with opaque white; sizes below 1 throw ArgumentOutOfRangeException.
  Texture2D(int width, int height);
  std::string_view TypeName() const override { return "Texture2D"; }

  int Width() const noexcept { return m_width; }
  int Height() const noexcept { return m_height; }
  FilterMode GetFilterMode() const noexcept { return m_filter; }
  void SetFilterMode(FilterMode mode) { m_filter = mode; ++m_version; }
  TextureWrapMode WrapMode() const noexcept { return m_wrap; }
  void SetWrapMode(TextureWrapMode mode) { m_wrap = mode; ++m_version; }

  // Pixel (x, y), y from the bottom row; outside the image throws ArgumentOutOfRangeException.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  // All pixels, row by row from the bottom.
  const std::vector<Color32>& Pixels() const noexcept { return m_pixels; }
  // Replaces all pixels; the count must be Width() * Height() (else ArgumentException).
  void SetPixels(std::vector<Color32> pixels);
  // Marks the pixels changed so the renderer uploads them again (SetPixel/SetPixels do this too).
  void Apply() { ++m_version; }
  // Changes whenever the pixels or sampling settings change.
  uint64_t Version() const noexcept { return m_version; }

  // The image as PNG bytes.
  std::vector<uint8_t> EncodeToPNG() const;
  // Writes the image as a PNG file (atomically); returns false and logs an error on failure.
  bool WritePNG(const std::filesystem::path& file) const;
  // Decodes PNG (or any format stb_image reads) bytes; throws FormatException on bad data.
  static Ref<Texture2D> DecodeImage(const uint8_t* data, size_t size, const std::string& name = {});

 private:
  int m_width;
  int m_height;
  FilterMode m_filter = FilterMode::Bilinear;
  TextureWrapMode m_wrap = TextureWrapMode::Repeat;
  uint64_t m_version = 1;
  std::vector<Color32> m_pixels;
};

}  // namespace engine
