/*
 * Turns the enabled cameras, lights and renderers into a RenderFrame and hands it to the backend.
 * EnsureRegistered hooks RenderNow and RunCaptures into the loop once per play. BuildFrame gathers
 * settings and lights, then calls FillPass for each base camera and the overlays stacked on it;
 * FillPass culls by layer, makes the draw items and sorts them. Lines, particles and video
 * pictures are built per camera because their geometry depends on the view. All of it shares one
 * static SystemState, whose frame is refilled each time.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/core/VideoPictures.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UniversalAdditionalCameraData.h"

namespace engine {
namespace {
struct PendingCapture {
  std::filesystem::path file;
  std::function<void(bool)> done;
};

// State shared by the whole system. The frame and baseCameras persist so their vectors keep
// capacity, and generation tells which play the loop callbacks were added for.
struct SystemState {
  bool registered = false;
  uint64_t generation = 0;
  std::shared_ptr<RenderBackend> backend;
  NullRenderBackend nullBackend;
  RenderFrame frame;
  std::vector<PendingCapture> captures;
  std::vector<Camera*> baseCameras;  // reused
  // The textures video pictures are uploaded into, one per publishing player.
  struct VideoTexture {
    // Only compared, as the key of the publishing player.
    const void* owner = nullptr;
    Ref<Texture2D> texture;
    uint64_t version = 0;
  };
  std::vector<VideoTexture> videoTextures;
  const UiDrawList* ui = nullptr;
};
SystemState& S() {
  static SystemState s;
  return s;
}

// Forgets what belongs to one play. The backend is left alone, so one that was set stays in use.
void ResetRenderState() {
  RenderRegistry::Get().cameras.Clear();
  RenderRegistry::Get().lights.Clear();
  RenderRegistry::Get().renderers.Clear();
  S().captures.clear();
  S().videoTextures.clear();
  S().ui = nullptr;
}
const bool g_resetRegistered = (RegisterStaticReset(&ResetRenderState), true);

const Material& DefaultMaterial() {
  // Draw items hold bare pointers to materials, so this static reference keeps the default alive
  // between frames.
  static const Ref<Material> m = [] {
    Ref<Material> mat = MakeObject<Material>(Shader::Get(ShaderKind::Lit));
    mat->SetName("Default-Material");
    return mat;
  }();
  return *m;
}
const Material& DefaultUnlitMaterial() {
  static const Ref<Material> m = [] {
    Ref<Material> mat = MakeObject<Material>(Shader::Get(ShaderKind::Unlit));
    mat->SetName("Sprites-Default");
    mat->SetFloat(ShaderProperty::Surface(), 1.0f);
    return mat;
  }();
  return *m;
}

bool IsOverlay(Camera* c) {
  auto* data = c->GetComponent<UniversalAdditionalCameraData>();
  return data && data->RenderType() == CameraRenderType::Overlay;
}

// Squared distances sort in the same order as real ones and need no square root; every DrawItem
// distance is squared.
float SqrDistance(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude(); }

void AddLine(RenderFrame& frame, CameraPass& pass, const Camera& cam, const LineRenderer& line, DrawItem item) {
  // Writes two world-space vertices per point into the frame's shared buffers. The band faces one
  // camera, so it is built again for each pass; a single point draws nothing.
  const int count = line.PositionCount();
  if (count < 2) return;
  // A loop repeats its first point at the end: 4 positions give 5 points and 4 segments, with the
  // indices wrapped by the modulo.
  const int points = line.Loop() ? count + 1 : count;
  auto& verts = frame.dynamicVertices;
  auto& idx = frame.dynamicIndices;
  const uint32_t base = static_cast<uint32_t>(verts.size());
  item.firstIndex = static_cast<uint32_t>(idx.size());

  float total = 0;
  for (int i = 1; i < points; ++i) total += Vector3::Distance(line.WorldPosition((i - 1) % count), line.WorldPosition(i % count));
  const Vector3 camForward = cam.GetTransform()->Forward();
  float along = 0;
  Vector3 centre = Vector3::Zero();
  for (int i = 0; i < points; ++i) {
    const Vector3 p = line.WorldPosition(i % count);
    // Inner points take their direction from both neighbours and open ends from their one
    // neighbour. In a loop both copies of point 0 use the last point and point 1, so they get the
    // same direction at the seam.
    const Vector3 prev = line.WorldPosition(i == 0 ? (line.Loop() ? count - 1 : 0) : (i - 1) % count);
    const Vector3 next = line.WorldPosition(i == points - 1 ? (line.Loop() ? 1 % count : count - 1) : (i + 1) % count);
    // Skipped for the first point, whose prev may be the far end of the loop.
    if (i > 0) along += Vector3::Distance(prev, p);
    // Width and colour follow length, not point number: points at 0, 1 and 4 get t = 0, 0.25 and
    // 1. A line of no length uses the start values.
    const float t = total > 0 ? along / total : 0.0f;
    Vector3 tangent = next - prev;
    // Coinciding neighbours give no direction, so a fixed axis stands in and keeps the cross
    // product from vanishing.
    if (tangent.SqrMagnitude() < 1e-12f) tangent = Vector3::Right();
    // The band faces the camera: its side is across both the line and the view ray.
    const Vector3 toCamera = cam.Orthographic() ? -camForward : pass.cameraPosition - p;
    Vector3 side = Vector3::Cross(tangent, toCamera);
    // A line pointing straight at the camera has no side across the view ray, so the up axis is
    // used instead.
    if (side.SqrMagnitude() < 1e-12f) side = Vector3::Cross(tangent, Vector3::Up());
    side = Vector3::Normalize(side) * (Mathf::Lerp(line.StartWidth(), line.EndWidth(), t) * 0.5f);
    const Color c = Color::Lerp(line.StartColor(), line.EndColor(), t);
    verts.push_back({p - side, c});
    verts.push_back({p + side, c});
    centre += p;
  }
  for (int i = 0; i + 1 < points; ++i) {
    const uint32_t a = base + static_cast<uint32_t>(2 * i);
    // Point i owns vertices 2i and 2i + 1, and each segment joins two such pairs with two
    // triangles; 3 points make 6 vertices and 12 indices.
    idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  item.indexCount = static_cast<uint32_t>(idx.size()) - item.firstIndex;
  // The vertices are already in world space, so no further transform may apply.
  item.model = Matrix4x4::Identity();
  // The whole line sorts as one item, by the average of its points.
  item.distance = SqrDistance(centre / static_cast<float>(points), pass.cameraPosition);
  if (item.transparent) pass.transparent.push_back(item);
  else pass.opaque.push_back(item);
}

// Every particle as a square facing the camera (its sides along the camera's right and up).
void AddParticles(RenderFrame& frame, CameraPass& pass, const Camera& cam, const ParticleSystem& system, DrawItem item) {
  if (system.ParticleCount() == 0) return;
  // A scratch buffer kept between calls, so a steady particle count allocates nothing.
  static thread_local std::vector<Particle> particles;
  system.GetParticles(particles);
  auto& verts = frame.dynamicVertices;
  auto& idx = frame.dynamicIndices;
  item.firstIndex = static_cast<uint32_t>(idx.size());
  // All squares share the camera's axes, so they lie parallel to the image plane and need no
  // per-particle rotation.
  const Vector3 right = cam.GetTransform()->Right();
  const Vector3 up = cam.GetTransform()->Up();
  Vector3 centre = Vector3::Zero();
  for (const Particle& p : particles) {
    const Vector3 at = system.WorldPosition(p);
    const float half = system.CurrentSize(p) * 0.5f;
    const Color c = system.CurrentColor(p);
    const Vector3 r = right * half, u = up * half;
    const auto base = static_cast<uint32_t>(verts.size());
    verts.push_back({at - r - u, c});
    verts.push_back({at + r - u, c});
    verts.push_back({at + r + u, c});
    verts.push_back({at - r + u, c});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    centre += at;
  }
  item.indexCount = static_cast<uint32_t>(idx.size()) - item.firstIndex;
  item.model = Matrix4x4::Identity();
  // The system sorts as one item by its average position; its particles are not sorted among
  // themselves. The early return above keeps this division from being by zero.
  item.distance = SqrDistance(centre / static_cast<float>(particles.size()), pass.cameraPosition);
  if (item.transparent) pass.transparent.push_back(item);
  else pass.opaque.push_back(item);
}

// The texture showing a video picture, refreshed when the picture changed; unused ones are dropped.
const Texture2D* VideoTextureFor(const void* owner, const VideoPicture& picture) {
  auto& textures = S().videoTextures;
  auto it = std::find_if(textures.begin(), textures.end(), [&](const auto& t) { return t.owner == owner; });
  if (it == textures.end()) it = textures.insert(textures.end(), SystemState::VideoTexture{owner, nullptr, 0});
  // A change of picture size needs a new texture.
  if (!it->texture || it->texture->Width() != picture.width || it->texture->Height() != picture.height) {
    it->texture = MakeObject<Texture2D>(picture.width, picture.height);
    it->texture->SetWrapMode(TextureWrapMode::Clamp);
    // The new texture holds no picture yet, so the old version must not match in the check below
    // and skip the upload.
    it->version = 0;
  }
  // An unchanged picture is not uploaded again, even when several passes show it.
  if (it->version != picture.version) {
    it->texture->SetPixels(*picture.pixels);
    it->version = picture.version;
  }
  return it->texture.Get();
}

void DropUnusedVideoTextures() {
  auto& textures = S().videoTextures;
  const auto& pictures = VideoPictures::All();
  textures.erase(std::remove_if(textures.begin(), textures.end(), [&](const auto& t) {
    return std::none_of(pictures.begin(), pictures.end(), [&](const auto& p) { return p.first == t.owner; });
  }), textures.end());
}

// A video picture as a quad filling the camera's view, just inside its near or far plane.
void AddVideoPlanes(CameraPass& pass, const Camera& cam, float aspect) {
  for (const auto& [owner, picture] : VideoPictures::All()) {
    // Pictures meant for a renderer are handled by VideoTextureOnRenderer instead.
    if (picture.targetObject != cam.GetGameObject() || picture.target == VideoPictureTarget::RendererTexture) continue;
    const bool near = picture.target == VideoPictureTarget::CameraNearPlane;
    // Both distances lie between the clip planes, so the quad is not cut away: near 0.3 gives
    // 0.45, far 1000 gives 980.
    const float d = near ? cam.NearClipPlane() * 1.5f : cam.FarClipPlane() * 0.98f;
    // The height of the view at distance d: 60 degrees at d = 10 gives about 11.55. An
    // orthographic view is equally high at any distance.
    const float h = cam.Orthographic() ? 2 * cam.OrthographicSize()
                                       : 2 * d * std::tan(cam.FieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float w = h * aspect;
    const Transform* t = cam.GetTransform();
    const Vector3 right = t->Right() * w, up = t->Up() * h, forward = t->Forward();
    const Vector3 centre = t->Position() + forward * d;
    DrawItem item;
    item.mesh = Mesh::Builtin(PrimitiveType::Quad);
    // The quad's sides carry the view's width and height, so the matrix both sizes and places it.
    item.model = Matrix4x4(Vector4(right.x, right.y, right.z, 0), Vector4(up.x, up.y, up.z, 0),
                           Vector4(forward.x, forward.y, forward.z, 0), Vector4(centre.x, centre.y, centre.z, 1));
    item.material = &DefaultUnlitMaterial();
    item.texture = VideoTextureFor(owner, picture);
    item.tint = Color(1, 1, 1, Mathf::Clamp01(picture.alpha));
    item.unlit = true;
    item.transparent = true;
    item.queue = near ? 5000 : 1000;  // in front of everything, or behind everything
    item.distance = d * d;
    pass.transparent.push_back(item);
  }
}

// The video picture a renderer shows as its main texture, or null.
const Texture2D* VideoTextureOnRenderer(const Renderer* r) {
  for (const auto& [owner, picture] : VideoPictures::All()) {
    if (picture.target == VideoPictureTarget::RendererTexture && picture.targetObject == r->GetGameObject()) return VideoTextureFor(owner, picture);
  }
  return nullptr;
}

// Fills one reused pass. The view, projection and culling come from cam, the viewport from
// viewportOf, so an overlay lands in its base camera's rectangle.
void FillPass(RenderFrame& frame, CameraPass& pass, const Camera& cam, const Camera& viewportOf, bool overlay) {
  pass.camera = &cam;
  pass.overlay = overlay;
  pass.opaque.clear();
  pass.transparent.clear();
  const Rect px = viewportOf.PixelRect();
  pass.viewportX = static_cast<int>(std::lround(px.x));
  pass.viewportY = static_cast<int>(std::lround(px.y));
  // Rounds both edges and subtracts, so adjoining viewports meet without a gap: 1001 pixels split
  // in half become 0 to 501 and 501 to 1001.
  pass.viewportWidth = static_cast<int>(std::lround(px.x + px.width)) - pass.viewportX;
  pass.viewportHeight = static_cast<int>(std::lround(px.y + px.height)) - pass.viewportY;
  const float aspect = pass.viewportHeight > 0 ? static_cast<float>(pass.viewportWidth) / static_cast<float>(pass.viewportHeight) : 1.0f;
  pass.view = cam.WorldToCameraMatrix();
  pass.projection = cam.ProjectionMatrix(aspect);
  pass.cameraPosition = cam.GetTransform()->Position();
  pass.clearColor = cam.BackgroundColor();
  pass.skybox = nullptr;
  if (overlay) {
    // An overlay ignores its own clear flags: the base camera's colours stay, and cleared depth
    // lets the overlay draw over them.
    pass.clear = ClearMode::DepthOnly;
  } else {
    switch (cam.ClearFlags()) {
      case CameraClearFlags::Skybox:
        pass.skybox = RenderSettings::Skybox();
        pass.clear = pass.skybox ? ClearMode::Skybox : ClearMode::Color;
        break;
      case CameraClearFlags::SolidColor: pass.clear = ClearMode::Color; break;
      case CameraClearFlags::Depth: pass.clear = ClearMode::DepthOnly; break;
      case CameraClearFlags::Nothing: pass.clear = ClearMode::None; break;
    }
  }

  const int mask = cam.CullingMask();
  for (Renderer* r : RenderRegistry::Get().renderers.Items()) {
    GameObject* go = r->GetGameObject();
    // The mask has one bit per layer: layer 5 is drawn only if the bit of value 32 is set.
    if (!(mask & (1 << go->Layer()))) continue;
    DrawItem item;
    item.sortingOrder = r->SortingOrder();
    const Material* material = r->SharedMaterial();
    // Lines and particles add their own items and continue; sprites and meshes fall through to the
    // shared code at the end of the loop.
    if (auto* line = dynamic_cast<LineRenderer*>(r)) {
      item.material = material ? material : &DefaultUnlitMaterial();
      item.unlit = true;
      item.transparent = item.material->IsTransparent() || line->StartColor().a < 1.0f || line->EndColor().a < 1.0f;
      // An opaque material in queue 2000 moves to 3000 once the line fades, so it is drawn among
      // the transparent items.
      item.queue = item.transparent ? std::max(item.material->RenderQueue(), 3000) : item.material->RenderQueue();
      AddLine(frame, pass, cam, *line, item);
      continue;
    }
    if (auto* particles = dynamic_cast<ParticleSystem*>(r)) {
      item.material = material ? material : &DefaultUnlitMaterial();
      item.unlit = true;
      item.transparent = true;  // particles fade: drawn after the opaque pass, back to front
      item.queue = std::max(item.material->RenderQueue(), 3000);
      AddParticles(frame, pass, cam, *particles, item);
      continue;
    }
    const Transform* t = r->GetTransform();
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
      const Sprite* s = sprite->GetSprite();
      if (!s || !s->Texture()) continue;
      const Vector2 size = s->WorldSize();
      // Moves the quad so that the pivot sits on the object's origin: pivot (0, 0) and size 2 by 1
      // shift it by (1, 0.5).
      const Vector3 offset{(0.5f - s->Pivot().x) * size.x, (0.5f - s->Pivot().y) * size.y, 0};
      // A negative size mirrors the quad. Scale applies before the offset, so a flip turns about
      // the sprite's centre, not its pivot.
      const Vector3 scale{sprite->FlipX() ? -size.x : size.x, sprite->FlipY() ? -size.y : size.y, 1};
      item.mesh = Mesh::Builtin(PrimitiveType::Quad);
      item.model = t->LocalToWorldMatrix() * Matrix4x4::Translate(offset) * Matrix4x4::Scale(scale);
      item.material = material ? material : &DefaultUnlitMaterial();
      item.texture = s->Texture();
      const float tw = static_cast<float>(s->Texture()->Width()), th = static_cast<float>(s->Texture()->Height());
      // Scale first, then offset, as fractions of the texture: a 64 by 32 rect at (128, 0) in a
      // 256 by 256 texture gives (0.25, 0.125, 0.5, 0).
      item.textureST = {s->Rect().width / tw, s->Rect().height / th, s->Rect().x / tw, s->Rect().y / th};
      item.tint = sprite->Color();
      item.unlit = true;
      item.transparent = true;
      item.queue = std::max(item.material->RenderQueue(), 3000);
    } else {
      auto* filter = r->GetComponent<MeshFilter>();
      const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
      if (!mesh || mesh->Triangles().empty()) continue;
      item.mesh = mesh;
      item.model = t->LocalToWorldMatrix();
      item.material = material ? material : &DefaultMaterial();
      item.unlit = item.material->GetShader()->Kind() != ShaderKind::Lit;
      item.transparent = item.material->IsTransparent();
      item.queue = item.material->RenderQueue();
      // A playing picture takes the place of the material's main texture.
      if (const Texture2D* video = VideoTextureOnRenderer(r)) item.texture = video;
    }
    // Here the object's origin stands for the whole item, however large its mesh is.
    item.distance = SqrDistance(item.model.GetPosition(), pass.cameraPosition);
    if (item.transparent) pass.transparent.push_back(item);
    else pass.opaque.push_back(item);
  }
  AddVideoPlanes(pass, cam, aspect);
  // Nearer items come first within a queue, so the depth test can reject hidden pixels behind
  // them. Ties may come out in either order.
  std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.distance < b.distance;
  });
  // Equal items keep their gathering order. A sort by that order as the last key does what a stable
  // sort does without the temporary buffer it would allocate every frame.
  for (size_t i = 0; i < pass.transparent.size(); ++i) pass.transparent[i].order = static_cast<uint32_t>(i);
  std::sort(pass.transparent.begin(), pass.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    // Queue outranks sorting order, which outranks distance: an item in queue 3100 is drawn after
    // one in 3000 even when it is farther away.
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.distance > b.distance) return true;
    if (b.distance > a.distance) return false;
    return a.order < b.order;
  });
}

// Takes the next pass, growing the vector only when all are in use. The reference holds until the
// next call, which may move the vector, so each pass must be filled before another is taken.
CameraPass& NextPass(RenderFrame& frame) {
  if (frame.passCount == frame.passes.size()) frame.passes.emplace_back();
  return frame.passes[frame.passCount++];
}

void RunCaptures() {
  auto& s = S();
  if (s.captures.empty()) return;
  std::vector<PendingCapture> captures;
  // Emptied before any callback runs, so a callback that asks for another screenshot queues it for
  // a later run instead of changing the list being walked.
  captures.swap(s.captures);
  // Read once and shared by all requests; if it fails, every callback is told false.
  Ref<Texture2D> picture = ScreenCapture::CaptureScreenshotAsTexture();
  for (auto& c : captures) {
    const bool ok = picture && picture->WritePNG(c.file);
    if (c.done) c.done(ok);
  }
}
}  // namespace

RenderRegistry& RenderRegistry::Get() {
  static RenderRegistry registry;
  return registry;
}

// Safe to call repeatedly: it acts once per play, and does nothing while no engine exists.
void RenderSystem::EnsureRegistered() {
  Engine* engine = Engine::Current();
  auto& s = S();
  if (!engine || (s.registered && s.generation == engine->Generation())) return;
  s.registered = true;
  s.generation = engine->Generation();
  engine->Loop().Add(LoopPhase::Render, LoopOrder::Renderer, [] { RenderNow(); });
  engine->Loop().Add(LoopPhase::EndOfFrame, 0, [] { RunCaptures(); });
  engine->AddShutdownHook([] {
    auto& st = S();
    // Lets the next play register its own callbacks.
    st.registered = false;
    // The frame points into the scene, which is about to go.
    for (auto& pass : st.frame.passes) {
      pass.opaque.clear();
      pass.transparent.clear();
      pass.camera = nullptr;
      pass.skybox = nullptr;
    }
    // LastFrame then shows no passes, while the emptied ones stay for reuse.
    st.frame.passCount = 0;
    st.videoTextures.clear();
    for (auto& c : st.captures) {
      Log::Error(fmt::format("the screenshot {} was not taken: play stopped first", c.file.string()));
      // Tells waiting callers that their picture will not come.
      if (c.done) c.done(false);
    }
    st.captures.clear();
  });
}

void RenderSystem::SetBackend(std::shared_ptr<RenderBackend> backend) { S().backend = std::move(backend); }

// Falls back to the counting backend, so RenderNow works without a window.
RenderBackend& RenderSystem::Backend() {
  auto& s = S();
  return s.backend ? *s.backend : static_cast<RenderBackend&>(s.nullBackend);
}

const RenderFrame& RenderSystem::LastFrame() { return S().frame; }

// Keeps only the pointer, so the list must stay alive until another or null is set.
void RenderSystem::SetUserInterface(const UiDrawList* list) { S().ui = list; }

void RenderSystem::BuildFrame(RenderFrame& frame, int width, int height) {
  frame.width = width;
  frame.height = height;
  frame.ui = S().ui;
  frame.passCount = 0;
  // All passes append to these buffers, so they are emptied here once and not in FillPass, which
  // would wipe the ranges of earlier cameras.
  frame.dynamicVertices.clear();
  frame.dynamicIndices.clear();
  frame.ambient = RenderSettings::AmbientLight();
  frame.fog = FogData{RenderSettings::Fog(), RenderSettings::GetFogMode(), RenderSettings::FogColor(),
                      RenderSettings::FogDensity(), RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance()};

  frame.lights.clear();
  // Directional lights first, so a crowd of point lights never pushes the sun out.
  for (int pass = 0; pass < 2; ++pass) {
    for (Light* l : RenderRegistry::Get().lights.Items()) {
      const bool directional = l->Type() == LightType::Directional;
      // The first round takes directional lights, the second the others, each in enable order;
      // whatever exceeds MaxLights is left out.
      if (directional != (pass == 0) || static_cast<int>(frame.lights.size()) >= Light::MaxLights) continue;
      const Transform* t = l->GetTransform();
      frame.lights.push_back({directional, t->Position(), t->Forward(), l->Color() * l->Intensity(), l->Range()});
    }
  }

  DropUnusedVideoTextures();
  auto& bases = S().baseCameras;
  bases.clear();
  for (Camera* c : RenderRegistry::Get().cameras.Items()) {
    // Overlay cameras draw only through the stack of a base camera.
    if (!IsOverlay(c)) bases.push_back(c);
  }
  // By depth, equal depths in registration order. The base cameras are few; an insertion sort keeps
  // them stable without the buffer std::stable_sort allocates every frame.
  for (size_t i = 1; i < bases.size(); ++i) {
    Camera* c = bases[i];
    size_t j = i;
    // The strict comparison keeps equal depths in place: A at 1, B at 0 and C at 0 become B, C, A.
    for (; j > 0 && c->Depth() < bases[j - 1]->Depth(); --j) bases[j] = bases[j - 1];
    bases[j] = c;
  }
  for (Camera* base : bases) {
    FillPass(frame, NextPass(frame), *base, *base, false);
    auto* data = base->GetComponent<UniversalAdditionalCameraData>();
    if (!data) continue;
    for (const Ref<Camera>& overlay : data->StackCameras()) {
      Camera* c = overlay.Get();
      // Skips lost references, the base itself, disabled cameras and those not marked overlay. The
      // rest follow their base directly, in stack order, before the next base camera.
      if (!c || c == base || !c->IsActiveAndEnabled() || !IsOverlay(c)) continue;
      FillPass(frame, NextPass(frame), *c, *base, true);
    }
  }
}

void RenderSystem::RenderNow() {
  auto& s = S();
  BuildFrame(s.frame, Screen::Width(), Screen::Height());
  Backend().Render(s.frame);
}

// Only queues the request; RunCaptures takes the picture in the EndOfFrame phase and then calls
// done. With no engine, done gets false at once.
void ScreenCapture::CaptureScreenshot(const std::filesystem::path& file, std::function<void(bool)> done) {
  if (!Engine::Current()) {
    Log::Error(fmt::format("the screenshot {} was not taken: nothing is playing", file.string()));
    if (done) done(false);
    return;
  }
  RenderSystem::EnsureRegistered();
  S().captures.push_back({file, std::move(done)});
}

Ref<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
  // At least one pixel each way, so an empty screen still gives a valid texture size.
  Ref<Texture2D> picture = MakeObject<Texture2D>(std::max(1, Screen::Width()), std::max(1, Screen::Height()));
  if (!RenderSystem::Backend().ReadPixels(*picture)) {
    Log::Error("cannot capture the screen: the headless renderer keeps no pixels (run with a window)");
    return nullptr;
  }
  return picture;
}

}  // namespace engine
