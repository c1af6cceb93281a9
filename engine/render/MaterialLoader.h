#pragma once
// The asset database's loader for materials: JSON files under content/ ("materials/crate" is
// content/materials/crate.json).
//   { "shader": "Lit" | "Unlit" | "Skybox",      (default Lit)
//     "color": [r, g, b, a],                      (default white; a may be left out)
//     "texture": "textures/wood", "textureScale": [x, y], "textureOffset": [x, y],
//     "emission": [r, g, b],  "transparent": false,  "renderQueue": 3000,
//     "colors": { "_SkyColor": [r, g, b] },  "floats": { "_Smoothness": 0.5 } }
// "texture" is the key of a Texture2D asset, loaded through the asset database with the material.

#include <filesystem>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class MaterialLoader {
 public:
  // Reads a material file; the material is named after the file. Malformed JSON, an unknown shader
  // or field, a malformed value or a texture that cannot be loaded throws ContentException naming
  // the file, the member and the problem.
  static Ref<Object> Load(const std::filesystem::path& file, std::string_view key);
};

}  // namespace engine
