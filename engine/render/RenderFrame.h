#pragma once
// RenderFrame: what one frame draws, gathered from the scene by the render system and handed to the
// backend (OpenGL, or the null backend that only counts). Backends read it; they never read the scene.
// Vectors are reused from frame to frame, so a steady scene allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Texture2D;

enum class ClearMode { Skybox, Color, DepthOnly, None };

// One mesh (or a range of the frame's dynamic geometry) with its world matrix and material.
struct DrawItem {
  const Mesh* mesh = nullptr;      // null: dynamic geometry [firstIndex, firstIndex + indexCount)
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Matrix4x4 model;
  const Material* material = nullptr;
  const Texture2D* texture = nullptr;  // sprite texture (overrides the material's main texture)
  Vector4 textureST{1, 1, 0, 0};       // sprite rect within its texture
  Color tint{1, 1, 1, 1};              // sprite colour
  bool unlit = false;                  // sprites and lines are never lit
  bool transparent = false;
  int queue = 2000;
  int sortingOrder = 0;
  float distance = 0;                  // from the camera, for back-to-front transparency
  uint32_t order = 0;                  // place in its pass's list before sorting: equal items keep it
};

struct DynamicVertex {
  Vector3 position;
  Color color;
};

struct LightData {
  bool directional = true;
  Vector3 position;
  Vector3 direction;  // the way the light travels (directional)
  Color color;        // colour times intensity
  float range = 10;
};

struct CameraPass {
  const Camera* camera = nullptr;
  bool overlay = false;
  int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;  // pixels, bottom left origin
  Matrix4x4 view;
  Matrix4x4 projection;
  Vector3 cameraPosition;
  ClearMode clear = ClearMode::Color;
  Color clearColor;
  const Material* skybox = nullptr;
  std::vector<DrawItem> opaque;       // front to back
  std::vector<DrawItem> transparent;  // by queue, sorting order, then back to front
};

struct FogData {
  bool enabled = false;
  FogMode mode = FogMode::ExponentialSquared;
  Color color;
  float density = 0.01f, start = 0, end = 300;
};

// The user interface, drawn after every camera in screen pixels (origin bottom left, y up). Its owner
// (the UI toolkit) rebuilds it only when something on a canvas changed and bumps `version` then, so a
// backend uploads it again only when it differs from what it drew last.
struct UiVertex {
  Vector2 position;  // pixels
  Vector2 uv;
  Color32 color;
};
struct UiBatch {
  const Texture2D* texture = nullptr;  // null: untextured (white)
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clip = false;  // scissor to the clip rectangle (pixels)
  int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};
struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;  // in draw order: one draw call each
  uint64_t version = 0;
};

struct RenderFrame {
  int width = 0, height = 0;
  const UiDrawList* ui = nullptr;  // null: no user interface this frame
  std::vector<CameraPass> passes;
  size_t passCount = 0;  // passes[0..passCount) are this frame's; the rest are kept for reuse
  std::vector<LightData> lights;
  Color ambient;
  FogData fog;
  std::vector<DynamicVertex> dynamicVertices;  // lines, facing each camera
  std::vector<uint32_t> dynamicIndices;
};

// The interface every backend implements.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws one frame into the screen.
  virtual void Render(const RenderFrame& frame) = 0;
  // Reads the last drawn frame's pixels into a texture of the screen's size; false when the backend
  // keeps no pixels (the null backend).
  virtual bool ReadPixels(Texture2D& target) = 0;
};

}  // namespace engine
