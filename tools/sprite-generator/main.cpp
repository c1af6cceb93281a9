// sprite-generator DESCRIPTIONS OUTPUT_DIR: draws every sprite of a description file (a JSON array
// of {"key", "shape", "fill", "outline"}) as a 128x128 PNG at OUTPUT_DIR/<key>.png. Exit 2 on a bad
// description or a failed write.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>

#include "tools/sprite-generator/SpriteGenerator.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sprite-generator DESCRIPTIONS OUTPUT_DIR\n");
    return 2;
  }
  constexpr int Size = 128;
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error(std::string("cannot open ") + argv[1]);
    const nlohmann::json descriptions = nlohmann::json::parse(in);
    for (const nlohmann::json& entry : descriptions) {
      const game::SpriteDescription sprite{entry.at("key").get<std::string>(), entry.at("shape").get<std::string>(),
                                           game::SpriteGenerator::ParseColour(entry.at("fill").get<std::string>()),
                                           game::SpriteGenerator::ParseColour(entry.at("outline").get<std::string>())};
      const std::vector<uint8_t> pixels = game::SpriteGenerator::Draw(sprite, Size);
      const std::filesystem::path file = std::filesystem::path(argv[2]) / (sprite.key + ".png");
      std::filesystem::create_directories(file.parent_path());
      const std::filesystem::path temporary = file.string() + ".tmp";
      if (!stbi_write_png(temporary.c_str(), Size, Size, 4, pixels.data(), Size * 4)) {
        throw std::runtime_error("cannot write " + temporary.string());
      }
      std::filesystem::rename(temporary, file);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sprite-generator: %s\n", e.what());
    return 2;
  }
  return 0;
}
