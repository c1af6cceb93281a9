#pragma once
// Pictures that video players show, published for the renderer. A player (engine/anim) publishes
// its current frame with where it goes: a plane in front of or behind a camera, or the main texture
// of a renderer; the renderer (engine/render) reads them every frame. Both modules stand on core,
// so neither needs an edge to the other. Targets are compared by address against the renderer's
// live cameras and renderers, never dereferenced here.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color32.h"

namespace engine {

class GameObject;

enum class VideoPictureTarget { CameraNearPlane, CameraFarPlane, RendererTexture };

struct VideoPicture {
  VideoPictureTarget target = VideoPictureTarget::CameraNearPlane;
  const GameObject* targetObject = nullptr;  // the camera's object (planes), the renderer's (texture)
  float alpha = 1;                          // the planes' opacity
  int width = 0, height = 0;
  std::shared_ptr<const std::vector<Color32>> pixels;  // width x height, rows from the bottom
  uint64_t version = 0;                                 // changes with the pixels
};

class VideoPictures {
 public:
  // Publishes (or replaces) owner's picture; a picture without pixels withdraws it.
  static void Publish(const void* owner, VideoPicture picture);
  static void Withdraw(const void* owner);
  // Every published picture with its owner, in publishing order.
  static const std::vector<std::pair<const void*, VideoPicture>>& All();
};

}  // namespace engine
