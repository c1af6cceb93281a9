// ui-art DESCRIPTIONS OUTPUT_DIR: draws every piece of a description file (a JSON array, see UiArt.h)
// as OUTPUT_DIR/<key>.png, with OUTPUT_DIR/<key>.sprite.json holding its nine-slice border when it has
// one. Exit 2 on a bad description or a failed write.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>

#include "tools/ui-art/UiArt.h"

namespace {
// Writes beside the target and renames, so a reader of file does not meet half-written text. The
// directory must exist already; main creates it before the PNG.
void WriteAtomically(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    // The inner block ends the stream's life, which flushes and closes it before the rename.
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, file);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ui-art DESCRIPTIONS OUTPUT_DIR\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error(std::string("cannot open ") + argv[1]);
    const nlohmann::json descriptions = nlohmann::json::parse(in);
    // Pieces are finished one by one, so those written before a bad entry stay on disk.
    for (const nlohmann::json& e : descriptions) {
      tools::UiArtDescription d;
      d.key = e.at("key").get<std::string>();
      d.shape = e.at("shape").get<std::string>();
      d.width = e.at("width").get<int>();
      d.height = e.at("height").get<int>();
      // Keys read with value() are optional and fall back to the default given; those read with
      // at() throw when missing.
      d.radius = e.value("radius", 0.0f);
      d.outline = e.value("outline", 0.0f);
      d.slice = e.value("slice", 0);
      d.fill = tools::UiArt::ParseColour(e.at("fill").get<std::string>());
      d.outlineColour = tools::UiArt::ParseColour(e.value("outlineColour", std::string("#00000000")));
      const std::vector<uint8_t> pixels = tools::UiArt::Draw(d);
      const std::filesystem::path file = std::filesystem::path(argv[2]) / (d.key + ".png");
      // A key may contain a slash: "icons/ok" needs OUTPUT_DIR/icons to exist before the write.
      std::filesystem::create_directories(file.parent_path());
      const std::filesystem::path temporary = file.string() + ".tmp";
      // The last argument is the row stride in bytes, matching the tightly packed rows from Draw.
      if (!stbi_write_png(temporary.c_str(), d.width, d.height, 4, pixels.data(), d.width * 4)) {
        throw std::runtime_error("cannot write " + temporary.string());
      }
      std::filesystem::rename(temporary, file);
      if (d.slice > 0) {
        // The same width goes to all four sides: a slice of 8 gives x, y, z and w of 8.
        const nlohmann::json meta = {{"border", {{"x", d.slice}, {"y", d.slice}, {"z", d.slice}, {"w", d.slice}}}};
        WriteAtomically(std::filesystem::path(argv[2]) / (d.key + ".sprite.json"), meta.dump());
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ui-art: %s\n", e.what());
    return 2;
  }
  return 0;
}
