#pragma once
// Materials as JSON assets:
//   { "shader": "Lit" | "Unlit" | "Skybox",      (default Lit)
//     "color": [r, g, b, a],                      (default white; a may be left out)
//     "texture": "textures/wood", "textureScale": [x, y], "textureOffset": [x, y],
//     "emission": [r, g, b],  "transparent": false,  "renderQueue": 3000,
//     "colors": { "_SkyColor": [r, g, b] },  "floats": { "_Smoothness": 0.5 } }
// Texture keys are resolved through a TextureResolver, so the asset database can supply them; until it
// does, LoadFile and PngFilesUnder read material and PNG files straight from a content folder.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

// Returns the texture for an asset key, or null when there is none.
using TextureResolver = std::function<Ref<Texture2D>(const std::string& key)>;

class MaterialLoader {
 public:
  // Builds a material from JSON text; name is used in messages and as the material's name.
  // Bad JSON, an unknown shader, a malformed value or an unresolved texture throws FormatException.
  static Ref<Material> Parse(std::string_view json, const std::string& name, const TextureResolver& textures = {});
  // Reads and parses a material file; one that cannot be read throws IOException.
  static Ref<Material> LoadFile(const std::filesystem::path& file, const std::string& name,
                                const TextureResolver& textures = {});
  // A resolver that decodes <root>/<key>.png once per key (null for a missing file; a file that is not
  // an image throws FormatException).
  static TextureResolver PngFilesUnder(std::filesystem::path root);
};

}  // namespace engine
