/*
 * Turns a JSON material file into a Material in three steps: read the text, parse it, then build
 * the material member by member. The helpers report a bad value by throwing JsonFieldError with
 * the JSON pointer of the member. Load catches that and rethrows it as a ContentException that
 * also carries the file name, so the helpers need not know the file.
 */
#include "engine/render/MaterialLoader.h"

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/JsonText.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

// A member that cannot be read; Load names the file.
[[noreturn]] void Fail(const std::string& pointer, std::string problem) { throw JsonFieldError(pointer, std::move(problem)); }

float Number(const Json& v, const std::string& pointer) {
  if (!v.is_number()) Fail(pointer, "must be a number");
  return ReadJsonFloat(v, pointer);
}

Color ReadColor(const Json& v, const std::string& pointer) {
  if (!v.is_array() || v.size() < 3 || v.size() > 4) Fail(pointer, "must be [r, g, b] or [r, g, b, a]");
  // Alpha starts at 1 and stays there when only three channels are given: [1, 0.5, 0] becomes (1,
  // 0.5, 0, 1).
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) channels[i] = Number(v[i], JsonPointerAppend(pointer, i));
  return {channels[0], channels[1], channels[2], channels[3]};
}

Vector2 ReadVector2(const Json& v, const std::string& pointer) {
  if (!v.is_array() || v.size() != 2) Fail(pointer, "must be [x, y]");
  return {Number(v[0], JsonPointerAppend(pointer, size_t{0})), Number(v[1], JsonPointerAppend(pointer, size_t{1}))};
}

Ref<Texture2D> ReadTexture(const Json& v, const std::string& pointer) {
  if (!v.is_string()) Fail(pointer, "must be the key of a texture");
  const std::string key = v.get<std::string>();
  try {
    // Whatever standard exception the load throws is turned into a field error, so the message
    // points at the member of this material that named the texture.
    return AssetDatabase::Load<Texture2D>(key);
  } catch (const std::exception& e) {
    Fail(pointer, fmt::format("texture '{}' cannot be loaded: {}", key, e.what()));
  }
}

Ref<Material> Build(const Json& doc) {
  if (!doc.is_object()) Fail("", "a material is a JSON object");
  // The shader is looked up ahead of the loop because the material is constructed with it; the
  // loop then skips that key.
  Shader* shader = Shader::Get(ShaderKind::Lit);
  if (auto it = doc.find("shader"); it != doc.end()) {
    if (!it->is_string()) Fail("/shader", "must be a shader name");
    shader = Shader::Find(it->get<std::string>());
    if (!shader) Fail("/shader", fmt::format("unknown shader '{}' (Lit, Unlit or Skybox)", it->get<std::string>()));
  }
  Ref<Material> m = MakeObject<Material>(shader);
  const int mainTex = ShaderProperty::MainTex();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const Json& value = it.value();
    const std::string pointer = JsonPointerAppend("", key);
    if (key == "shader") continue;
    if (key == "color") {
      m->SetColor(ReadColor(value, pointer));
    } else if (key == "texture") {
      // The temporary reference keeps the texture alive until the end of this statement, by which
      // time the material holds its own.
      m->SetTexture(mainTex, ReadTexture(value, pointer).Get());
    } else if (key == "textureScale") {
      m->SetTextureScale(mainTex, ReadVector2(value, pointer));
    } else if (key == "textureOffset") {
      m->SetTextureOffset(mainTex, ReadVector2(value, pointer));
    } else if (key == "emission") {
      m->SetColor(ShaderProperty::EmissionColor(), ReadColor(value, pointer));
    } else if (key == "transparent") {
      if (!value.is_boolean()) Fail(pointer, "must be true or false");
      // IsTransparent compares this float with 0.5, so 1 means blended and 0 opaque.
      m->SetFloat(ShaderProperty::Surface(), value.get<bool>() ? 1.0f : 0.0f);
    } else if (key == "renderQueue") {
      if (!value.is_number_integer()) Fail(pointer, "must be a whole number");
      m->SetRenderQueue(value.get<int>());
    } else if (key == "colors" || key == "floats") {
      if (!value.is_object()) Fail(pointer, "must be an object of properties");
      for (auto prop = value.begin(); prop != value.end(); ++prop) {
        // The pointer grows by one level, as in "/colors/_SkyColor", so an error names the single
        // property and not the whole group.
        const std::string propPointer = JsonPointerAppend(pointer, prop.key());
        if (key == "colors") m->SetColor(prop.key(), ReadColor(prop.value(), propPointer));
        else m->SetFloat(prop.key(), Number(prop.value(), propPointer));
      }
    } else {
      // Unknown members are rejected, so a misspelt field stops the load instead of being silently
      // ignored.
      Fail(pointer, fmt::format("unknown field '{}'", key));
    }
  }
  return m;
}

}  // namespace

Ref<Object> MaterialLoader::Load(const std::filesystem::path& file, std::string_view) {
  const std::string name = file.string();
  // Reading happens outside both try blocks, so a failure here reaches the caller unchanged.
  const std::string text = AssetDatabase::ReadContentFile(file);
  Json doc;
  try {
    doc = ParseJsonText(text, name);
  } catch (const JsonSyntaxError& e) {
    // A syntax error is located by its position in the text; the field errors below are located by
    // JSON pointer.
    throw ContentException(name, e.Position(), e.Problem());
  }
  try {
    Ref<Material> material = Build(doc);
    // The stem drops folder and extension: "materials/crate.json" gives "crate".
    material->SetName(file.stem().string());
    return material;
  } catch (const JsonFieldError& e) {
    throw ContentException(name, e.Pointer(), e.Problem());
  }
}

}  // namespace engine
