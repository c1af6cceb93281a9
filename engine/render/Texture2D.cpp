/*
 * Implements a CPU image stored as one row-major vector whose first element is the bottom-left
 * pixel. The constructor fixes the size and SetPixels accepts only the same count, so the vector
 * holds width times height entries throughout. Each pixel write raises the version, which is how a
 * reader notices a change. Encoding and decoding both flip the rows to convert between this order
 * and top-first image rows.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <string_view>
#include <fmt/format.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// The encoder may deliver its output in several chunks, so each is appended; context is the vector
// that EncodeToPNG passes in.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

Texture2D::Texture2D(int width, int height) : m_width(width), m_height(height) {
  if (width < 1 || height < 1) {
    throw ArgumentOutOfRangeException(fmt::format("texture size {}x{} must be at least 1x1", width, height));
  }
  // Both factors are widened before multiplying: 50000 x 50000 is 2.5 billion, past the range of a
  // 32-bit int.
  m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(255, 255, 255, 255));
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
    throw ArgumentOutOfRangeException(fmt::format("pixel ({}, {}) is outside the {}x{} texture", x, y, m_width, m_height));
  }
  // Row y starts at y * width: in a texture 4 wide, pixel (1, 2) is element 2 * 4 + 1 = 9.
  return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
    throw ArgumentOutOfRangeException(fmt::format("pixel ({}, {}) is outside the {}x{} texture", x, y, m_width, m_height));
  }
  m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = c;
  ++m_version;
}

void Texture2D::SetPixels(std::vector<Color32> pixels) {
  if (pixels.size() != m_pixels.size()) {
    throw ArgumentException(fmt::format("{} pixels given for a {}x{} texture", pixels.size(), m_width, m_height));
  }
  m_pixels = std::move(pixels);
  ++m_version;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> out;
  // PNG rows run top to bottom; ours run bottom to top.
  const int stride = m_width * 4;
  // Points at the top row, which is last in memory; the negative stride then walks the encoder
  // down to row 0. For a 2x3 image the stride is 8 bytes and the start offset 8 * 2 = 16.
  const auto* last = reinterpret_cast<const uint8_t*>(m_pixels.data()) + static_cast<size_t>(stride) * static_cast<size_t>(m_height - 1);
  stbi_write_png_to_func(AppendBytes, &out, m_width, m_height, 4, last, -stride);
  return out;
}

bool Texture2D::WritePNG(const std::filesystem::path& file) const {
  const std::vector<uint8_t> bytes = EncodeToPNG();
  // An empty vector is the only sign EncodeToPNG gives of a failed encode.
  if (bytes.empty()) {
    Log::Error(fmt::format("cannot write the image {}: the image could not be encoded", file.string()));
    return false;
  }
  try {
    AtomicFile::Write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const IOException& e) {
    Log::Error(fmt::format("cannot write the image {}: {}", file.string(), e.what()));
    return false;
  }
  return true;
}

Ref<Texture2D> Texture2D::DecodeImage(const uint8_t* data, size_t size, const std::string& name) {
  int w = 0, h = 0, channels = 0;
  // Makes the decoder deliver the bottom row first, matching m_pixels. The setting applies to the
  // calling thread.
  stbi_set_flip_vertically_on_load_thread(1);
  // The final 4 requests RGBA output whatever the file holds; channels receives the file's own
  // count and is not used.
  uint8_t* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) {
    throw FormatException(fmt::format("cannot decode the image {}: {}", name, stbi_failure_reason()));
  }
  Ref<Texture2D> tex = MakeObject<Texture2D>(w, h);
  std::vector<Color32> copy(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Relies on Color32 being exactly four bytes in r, g, b, a order.
  std::memcpy(copy.data(), pixels, copy.size() * 4);
  stbi_image_free(pixels);
  tex->SetPixels(std::move(copy));
  tex->SetName(name);
  return tex;
}

}  // namespace engine
