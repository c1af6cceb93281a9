/*
 * Draws a complete frame through OpenGL 3.3 from a RenderFrame that already holds the camera
 * passes, lights, fog, line geometry and user interface. Render drives the rest: it uploads the
 * dynamic geometry, renders a shadow map, then for each pass clears, draws the sky if asked, sets
 * the shared uniforms and draws opaque before transparent items, with the interface last. Meshes
 * and textures reach the GPU the first time they are drawn and again when their version changes;
 * uploads unused for a while are freed. The helpers share GL state such as the current program,
 * active texture unit and depth mask, so their order matters, and the context must be current for
 * construction, use and destruction.
 */
#include "engine/render/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <fmt/format.h>
#include <unordered_map>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// The attribute locations are a contract with MeshFor and with the line vertex array, which
// supplies just 0 and 3. The texture transform scales first and then offsets: u = 0.5 with scale 2
// and offset 0.25 gives 1.25. Camera space looks down -Z, so a view z of -10 becomes a fog
// distance of 10.
constexpr const char* SurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTextureST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out float vDistance;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec4 view = uView * world;
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUV = aUV * uTextureST.xy + uTextureST.zw;
  vColor = aColor;
  vDistance = -view.z;
  gl_Position = uProjection * view;
}
)";

// The shadow map's pass: depth only, from the light.
constexpr const char* DepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";
// Empty on purpose: the shadow framebuffer has no colour attachment, and depth is written without
// any help from the fragment stage.
constexpr const char* DepthFragment = R"(#version 330 core
void main() {}
)";
// Side of the square shadow map in texels. It is stretched over twice the radius computed in
// RenderShadowMap, so radius 4 gives 8 / 2048, about 0.004 world units per texel.
constexpr int ShadowMapSize = 2048;

// Order matters here: lighting scales the base colour, emission is added unlit, and fog then
// covers both. Point lights fade to zero at their range: at distance 5 with range 10 the factor is
// (1 - 25/100) squared, about 0.56. Linear fog from 10 to 50 keeps (50 - 20) / 40 = 0.75 of the
// surface at distance 20. Points outside the shadow map count as lit, and the bias grows as the
// surface turns from the light, to keep it from shadowing itself. The light arrays hold 8, the
// same limit as SetFrameUniforms.
constexpr const char* SurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vDistance;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uFade;              // "_Fade": multiplies alpha (1 when the material has none)
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform bool uLit;
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // w = 1: point light at xyz; w = 0: directional
uniform vec3 uLightDirection[8];
uniform vec3 uLightColor[8];
uniform float uLightRange[8];
uniform vec3 uAmbient;
uniform int uFogMode;             // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;          // density, start, end
uniform bool uHasShadow;          // light 0 (directional) casts shadows through uShadowMap
uniform mat4 uShadowViewProjection;
uniform sampler2D uShadowMap;
out vec4 fragColor;
// Share of light 0 that reaches this point: 3x3 comparisons around it soften the edge.
float ShadowVisibility(vec3 n, vec3 toLight) {
  vec4 ls = uShadowViewProjection * vec4(vWorld, 1.0);
  vec3 p = ls.xyz / ls.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = max(0.004 * (1.0 - dot(n, toLight)), 0.0008);
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      lit += p.z - bias <= texture(uShadowMap, p.xy + vec2(x, y) * texel * 1.5).r ? 1.0 : 0.0;
  return lit / 9.0;
}
void main() {
  vec4 base = uColor * vColor;
  if (uHasTexture) base *= texture(uTexture, vUV);
  vec3 rgb = base.rgb;
  if (uLit) {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
      vec3 toLight;
      float attenuation = 1.0;
      if (uLightPosition[i].w > 0.5) {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float dist = length(d);
        toLight = dist > 0.0 ? d / dist : vec3(0.0, 1.0, 0.0);
        float f = clamp(1.0 - (dist * dist) / (uLightRange[i] * uLightRange[i]), 0.0, 1.0);
        attenuation = f * f;
      } else {
        toLight = -uLightDirection[i];
        if (i == 0 && uHasShadow) attenuation = ShadowVisibility(n, toLight);
      }
      light += uLightColor[i] * max(dot(n, toLight), 0.0) * attenuation;
    }
    rgb = base.rgb * light;
  }
  rgb += uEmission;
  if (uFogMode != 0) {
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.z - vDistance) / max(uFogParams.z - uFogParams.y, 1e-5), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * vDistance);
    else { float e = uFogParams.x * vDistance; f = exp(-e * e); }
    rgb = mix(uFogColor, rgb, f);
  }
  fragColor = vec4(rgb, base.a * uFade);
}
)";

// Builds one triangle larger than the screen from the vertex index alone: indices 0, 1 and 2 give
// (-1, -1), (3, -1) and (-1, 3), so no vertex buffer is needed. Unprojecting the near and far
// points of each corner and subtracting them gives a view direction free of the camera's position.
constexpr const char* SkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vDirection = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// With a texture, the direction is looked up as longitude and latitude: +Z lands at the centre
// (0.5, 0.5) and straight up at v = 1. Without one, the height of the direction blends from the
// equator colour, so y = 0.5 is halfway to the sky colour and y = -0.5 halfway to the ground
// colour.
constexpr const char* SkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uSky;
uniform vec3 uEquator;
uniform vec3 uGround;
uniform vec4 uTint;
uniform sampler2D uTexture;
uniform bool uHasTexture;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  vec3 rgb;
  if (uHasTexture) {
    vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, asin(clamp(d.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    rgb = texture(uTexture, uv).rgb;
  } else {
    rgb = d.y >= 0.0 ? mix(uEquator, uSky, d.y) : mix(uEquator, uGround, -d.y);
  }
  fragColor = vec4(rgb * uTint.rgb, 1.0);
}
)";

// The user interface: screen pixels to clip space, texture times vertex colour.
constexpr const char* UiVertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// An untextured batch is drawn in its plain vertex colour, which is why uHasTexture must be set
// for each batch.
constexpr const char* UiFragmentSource = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uHasTexture;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uHasTexture) c *= texture(uTexture, vUV);
  fragColor = c;
}
)";

// Returns a shader object the caller must delete. On failure the object is deleted before the
// throw, and the message carries the driver's log, cut to the buffer's size.
GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw InvalidOperationException(fmt::format("the renderer's shader did not compile: {}", log));
  }
  return s;
}

// Compiles both stages and links them into a program that the caller owns.
GLuint Link(const char* vs, const char* fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs);
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are just marked for deletion here; GL frees them together with the program,
  // so nobody has to keep their names.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw InvalidOperationException(fmt::format("the renderer's shaders did not link: {}", log));
  }
  return p;
}

// Frames an upload may go unused before it is freed.
constexpr uint64_t EvictAfterFrames = 300;

// GPU copy of one mesh. A vao of 0 marks an entry that has just been created and has no GL objects
// yet; version is the mesh version last uploaded, and lastUsed the frame that Evict measures from.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  bool hasColors = false;
  uint64_t version = 0;
  uint64_t lastUsed = 0;
  const Mesh* key = nullptr;
};

// GPU copy of one texture, with the same rules: id 0 means not created yet, and a version mismatch
// means the pixels must be sent again.
struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  uint64_t lastUsed = 0;
};
}  // namespace

// All GL objects and the cached state behind the backend. The objects are created in the backend's
// constructor, except the shadow target and the mesh and texture uploads, which are made on first
// need; the backend's destructor releases them.
struct GlRenderBackend::Impl {
  GLuint surface = 0, sky = 0, skyVao = 0;
  GLuint lineVao = 0, lineVbo = 0, lineIbo = 0;
  size_t lineVboSize = 0, lineIboSize = 0;
  GLuint ui = 0, uiVao = 0, uiVbo = 0, uiIbo = 0;
  // -1 is the location GL silently ignores, so setting a uniform that the linker dropped does no
  // harm.
  GLint uiScreen = -1, uiTexture = -1, uiHasTexture = -1;
  size_t uiVboSize = 0, uiIboSize = 0;
  // Identity of the list last uploaded. It is compared but not dereferenced, so it does not keep
  // the list alive.
  const UiDrawList* uiUploaded = nullptr;
  uint64_t uiVersion = 0;
  std::unordered_map<int, GpuMesh> meshes;      // by instance id (never reused)
  std::unordered_map<int, GpuTexture> textures;
  // Counts Render calls. It is the clock for lastUsed and eviction, and is raised before any
  // drawing, so the first frame is 1.
  uint64_t frame = 0;
  int width = 0, height = 0;

  // The constructor fills this by position from a braced list. All members have the same type, so
  // a changed order would still compile and send values to the wrong uniforms; keep both lists in
  // step.
  struct Uniforms {
    GLint model, view, projection, normalMatrix, textureST, color, emission, texture, hasTexture, lit, lightCount,
        lightPosition, lightDirection, lightColor, lightRange, ambient, fogMode, fogColor, fogParams, hasShadow,
        shadowViewProjection, shadowMap, fade;
  } u{};
  GLuint depth = 0, shadowFbo = 0, shadowTexture = 0;
  GLint depthModel = -1, depthViewProjection = -1;
  // Result of RenderShadowMap for the current frame, read by SetFrameUniforms together with the
  // matrix below.
  bool hasShadow = false;
  Matrix4x4 shadowViewProjection = Matrix4x4::Identity();

  // Renders the depth of the first pass's opaque meshes from the first light, when it is directional,
  // over a square that holds them all.
  void RenderShadowMap(const RenderFrame& f) {
    // Cleared first, so that each early return below leaves the frame drawn without shadows
    // instead of with an old map.
    hasShadow = false;
    if (f.lights.empty() || !f.lights[0].directional || f.passCount == 0) return;
    const CameraPass& pass = f.passes[0];
    // Inverted bounds: the first point replaces both ends. They must not be used when no item was
    // counted, hence the return on a count of 0.
    Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    int count = 0;
    for (const DrawItem& item : pass.opaque) {
      // Line geometry and unlit items cast no shadow. The drawing loop below has to use the same
      // test, or it would draw items the bounds do not know about.
      if (!item.mesh || item.unlit) continue;
      // The last column of the model matrix is the item's origin in the world; the bounds are
      // built from these origins, not from the vertices.
      const Vector3 c(item.model(0, 3), item.model(1, 3), item.model(2, 3));
      lo = Vector3::Min(lo, c);
      hi = Vector3::Max(hi, c);
      ++count;
    }
    if (count == 0) return;
    const Vector3 centre = (lo + hi) * 0.5f;
    // Half the diagonal of the bounds plus a margin of one unit: origins 6 apart give 3 + 1 = 4,
    // and a single mesh gives 1, so the projection cannot collapse to zero size.
    const float radius = std::max((hi - lo).Magnitude() * 0.5f + 1.0f, 1.0f);
    Vector3 dir = f.lights[0].direction.Normalized();
    // A usable direction has length 1 after normalising; one that stayed near zero cannot orient
    // the light's view.
    if (dir.SqrMagnitude() < 0.5f) return;
    // With the light almost vertical, the usual up vector would be nearly parallel to the view
    // direction and could not fix the view's roll, so Z takes its place.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3::Up();
    // The eye stands two radii behind the centre and the far plane lies at four, which puts the
    // centre in the middle of the depth range. For radius 4 that is 8 units back with depth
    // running to 16.
    const Matrix4x4 pose = Matrix4x4::LookAt(centre - dir * (radius * 2.0f), centre, up);
    // The pose looks along +Z while the projection expects a view down -Z; the scale flips that
    // axis after the world has been moved into the light's space.
    const Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * pose.Inverse();
    const Matrix4x4 projection = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.0f);
    shadowViewProjection = projection * view;
    // Created on the first frame that needs a shadow and reused from then on, since its size is
    // fixed.
    if (shadowFbo == 0) {
      glGenFramebuffers(1, &shadowFbo);
      glGenTextures(1, &shadowTexture);
      glBindTexture(GL_TEXTURE_2D, shadowTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                   nullptr);
      // The shader compares depths itself and then averages the results; filtering would blend the
      // depths before the comparison. A filter without mipmaps is also needed because just level 0
      // exists.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
      // Without a colour attachment the draw and read buffers must be off, or GL 3.3 reports the
      // framebuffer as incomplete.
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Back to the window's framebuffer before giving up, or the passes would draw into the
      // shadow target.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    // Render has the scissor test on, and it limits clears as well as draws, so the rectangle must
    // be widened to the whole map. The passes set their own viewport and scissor afterwards.
    glScissor(0, 0, ShadowMapSize, ShadowMapSize);
    // A depth clear has no effect while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depth);
    glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, shadowViewProjection.Data());
    for (const DrawItem& item : pass.opaque) {
      if (!item.mesh || item.unlit) continue;
      glUniformMatrix4fv(depthModel, 1, GL_FALSE, item.model.Data());
      const GpuMesh& g = MeshFor(*item.mesh);
      glBindVertexArray(g.vao);
      glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    hasShadow = true;
  }
  struct SkyUniforms {
    GLint inverseViewProjection, skyColor, equator, ground, tint, texture, hasTexture;
  } su{};

  // Returns the upload for a mesh, creating or refreshing it when needed, and marks it as used
  // this frame. The reference points into the map and stays valid when other meshes are added, but
  // not once Evict removes the entry.
  const GpuMesh& MeshFor(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.GetInstanceID()];
    g.lastUsed = frame;
    if (g.vao != 0 && g.version == mesh.Version()) return g;
    if (g.vao == 0) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    g.version = mesh.Version();
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& uv = mesh.UV();
    const auto& c = mesh.Colors();
    // Colours are taken all or nothing: their count must equal the vertex count, otherwise each
    // vertex becomes white, the neutral factor in the shader. Missing normals and UVs are filled
    // in per vertex instead.
    g.hasColors = c.size() == v.size() && !v.empty();
    // Interleaved: position 3, normal 3, uv 2, colour 4.
    std::vector<float> data;
    data.reserve(v.size() * 12);
    for (size_t i = 0; i < v.size(); ++i) {
      const Vector3 nn = i < n.size() ? n[i] : Vector3::Up();
      const Vector2 tt = i < uv.size() ? uv[i] : Vector2{0, 0};
      const Color cc = g.hasColors ? c[i] : Color::White();
      data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, tt.x, tt.y, cc.r, cc.g, cc.b, cc.a});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so this must happen while that array
    // is bound; drawing later needs just the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(uint32_t)),
                 mesh.Triangles().data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    // Component counts for attributes 0 to 3. The running offset gives 0, 3, 6 and 8 floats in a
    // vertex of 12, or 48 bytes; it must match the order of the insert above.
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
      offset += static_cast<size_t>(sizes[a]);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.Triangles().size());
    return g;
  }

  // Returns the GL name for a texture, uploading it when it is new or its version moved on. Filter
  // and wrap settings are applied during an upload, so they too follow the version. An upload
  // binds to the active texture unit, so callers select unit 0 first and then bind the returned
  // name themselves, as the cached path binds nothing.
  GLuint TextureFor(const Texture2D& tex) {
    GpuTexture& g = textures[tex.GetInstanceID()];
    g.lastUsed = frame;
    if (g.id != 0 && g.version == tex.Version()) return g.id;
    if (g.id == 0) glGenTextures(1, &g.id);
    g.version = tex.Version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.Width(), tex.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.Pixels().data());
    // Filter modes other than Point become linear, and wrap modes other than Repeat clamp to the
    // edge. No mipmaps are uploaded, so the minifying filter must be one that does not ask for
    // them.
    const GLint filter = tex.GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = tex.WrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
  }

  // Frees uploads not drawn for more than EvictAfterFrames frames. Render calls this every 60
  // frames, so an upload last used in frame 10 survives the check at 300 (age 290) and goes at 360
  // (age 350). If its mesh or texture is drawn again, the lookup finds a fresh entry and uploads
  // anew.
  void Evict() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (frame - it->second.lastUsed > EvictAfterFrames) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        // erase returns the next entry, so the iterator must not be advanced as well.
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (frame - it->second.lastUsed > EvictAfterFrames) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Copies the frame's dynamic vertices and indices into one shared buffer pair, from which Draw
  // takes index ranges for items without a mesh. Called once before the passes, since items of
  // different passes may refer to it.
  void UploadLines(const RenderFrame& f) {
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    const size_t vbytes = f.dynamicVertices.size() * sizeof(DynamicVertex);
    if (vbytes > lineVboSize) {
      // Grows to the larger of the need and twice the old size, so repeated growth stays rare:
      // from 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000. The buffer keeps
      // its name, so the attribute pointers stored in the vertex array stay valid.
      lineVboSize = std::max(vbytes, lineVboSize * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVboSize), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), f.dynamicVertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIbo);
    const size_t ibytes = f.dynamicIndices.size() * sizeof(uint32_t);
    if (ibytes > lineIboSize) {
      lineIboSize = std::max(ibytes, lineIboSize * 2);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineIboSize), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), f.dynamicIndices.data());
    glBindVertexArray(0);
  }

  // Uploads the UI geometry when it changed since the last frame.
  void UploadUi(const UiDrawList& list) {
    // Both address and version must match. Whoever changes a list must also change its version, or
    // the old geometry stays on screen.
    if (&list == uiUploaded && list.version == uiVersion) return;
    uiUploaded = &list;
    uiVersion = list.version;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const size_t vbytes = list.vertices.size() * sizeof(UiVertex);
    if (vbytes > uiVboSize) {
      uiVboSize = std::max(vbytes, uiVboSize * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboSize), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    const size_t ibytes = list.indices.size() * sizeof(uint32_t);
    if (ibytes > uiIboSize) {
      uiIboSize = std::max(ibytes, uiIboSize * 2);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIboSize), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.indices.data());
    glBindVertexArray(0);
  }

  // One draw call per batch, alpha blended over everything the cameras drew.
  void DrawUi(const RenderFrame& f) {
    const UiDrawList& list = *f.ui;
    if (list.batches.empty()) return;
    UploadUi(list);
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour blends as usual, but alpha uses a factor of one for the source so that coverage adds
    // up: alpha 0.5 over 0.5 gives 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui);
    // The shader divides by this size, so a window of zero width or height is raised to 1.
    glUniform2f(uiScreen, static_cast<float>(std::max(f.width, 1)), static_cast<float>(std::max(f.height, 1)));
    glUniform1i(uiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    for (const UiBatch& b : list.batches) {
      if (b.indexCount == 0) continue;
      if (b.clip) {
        // GL rejects a negative scissor size and would keep the previous rectangle; clamped to 0,
        // the batch is cut away completely.
        glScissor(b.clipX, b.clipY, std::max(b.clipWidth, 0), std::max(b.clipHeight, 0));
      } else {
        glScissor(0, 0, f.width, f.height);
      }
      glUniform1i(uiHasTexture, b.texture ? 1 : 0);
      if (b.texture) glBindTexture(GL_TEXTURE_2D, TextureFor(*b.texture));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    }
    glDisable(GL_BLEND);
    // Writes must be on again for the next frame, whose first clear in Render relies on it to
    // clear depth.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
  }

  // Fills the pass's viewport with the skybox material. Needs a non-null skybox, and runs after
  // the depth clear and before SetFrameUniforms, because it switches to the sky program.
  void DrawSky(const CameraPass& pass) {
    const Material& m = *pass.skybox;
    glUseProgram(sky);
    const Matrix4x4 inv = (pass.projection * pass.view).Inverse();
    glUniformMatrix4fv(su.inverseViewProjection, 1, GL_FALSE, inv.Data());
    // A material may lack any of the gradient colours; each missing one gets its own default.
    auto colorOr = [&](int id, Color fallback) { return m.HasProperty(id) ? m.GetColor(id) : fallback; };
    const Color skyC = colorOr(ShaderProperty::SkyColor(), {0.36f, 0.55f, 0.85f, 1});
    const Color eq = colorOr(ShaderProperty::EquatorColor(), {0.75f, 0.8f, 0.85f, 1});
    const Color gr = colorOr(ShaderProperty::GroundColor(), {0.35f, 0.33f, 0.3f, 1});
    const Color tint = m.Color();
    glUniform3f(su.skyColor, skyC.r, skyC.g, skyC.b);
    glUniform3f(su.equator, eq.r, eq.g, eq.b);
    glUniform3f(su.ground, gr.r, gr.g, gr.b);
    glUniform4f(su.tint, tint.r, tint.g, tint.b, tint.a);
    const Texture2D* tex = m.MainTexture();
    glUniform1i(su.hasTexture, tex ? 1 : 0);
    if (tex) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureFor(*tex));
      glUniform1i(su.texture, 0);
    }
    // The sky neither tests nor writes depth, so whatever the pass draws afterwards appears in
    // front of it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // The array has no attributes, but a core profile refuses to draw without a bound one.
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
  }

  // Sets what all items of a pass have in common and leaves the surface program current, which
  // Draw depends on. Run it after RenderShadowMap, whose result it passes on.
  void SetFrameUniforms(const RenderFrame& f, const CameraPass& pass) {
    glUseProgram(surface);
    glUniformMatrix4fv(u.view, 1, GL_FALSE, pass.view.Data());
    glUniformMatrix4fv(u.projection, 1, GL_FALSE, pass.projection.Data());
    // Lights beyond the first 8 are ignored, so their order in the frame decides which ones count;
    // light 0 is the one that can cast the shadow.
    const int count = static_cast<int>(std::min<size_t>(f.lights.size(), 8));
    glUniform1i(u.lightCount, count);
    // Flat arrays in the layout GL expects: light 2 has its position at 8 to 11 and its colour at
    // 6 to 8.
    float pos[32] = {}, dir[24] = {}, col[24] = {}, range[8] = {};
    for (int i = 0; i < count; ++i) {
      const LightData& l = f.lights[static_cast<size_t>(i)];
      pos[i * 4 + 0] = l.position.x;
      pos[i * 4 + 1] = l.position.y;
      pos[i * 4 + 2] = l.position.z;
      pos[i * 4 + 3] = l.directional ? 0.0f : 1.0f;
      dir[i * 3 + 0] = l.direction.x;
      dir[i * 3 + 1] = l.direction.y;
      dir[i * 3 + 2] = l.direction.z;
      col[i * 3 + 0] = l.color.r;
      col[i * 3 + 1] = l.color.g;
      col[i * 3 + 2] = l.color.b;
      // The shader divides by the squared range, so zero must not get through.
      range[i] = std::max(l.range, 1e-4f);
    }
    glUniform4fv(u.lightPosition, 8, pos);
    glUniform3fv(u.lightDirection, 8, dir);
    glUniform3fv(u.lightColor, 8, col);
    glUniform1fv(u.lightRange, 8, range);
    glUniform3f(u.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
    // The enum's numbers go straight to the shader, so they must agree with its 1, 2 and 3; 0 is
    // kept for no fog.
    glUniform1i(u.fogMode, f.fog.enabled ? static_cast<int>(f.fog.mode) : 0);
    glUniform3f(u.fogColor, f.fog.color.r, f.fog.color.g, f.fog.color.b);
    glUniform3f(u.fogParams, f.fog.density, f.fog.start, f.fog.end);
    glUniform1i(u.texture, 0);
    glUniform1i(u.hasShadow, hasShadow ? 1 : 0);
    glUniformMatrix4fv(u.shadowViewProjection, 1, GL_FALSE, shadowViewProjection.Data());
    // The shadow map has unit 1 to itself, so binding item textures on unit 0 does not disturb it.
    // Unit 0 is made active again below for those bindings.
    glUniform1i(u.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, hasShadow ? shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);
  }

  void Draw(const DrawItem& item) {
    const Material& m = *item.material;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, item.model.Data());
    // The inverse transpose keeps normals perpendicular when the scale is uneven: stretching x by
    // 2 turns the normal (1, 1, 0) into (0.5, 1, 0) before the shader normalises it.
    const Matrix4x4 normal = item.model.Inverse().Transpose();
    // Listed column by column, the order GL reads when told not to transpose.
    const float n3[9] = {normal(0, 0), normal(1, 0), normal(2, 0), normal(0, 1), normal(1, 1),
                         normal(2, 1), normal(0, 2), normal(1, 2), normal(2, 2)};
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, n3);
    const Color c = m.Color() * item.tint;
    glUniform4f(u.color, c.r, c.g, c.b, c.a);
    const Color e = m.HasProperty(ShaderProperty::EmissionColor()) ? m.GetColor(ShaderProperty::EmissionColor()) : Color::Clear();
    glUniform3f(u.emission, e.r, e.g, e.b);
    glUniform1f(u.fade, m.HasProperty(ShaderProperty::Fade()) ? m.GetFloat(ShaderProperty::Fade()) : 1.0f);
    glUniform1i(u.lit, item.unlit ? 0 : 1);
    // The item's own texture takes precedence over the material's. The choice of scale and offset
    // below follows the same test, so a texture is not paired with the other one's transform.
    const Texture2D* tex = item.texture ? item.texture : m.MainTexture();
    glUniform1i(u.hasTexture, tex ? 1 : 0);
    if (tex) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureFor(*tex));
    }
    if (item.texture) {
      glUniform4f(u.textureST, item.textureST.x, item.textureST.y, item.textureST.z, item.textureST.w);
    } else {
      const int id = ShaderProperty::MainTex();
      const Vector2 s = m.GetTextureScale(id), o = m.GetTextureOffset(id);
      glUniform4f(u.textureST, s.x, s.y, o.x, o.y);
    }
    if (item.mesh) {
      const GpuMesh& g = MeshFor(*item.mesh);
      if (!g.hasColors) glVertexAttrib4f(3, 1, 1, 1, 1);
      glBindVertexArray(g.vao);
      glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
      // The line vertex array has no normal or UV arrays, so GL uses these constants for every
      // vertex: a normal pointing up and UV (0, 0).
      glVertexAttrib3f(1, 0, 1, 0);
      glVertexAttrib2f(2, 0, 0);
      glBindVertexArray(lineVao);
      // The offset is counted in bytes, not indices: firstIndex 6 starts at byte 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(item.firstIndex) * sizeof(uint32_t)));
    }
  }
};

// Links the programs, looks up their uniforms and records the vertex layouts for lines and the
// interface. Buffers stay empty until the first upload. Throws when a shader fails to compile or
// link.
GlRenderBackend::GlRenderBackend() : m_impl(std::make_unique<Impl>()) {
  Impl& s = *m_impl;
  s.surface = Link(SurfaceVertex, SurfaceFragment);
  s.sky = Link(SkyVertex, SkyFragment);
  auto loc = [&](const char* name) { return glGetUniformLocation(s.surface, name); };
  s.u = {loc("uModel"),          loc("uView"),         loc("uProjection"),      loc("uNormalMatrix"),
         loc("uTextureST"),      loc("uColor"),        loc("uEmission"),        loc("uTexture"),
         loc("uHasTexture"),     loc("uLit"),          loc("uLightCount"),      loc("uLightPosition"),
         loc("uLightDirection"), loc("uLightColor"),   loc("uLightRange"),      loc("uAmbient"),
         loc("uFogMode"),        loc("uFogColor"),     loc("uFogParams"),       loc("uHasShadow"),
         loc("uShadowViewProjection"), loc("uShadowMap"), loc("uFade")};
  s.depth = Link(DepthVertex, DepthFragment);
  s.depthModel = glGetUniformLocation(s.depth, "uModel");
  s.depthViewProjection = glGetUniformLocation(s.depth, "uLightViewProjection");
  auto sloc = [&](const char* name) { return glGetUniformLocation(s.sky, name); };
  s.su = {sloc("uInverseViewProjection"), sloc("uSky"), sloc("uEquator"), sloc("uGround"),
          sloc("uTint"), sloc("uTexture"), sloc("uHasTexture")};
  glGenVertexArrays(1, &s.skyVao);
  glGenVertexArrays(1, &s.lineVao);
  glGenBuffers(1, &s.lineVbo);
  glGenBuffers(1, &s.lineIbo);
  glBindVertexArray(s.lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.lineVbo);
  // Bound while the vertex array is, so the array remembers it; the interface buffers below follow
  // the same pattern.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.lineIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<const void*>(offsetof(DynamicVertex, position)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<const void*>(offsetof(DynamicVertex, color)));
  glBindVertexArray(0);
  s.ui = Link(UiVertexSource, UiFragmentSource);
  s.uiScreen = glGetUniformLocation(s.ui, "uScreen");
  s.uiTexture = glGetUniformLocation(s.ui, "uTexture");
  s.uiHasTexture = glGetUniformLocation(s.ui, "uHasTexture");
  glGenVertexArrays(1, &s.uiVao);
  glGenBuffers(1, &s.uiVbo);
  glGenBuffers(1, &s.uiIbo);
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Colour bytes are normalised on the way in, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
}

GlRenderBackend::~GlRenderBackend() {
  Impl& s = *m_impl;
  for (auto& [id, g] : s.meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  for (auto& [id, t] : s.textures) glDeleteTextures(1, &t.id);
  glDeleteVertexArrays(1, &s.skyVao);
  glDeleteVertexArrays(1, &s.lineVao);
  glDeleteBuffers(1, &s.lineVbo);
  glDeleteBuffers(1, &s.lineIbo);
  glDeleteVertexArrays(1, &s.uiVao);
  glDeleteBuffers(1, &s.uiVbo);
  glDeleteBuffers(1, &s.uiIbo);
  glDeleteProgram(s.ui);
  // Still 0 when no frame needed a shadow.
  if (s.shadowFbo) glDeleteFramebuffers(1, &s.shadowFbo);
  if (s.shadowTexture) glDeleteTextures(1, &s.shadowTexture);
  glDeleteProgram(s.depth);
  glDeleteProgram(s.surface);
  glDeleteProgram(s.sky);
}

// The driver may return null here, for instance after a GL error, and a std::string must not be
// built from null.
std::string GlRenderBackend::RendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

void GlRenderBackend::Render(const RenderFrame& f) {
  Impl& s = *m_impl;
  ++s.frame;
  s.width = f.width;
  s.height = f.height;
  glDisable(GL_CULL_FACE);  // left-handed meshes under a mirrored view: draw both sides, depth sorts it out
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a later item at exactly the same depth draw over an earlier one.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_SCISSOR_TEST);
  s.UploadLines(f);
  // Must come before the passes: it changes framebuffer, viewport and scissor, and its result
  // feeds their uniforms.
  s.RenderShadowMap(f);
  bool covered = false;
  for (size_t p = 0; p < f.passCount; ++p) {
    const CameraPass& pass = f.passes[p];
    // One base pass has to cover the window alone. In a 1920 by 1080 window, a pass at x 240 with
    // width 1440 does not, so the window is cleared first; two halves side by side do not count
    // either, which costs just an extra clear.
    covered = covered || (!pass.overlay && pass.viewportX <= 0 && pass.viewportY <= 0 &&
                          pass.viewportX + pass.viewportWidth >= f.width && pass.viewportY + pass.viewportHeight >= f.height);
  }
  if (!covered) {
    // No camera, or none covering the window: what no camera covers is black (the bars of a
    // letterboxed picture), never an earlier frame's content.
    glViewport(0, 0, f.width, f.height);
    glScissor(0, 0, f.width, f.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t p = 0; p < f.passCount; ++p) {
    const CameraPass& pass = f.passes[p];
    // An empty viewport shows nothing, so the whole pass is skipped, clears included.
    if (pass.viewportWidth <= 0 || pass.viewportHeight <= 0) continue;
    glViewport(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
    glScissor(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
      case ClearMode::Color:
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case ClearMode::Skybox:
        // Just depth is cleared, because the sky then overwrites every colour in the viewport.
        glClear(GL_DEPTH_BUFFER_BIT);
        s.DrawSky(pass);
        break;
      case ClearMode::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
      case ClearMode::None: break;
    }
    s.SetFrameUniforms(f, pass);
    glDisable(GL_BLEND);
    for (const DrawItem& item : pass.opaque) s.Draw(item);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still hidden by opaque ones but write no depth, so they do not block
    // each other. They blend in list order, so the pass must supply them in the order they should
    // be layered.
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : pass.transparent) s.Draw(item);
    // Back on, or the next pass's depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  if (f.ui) s.DrawUi(f);
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  if (s.frame % 60 == 0) s.Evict();
}

// Copies the back buffer, starting at the bottom left corner, into the target; the target's size
// decides how much is read. Call it after Render and before the buffers are swapped, as the back
// buffer's content is undefined afterwards. On a GL error it returns false and leaves the target's
// pixels unchanged.
bool GlRenderBackend::ReadPixels(Texture2D& target) {
  std::vector<Color32> pixels(static_cast<size_t>(target.Width()) * static_cast<size_t>(target.Height()));
  // Rows are packed without padding, to match the tightly sized vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (glGetError() != GL_NO_ERROR) return false;
  for (Color32& c : pixels) c.a = 255;  // the picture on screen is opaque whatever alpha blending left
  target.SetPixels(std::move(pixels));
  return true;
}

}  // namespace engine
