// The render module's registered types.

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLoader.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererAnimation.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UniversalAdditionalCameraData.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {

// An image file under content/ loads as a texture (decoded on the CPU; uploaded when first drawn).
Ref<Object> LoadTexture(const std::filesystem::path& file, std::string_view key) {
  const std::string bytes = AssetDatabase::ReadContentFile(file);
  try {
    Ref<Texture2D> texture =
        Texture2D::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), std::string(key));
    texture->SetName(file.stem().string());
    return texture;
  } catch (const std::exception& e) {
    throw ContentException(file.string(), "", e.what());
  }
}

// As a sprite, an image covers its whole texture, pivot at the centre (the import defaults).
Ref<Object> LoadSprite(const std::filesystem::path& file, std::string_view key) {
  Ref<Texture2D> texture = AssetDatabase::Load<Texture2D>(key);
  const Rect rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  Ref<Sprite> sprite = Sprite::Create(texture.Get(), rect);
  sprite->SetName(file.stem().string());
  // A nine-slice border, when the image has one, lies beside it: <name>.sprite.json {"border": {x, y, z, w}}.
  const std::filesystem::path meta = file.parent_path() / (file.stem().string() + ".sprite.json");
  std::error_code ec;
  if (std::filesystem::is_regular_file(meta, ec)) {
    try {
      const nlohmann::json j = nlohmann::json::parse(AssetDatabase::ReadContentFile(meta));
      const nlohmann::json& b = j.at("border");
      sprite->SetBorder({b.at("x").get<float>(), b.at("y").get<float>(), b.at("z").get<float>(), b.at("w").get<float>()});
    } catch (const std::exception& e) {
      throw ContentException(meta.string(), "/border", e.what());
    }
  }
  return sprite;
}

}  // namespace

void RegisterTypes_engine_render() {
  AssetDatabase::RegisterLoader<Texture2D>(LoadTexture);
  AssetDatabase::RegisterLoader<Sprite>(LoadSprite);
  AssetDatabase::RegisterLoader<Material>(MaterialLoader::Load);
  RegisterRendererAnimation();
  ENGINE_COMPONENT(Camera);
  ENGINE_COMPONENT(UniversalAdditionalCameraData);
  ENGINE_COMPONENT(Light);
  ENGINE_COMPONENT(MeshFilter);
  ENGINE_COMPONENT(MeshRenderer);
  ENGINE_COMPONENT(SpriteRenderer);
  ENGINE_COMPONENT(LineRenderer);
  ENGINE_COMPONENT(ParticleSystem);
  ENGINE_COMPONENT(SceneRenderSettings);
  ENGINE_COMPONENT(VirtualCamera);
  ENGINE_COMPONENT(CameraBrain);
}

}  // namespace engine
