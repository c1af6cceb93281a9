#include "engine/render/MaterialLoader.h"

#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {
using nlohmann::json;

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
  throw FormatException(fmt::format("material {}: {}", name, what));
}

float Number(const json& v, const std::string& name, const char* field) {
  if (!v.is_number()) Fail(name, fmt::format("\"{}\" must be a number", field));
  return v.get<float>();
}

Color ReadColor(const json& v, const std::string& name, const char* field) {
  if (!v.is_array() || v.size() < 3 || v.size() > 4) Fail(name, fmt::format("\"{}\" must be [r, g, b] or [r, g, b, a]", field));
  Color c(Number(v[0], name, field), Number(v[1], name, field), Number(v[2], name, field), 1.0f);
  if (v.size() == 4) c.a = Number(v[3], name, field);
  return c;
}

Vector2 ReadVector2(const json& v, const std::string& name, const char* field) {
  if (!v.is_array() || v.size() != 2) Fail(name, fmt::format("\"{}\" must be [x, y]", field));
  return {Number(v[0], name, field), Number(v[1], name, field)};
}
}  // namespace

Ref<Material> MaterialLoader::Parse(std::string_view text, const std::string& name, const TextureResolver& textures) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) Fail(name, "not valid JSON");
  if (!doc.is_object()) Fail(name, "the top level must be an object");

  Shader* shader = Shader::Get(ShaderKind::Lit);
  if (auto it = doc.find("shader"); it != doc.end()) {
    if (!it->is_string()) Fail(name, "\"shader\" must be a name");
    shader = Shader::Find(it->get<std::string>());
    if (!shader) Fail(name, fmt::format("unknown shader '{}' (Lit, Unlit or Skybox)", it->get<std::string>()));
  }
  Ref<Material> m = MakeObject<Material>(shader);
  m->SetName(name);
  const int mainTex = ShaderProperty::MainTex();
  for (auto& [key, value] : doc.items()) {
    if (key == "shader") continue;
    if (key == "color") {
      m->SetColor(ReadColor(value, name, "color"));
    } else if (key == "texture") {
      if (!value.is_string()) Fail(name, "\"texture\" must be an asset key");
      const std::string texKey = value.get<std::string>();
      Ref<Texture2D> tex = textures ? textures(texKey) : nullptr;
      if (!tex) Fail(name, fmt::format("texture '{}' not found", texKey));
      m->SetTexture(mainTex, tex.Get());
    } else if (key == "textureScale") {
      m->SetTextureScale(mainTex, ReadVector2(value, name, "textureScale"));
    } else if (key == "textureOffset") {
      m->SetTextureOffset(mainTex, ReadVector2(value, name, "textureOffset"));
    } else if (key == "emission") {
      m->SetColor(ShaderProperty::EmissionColor(), ReadColor(value, name, "emission"));
    } else if (key == "transparent") {
      if (!value.is_boolean()) Fail(name, "\"transparent\" must be true or false");
      m->SetFloat(ShaderProperty::Surface(), value.get<bool>() ? 1.0f : 0.0f);
    } else if (key == "renderQueue") {
      if (!value.is_number_integer()) Fail(name, "\"renderQueue\" must be a whole number");
      m->SetRenderQueue(value.get<int>());
    } else if (key == "colors" || key == "floats") {
      if (!value.is_object()) Fail(name, fmt::format("\"{}\" must be an object of properties", key));
      for (auto& [prop, v] : value.items()) {
        if (key == "colors") m->SetColor(prop, ReadColor(v, name, prop.c_str()));
        else m->SetFloat(prop, Number(v, name, prop.c_str()));
      }
    } else {
      Fail(name, fmt::format("unknown field \"{}\"", key));
    }
  }
  return m;
}

namespace {
bool ReadBytes(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
}  // namespace

Ref<Material> MaterialLoader::LoadFile(const std::filesystem::path& file, const std::string& name,
                                       const TextureResolver& textures) {
  std::string text;
  if (!ReadBytes(file, text)) throw IOException(fmt::format("material {}: cannot read {}", name, file.string()));
  return Parse(text, name, textures);
}

TextureResolver MaterialLoader::PngFilesUnder(std::filesystem::path root) {
  auto cache = std::make_shared<std::unordered_map<std::string, Ref<Texture2D>>>();
  return [root = std::move(root), cache](const std::string& key) -> Ref<Texture2D> {
    if (auto it = cache->find(key); it != cache->end()) return it->second;
    std::string bytes;
    if (!ReadBytes(root / (key + ".png"), bytes)) return nullptr;
    Ref<Texture2D> tex = Texture2D::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), key);
    cache->emplace(key, tex);
    return tex;
  };
}

}  // namespace engine
