// The 3D views: lit meshes, then everything transparent back to front (meshes, sprites,
// particles).
#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/desktop/camera_math.h"
#include "app/desktop/gl_internal.h"

namespace engine::desktop::gl {
namespace {

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
uniform mat4 uShadowMatrix;
uniform vec2 uFogRange;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
out float vFog;
#ifdef VERTEX_LIT
out vec3 vScale;
out vec3 vGlow;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vShadow = uShadowMatrix * world;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
  vColor = aColor;
#ifdef VERTEX_LIT
  LightTerms(normalize(vNormal), vWorld, 1.0, vScale, vGlow);
#endif
#ifdef FOG
  // Per vertex: the distance changes almost linearly across a triangle, and the fog only
  // starts far from the camera, so the pixels need not work it out again.
  vFog = clamp((length(uCamera - world.xyz) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001),
               0.0, 1.0);
#else
  vFog = 0.0;
#endif
  gl_Position = uViewProjection * world;
}
)";

// The light on a surface with normal n at `world`: its colour is multiplied by `scale` and
// `glow` is added. `light` is 1 in full light, less in shadow. Put into both stages of the lit
// programs, after their defines.
constexpr const char* kLightTerms = R"(uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uRim;
uniform vec3 uCamera;
void LightTerms(vec3 n, vec3 world, float light, out vec3 scale, out vec3 glow) {
  vec3 toEye = normalize(uCamera - world);
  float facing = dot(n, uToLight);
  float diffuse = clamp((facing + 0.35) / 1.35, 0.0, 1.0);
  vec3 halfway = normalize(uToLight + toEye);
  // Whole powers by multiplication: pow() is a slow exp(log()) on a software renderer.
  float h2 = max(dot(n, halfway), 0.0);
  h2 *= h2;
  float h8 = h2 * h2;
  h8 *= h8;
  float h32 = h8 * h8;
  h32 *= h32;
  float highlight = h32 * h8 * 0.12 * step(0.0, facing);  // the 40th power
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float rim = edge * edge * edge * uRim;
  vec3 ambient = uAmbient * mix(0.75, 1.15, 0.5 + 0.5 * n.y);
  scale = ambient + uLightColor * diffuse * light;
  glow = uLightColor * (highlight * light + rim);
}
)";

// A soft toy look: wrapped diffuse so shadow sides keep their colour, a sky/ground ambient,
// a faint highlight, a rim that lifts silhouettes off the background, and distance fog.
// Each combination of LIT, TEXTURED, SHADOWS and FOG is built as its own program: a software
// renderer runs both sides of a branch on a uniform for every pixel, so switched-off parts
// must not be in the program at all. VERTEX_LIT works the light out per vertex, for flat
// surfaces that take no shadow (the sea): their normal is the same everywhere, so only the
// faint highlight and rim change across a triangle, and slowly.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
in float vFog;
#ifdef VERTEX_LIT
in vec3 vScale;
in vec3 vGlow;
#endif
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uFogColor;
out vec4 fragColor;

#ifdef SHADOWS
// 1 in light, 0 in shadow. Each lookup compares the four nearest texels and blends them
// (linear filtering on a depth texture), which softens the edge over a texel. Seen from
// close by, where a texel spans several pixels, four lookups a texel apart soften it further
// and hide the texels' steps; from farther away one lookup looks the same, and on a software
// renderer saves about a tenth of a match frame.
float Light(float facing) {
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = mix(0.003, 0.0008, clamp(facing, 0.0, 1.0));
#ifdef SOFT_SHADOWS
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * texel, p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * texel, p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * texel, p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * texel, p.z - bias));
  float lit = sum * 0.25;
#else
  float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
#endif
  return mix(1.0 - uShadowStrength, 1.0, lit);
}
#endif

void main() {
  vec4 base = uColor * vColor;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
  vec3 rgb = base.rgb;
#ifdef LIT
#ifdef VERTEX_LIT
  vec3 scale = vScale;
  vec3 glow = vGlow;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#ifdef SHADOWS
  float light = Light(dot(n, uToLight));
#else
  float light = 1.0;
#endif
  vec3 scale, glow;
  LightTerms(n, vWorld, light, scale, glow);
#endif
  rgb = rgb * scale + glow;
#ifdef FOG
  rgb = mix(rgb, uFogColor, vFog);
#endif
#endif
  fragColor = vec4(rgb, base.a);
}
)";

constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kQuadFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uCamera;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 color = vColor * texture(uTexture, vUv);
  if (uFog != 0) {
    float amount = clamp((length(uCamera - vWorld) - uFogRange.x) /
                         max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color.rgb = mix(color.rgb, uFogColor, amount);
  }
  if (color.a <= 0.002) discard;
  fragColor = color;
}
)";

constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// 30 world units of arena over 1024 texels: about 3 cm a texel, soft enough with the filter,
// and a quarter of the clearing and filling of a 2048 map.
constexpr int kShadowMapSize = 1024;
// Up to this many pixels a shadow texel's steps are too fine to see (see ScenePass::Draw).
constexpr float kSharpShadowTexelPixels = 3.5f;
constexpr float kSmallCasterRadius = 2.0f;  // world units

void StraightAlphaBlending() {
  glEnable(GL_BLEND);
  // Colour blends by alpha; the target's alpha accumulates coverage so a render target shown
  // in the interface keeps its see-through parts.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

bool IsTransparent(const MeshItem& item) {
  return item.transparent || item.color.a < 0.999f;
}

struct Sphere {
  glm::vec3 centre;
  float radius;
};

// The mesh's bounding sphere carried into the world by the item's model matrix.
Sphere WorldBounds(const MeshItem& item, const GpuMesh& mesh) {
  const glm::mat4& m = item.model;
  const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                glm::length(glm::vec3(m[2]))});
  return {glm::vec3(m * glm::vec4(mesh.boundsCentre, 1.0f)), mesh.boundsRadius * scale};
}

// Draws the item's triangles with the program in use: both sides of a double-sided item, else
// only its fronts.
void DrawTriangles(const MeshItem& item, const GpuMesh& mesh, Resources& resources) {
  if (item.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    // Our fronts come out clockwise through the Z flip; a mirroring model turns them back.
    glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
  }
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  ++resources.drawCalls;
}

}  // namespace

ScenePass::~ScenePass() {
  if (quadVao_ != 0) glDeleteVertexArrays(1, &quadVao_);
  if (quadBuffer_ != 0) glDeleteBuffers(1, &quadBuffer_);
  if (shadowFramebuffer_ != 0) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
}

bool ScenePass::Create(std::string& error) {
  // The plain lit program is built now, so a driver that cannot build it fails early; the
  // other combinations are built the first time a draw needs them.
  if (!MeshProgram(kLit, error)) return false;
  if (!worldQuadProgram_.Build("world quad", kQuadVertex, kQuadFragment, error)) return false;
  if (!shadowProgram_.Build("shadow", kShadowVertex, kShadowFragment, error)) return false;

  // The shadow map compares depths in the lookup (sampler2DShadow); outside it is lit.
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the shadow map framebuffer is not complete";
    return false;
  }
  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(WorldVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(WorldVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(WorldVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(WorldVertex, color)));
  glBindVertexArray(0);
  return true;
}

Program* ScenePass::MeshProgram(int variant, std::string& error) {
  Program& program = meshPrograms_[static_cast<std::size_t>(variant)];
  if (program.Built()) return &program;
  if (meshProgramFailed_[static_cast<std::size_t>(variant)]) return nullptr;
  std::string defines;
  if (variant & kLit) defines += "#define LIT\n";
  if (variant & kTextured) defines += "#define TEXTURED\n";
  if (variant & kShadows) defines += "#define SHADOWS\n";
  if (variant & kFog) defines += "#define FOG\n";
  if (variant & kSoftShadows) defines += "#define SOFT_SHADOWS\n";
  if (variant & kVertexLit) defines += "#define VERTEX_LIT\n";
  if (variant & kLit) defines += kLightTerms;
  if (!program.Build("mesh", defines, kMeshVertex, kMeshFragment, error)) {
    meshProgramFailed_[static_cast<std::size_t>(variant)] = true;
    return nullptr;
  }
  return &program;
}

int ScenePass::VariantOf(const MeshItem& item, const GpuMesh& mesh, const Lighting& light,
                         bool shadowed, bool softShadows) {
  int variant = item.texture ? kTextured : 0;
  if (item.unlit) return variant;
  variant |= kLit;
  if (shadowed) variant |= softShadows ? kShadows | kSoftShadows : kShadows;
  // Seen from behind, a two-sided surface's light flips per pixel.
  if (!shadowed && mesh.flat && !item.doubleSided) variant |= kVertexLit;
  if (light.fog) variant |= kFog;
  return variant;
}

void ScenePass::DrawMesh(const MeshItem& item, const GpuMesh& mesh, Program& program,
                         Resources& resources) {
  program.Set("uModel", item.model);
  program.Set("uColor", item.color);
  if (!item.unlit) program.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item.model)));
  if (item.texture) {
    program.Set("uUvScale", item.textureScale);
    program.Set("uUvOffset", item.textureOffset);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.textures.Get(item.texture));
    glBindSampler(0, resources.samplers.repeatMipmapped);
  }
  DrawTriangles(item, mesh, resources);
}

void ScenePass::AppendSprite(const SpriteItem& sprite, const glm::quat& cameraRotation,
                             std::vector<WorldVertex>& out) const {
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};
  if (sprite.billboard) {
    const float roll = glm::radians(sprite.rollDegrees);
    const glm::vec3 cameraRight = CameraRight(cameraRotation);
    const glm::vec3 cameraUp = CameraUp(cameraRotation);
    // Positive roll turns the sprite counter-clockwise as seen.
    right = cameraRight * std::cos(roll) + cameraUp * std::sin(roll);
    up = cameraUp * std::cos(roll) - cameraRight * std::sin(roll);
  } else {
    right = sprite.rotation * right;
    up = sprite.rotation * up;
  }
  const float x0 = -sprite.pivot.x * sprite.size.x;
  const float x1 = (1.0f - sprite.pivot.x) * sprite.size.x;
  const float y0 = -sprite.pivot.y * sprite.size.y;
  const float y1 = (1.0f - sprite.pivot.y) * sprite.size.y;
  auto corner = [&](float x, float y, float u, float v) {
    return WorldVertex{
        sprite.position + right * x + up * y,
        {sprite.uvRect.x + u * sprite.uvRect.z, sprite.uvRect.y + v * sprite.uvRect.w},
        sprite.color};
  };
  const WorldVertex a = corner(x0, y0, 0, 0), b = corner(x1, y0, 1, 0), c = corner(x1, y1, 1, 1),
                    d = corner(x0, y1, 0, 1);
  out.insert(out.end(), {a, b, c, a, c, d});
}

void ScenePass::AppendParticles(const ParticleBatch& batch, const View3D& view,
                                std::vector<WorldVertex>& out) const {
  const glm::vec3 right = CameraRight(view.rotation);
  const glm::vec3 up = CameraUp(view.rotation);
  const glm::vec3 forward = CameraForward(view.rotation);
  // Far ones first, so blended sparks overlap properly.
  std::vector<std::size_t> order(batch.particles.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (!batch.additive) {
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return glm::dot(batch.particles[a].position - view.position, forward) >
             glm::dot(batch.particles[b].position - view.position, forward);
    });
  }
  out.reserve(out.size() + order.size() * 6);
  for (std::size_t index : order) {
    const Particle& p = batch.particles[index];
    const float h = p.size * 0.5f;
    const WorldVertex a{p.position - right * h - up * h, {0, 0}, p.color};
    const WorldVertex b{p.position + right * h - up * h, {1, 0}, p.color};
    const WorldVertex c{p.position + right * h + up * h, {1, 1}, p.color};
    const WorldVertex d{p.position - right * h + up * h, {0, 1}, p.color};
    out.insert(out.end(), {a, b, c, a, c, d});
  }
}

void ScenePass::DrawQuads(const std::vector<WorldVertex>& vertices, Handle texture, bool additive,
                          Resources& resources) {
  if (vertices.empty()) return;
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(WorldVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(0, resources.samplers.clampMipmapped);
  if (additive) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    StraightAlphaBlending();
  }
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++resources.drawCalls;
}

ScenePass::ShadowMap ScenePass::DrawShadowMap(const View3D& view, const glm::vec3& toLight,
                                              Resources& resources) {
  const glm::vec3 forward = CameraForward(view.rotation);
  const Lighting& light = view.lighting;
  const float radius = std::max(light.shadowRadius, 0.5f);
  const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Any consistent light space will do here: it is only used to compare depths, never shown.
  const glm::mat4 lightView =
      glm::lookAt(light.shadowCenter + toLight * (radius * 2.0f), light.shadowCenter, up);
  const glm::mat4 lightViewProjection =
      glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f) * lightView;

  GLint previousFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Only the sides of closed meshes that face the light go into the map (the light's view
  // has no Z flip, so GL's front here is the mesh's back): half the triangles to fill.
  // Double-sided meshes are thin, and cast from both sides.
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  shadowProgram_.Use();
  shadowProgram_.Set("uLightViewProjection", lightViewProjection);
  ShadowMap map;
  map.lightViewProjection = lightViewProjection;
  for (const MeshItem& item : view.meshes) {
    // Unlit meshes are backdrops (the sky): they neither take light nor block it.
    if (!item.castsShadow || item.unlit || IsTransparent(item)) continue;
    const GpuMesh& mesh = resources.meshes.Get(item.mesh);
    if (!mesh.valid) continue;
    const Sphere bounds = WorldBounds(item, mesh);
    if (!SphereMayBeVisible(lightViewProjection, bounds.centre, bounds.radius)) continue;
    shadowProgram_.Set("uModel", item.model);
    DrawTriangles(item, mesh, resources);
    map.anyCaster = true;
    map.nearestCaster = std::min(map.nearestCaster, -glm::dot(bounds.centre, toLight) - bounds.radius);
    // Only small casters (a cat, a post) say where their shadow is: a big one such as the
    // island spreads its shadow far from its centre.
    const float toCamera = glm::dot(bounds.centre - view.position, forward);
    if (bounds.radius <= kSmallCasterRadius && toCamera > 0.0f)
      map.nearestCasterToCamera = std::min(map.nearestCasterToCamera, toCamera);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
  return map;
}

void ScenePass::Draw(const View3D& view, glm::ivec2 targetSize, Resources& resources) {
  const Lighting& light = view.lighting;
  const float lightLength = glm::length(light.lightDirection);
  const glm::vec3 toLight =
      lightLength > 1e-6f ? -light.lightDirection / lightLength : glm::vec3(0, 1, 0);
  const ShadowMap shadowMap = light.shadows ? DrawShadowMap(view, toLight, resources) : ShadowMap{};
  // Clip space -> texture space, so the mesh shader looks up [0, 1].
  const glm::mat4 shadowMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                 shadowMap.lightViewProjection;
  // The lookup is the dearest part of a pixel on a software renderer. An item wholly outside
  // the light's box (which the shader lights in full), or wholly nearer the light than every
  // caster, such as a cloud in the sky, can have no shadow on it: it is drawn without the
  // lookup and looks the same.
  auto shadowed = [&](const MeshItem& item, const GpuMesh& mesh) {
    if (!shadowMap.anyCaster || !item.receivesShadow || item.unlit) return false;
    const Sphere bounds = WorldBounds(item, mesh);
    if (-glm::dot(bounds.centre, toLight) + bounds.radius < shadowMap.nearestCaster) return false;
    return SphereMayBeVisible(shadowMap.lightViewProjection, bounds.centre, bounds.radius);
  };

  // The viewport is given from the top-left; GL counts from the bottom-left.
  const glm::vec4 v = glm::clamp(view.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
  const glm::vec2 size(targetSize);
  const int x = static_cast<int>(std::lround(v.x * size.x));
  const int width = static_cast<int>(std::lround(std::min(v.z, 1.0f - v.x) * size.x));
  const int height = static_cast<int>(std::lround(std::min(v.w, 1.0f - v.y) * size.y));
  const int y = targetSize.y - static_cast<int>(std::lround(v.y * size.y)) - height;
  if (width <= 0 || height <= 0) return;
  glViewport(x, y, width, height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  glDepthMask(GL_TRUE);
  if (view.clear == ClearMode::kColor) {
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (view.clear == ClearMode::kDepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  const glm::mat4 viewProjection =
      ProjectionMatrix(view, static_cast<float>(width) / static_cast<float>(height)) *
      ViewMatrix(view.position, view.rotation);
  const glm::vec3 forward = CameraForward(view.rotation);
  auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - view.position, forward); };
  // How many pixels of this view one shadow texel spans at the caster nearest the camera,
  // where shadows are seen largest: past kSharpShadowTexelPixels the shadows take the soft
  // lookup.
  bool softShadows = false;
  if (shadowMap.nearestCasterToCamera < std::numeric_limits<float>::max()) {
    const float texel = 2.0f * std::max(light.shadowRadius, 0.5f) / kShadowMapSize;
    const float distance = std::max(shadowMap.nearestCasterToCamera, view.nearPlane);
    const float viewHeight =
        view.orthographic ? 2.0f * view.orthographicHalfHeight
                          : 2.0f * distance * std::tan(glm::radians(view.verticalFovDegrees) * 0.5f);
    const float pixel = viewHeight / static_cast<float>(height);
    softShadows = texel > kSharpShadowTexelPixels * pixel;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Always bound, so a shadow sampler never points at nothing.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glBindSampler(1, 0);
  glActiveTexture(GL_TEXTURE0);

  // A program takes this view's values the first time the view uses it.
  std::array<bool, kMeshVariants> viewSet{};
  Program* current = nullptr;
  auto useMesh = [&](int variant) -> Program* {
    Program& program = meshPrograms_[static_cast<std::size_t>(variant)];
    if (current == &program) return current;
    std::string error;
    if (!MeshProgram(variant, error)) {
      LogOnce(error);
      return nullptr;
    }
    current = &program;
    program.Use();
    if (!viewSet[static_cast<std::size_t>(variant)]) {
      viewSet[static_cast<std::size_t>(variant)] = true;
      program.Set("uViewProjection", viewProjection);
      program.Set("uTexture", 0);
      if (variant & kLit) {
        program.Set("uToLight", toLight);
        program.Set("uLightColor", light.lightColor * light.lightIntensity);
        program.Set("uAmbient", light.ambientColor);
        program.Set("uRim", light.rimStrength);
        program.Set("uCamera", view.position);
      }
      if (variant & kFog) {
        program.Set("uFogColor", light.fogColor);
        program.Set("uFogRange", glm::vec2(light.fogStart, light.fogEnd));
      }
      if (variant & kShadows) {
        program.Set("uShadowMap", 1);
        program.Set("uShadowMatrix", shadowMatrix);
        program.Set("uShadowStrength", std::clamp(light.shadowStrength, 0.0f, 1.0f));
      }
    }
    return current;
  };

  // Opaque meshes in view, nearest first so hidden pixels fail the depth test before they
  // are shaded; ordered by their far side, so the sea and the sky, which reach far behind
  // everything, come last.
  struct OpaqueDraw {
    const MeshItem* item;
    const GpuMesh* mesh;
    int variant;
    float farSide;
  };
  std::vector<OpaqueDraw> opaque;
  opaque.reserve(view.meshes.size());
  for (const MeshItem& item : view.meshes) {
    if (IsTransparent(item)) continue;
    const GpuMesh& mesh = resources.meshes.Get(item.mesh);
    if (!mesh.valid) continue;
    const Sphere bounds = WorldBounds(item, mesh);
    if (!SphereMayBeVisible(viewProjection, bounds.centre, bounds.radius)) continue;
    opaque.push_back({&item, &mesh, VariantOf(item, mesh, light, shadowed(item, mesh), softShadows),
                      depthOf(bounds.centre) + bounds.radius});
  }
  std::stable_sort(opaque.begin(), opaque.end(), [](const OpaqueDraw& a, const OpaqueDraw& b) {
    return a.farSide < b.farSide;
  });
  glDisable(GL_BLEND);
  for (const OpaqueDraw& draw : opaque) {
    if (Program* program = useMesh(draw.variant))
      DrawMesh(*draw.item, *draw.mesh, *program, resources);
  }

  // Everything see-through, in one queue: by sort order, then farthest first.
  enum class Kind { kMesh, kSprite, kParticles };
  struct Queued {
    Kind kind;
    std::size_t index;
    int sortOrder;
    float depth;
  };
  std::vector<Queued> queue;
  for (std::size_t i = 0; i < view.meshes.size(); ++i) {
    const MeshItem& item = view.meshes[i];
    if (IsTransparent(item)) {
      queue.push_back({Kind::kMesh, i, item.sortOrder, depthOf(glm::vec3(item.model[3]))});
    }
  }
  for (std::size_t i = 0; i < view.sprites.size(); ++i) {
    queue.push_back(
        {Kind::kSprite, i, view.sprites[i].sortOrder, depthOf(view.sprites[i].position)});
  }
  for (std::size_t i = 0; i < view.particles.size(); ++i) {
    const ParticleBatch& batch = view.particles[i];
    if (batch.particles.empty()) continue;
    glm::vec3 centre{0.0f};
    for (const Particle& p : batch.particles) centre += p.position;
    centre /= static_cast<float>(batch.particles.size());
    queue.push_back({Kind::kParticles, i, batch.sortOrder, depthOf(centre)});
  }
  std::stable_sort(queue.begin(), queue.end(), [](const Queued& a, const Queued& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    return a.depth > b.depth;
  });

  glDepthMask(GL_FALSE);
  std::vector<WorldVertex> quads;
  bool quadViewSet = false;
  auto useQuads = [&] {
    if (current == &worldQuadProgram_) return;
    current = &worldQuadProgram_;
    worldQuadProgram_.Use();
    if (quadViewSet) return;
    quadViewSet = true;
    worldQuadProgram_.Set("uViewProjection", viewProjection);
    worldQuadProgram_.Set("uCamera", view.position);
    worldQuadProgram_.Set("uFog", light.fog ? 1 : 0);
    worldQuadProgram_.Set("uFogColor", light.fogColor);
    worldQuadProgram_.Set("uFogRange", glm::vec2(light.fogStart, light.fogEnd));
    worldQuadProgram_.Set("uTexture", 0);
  };
  for (std::size_t q = 0; q < queue.size(); ++q) {
    const Queued& entry = queue[q];
    switch (entry.kind) {
      case Kind::kMesh: {
        const MeshItem& item = view.meshes[entry.index];
        const GpuMesh& mesh = resources.meshes.Get(item.mesh);
        if (!mesh.valid) break;
        Program* program = useMesh(VariantOf(item, mesh, light, shadowed(item, mesh), softShadows));
        if (!program) break;
        StraightAlphaBlending();
        DrawMesh(item, mesh, *program, resources);
        break;
      }
      case Kind::kSprite: {
        // Neighbouring sprites with the same picture go in one draw.
        useQuads();
        glDisable(GL_CULL_FACE);
        const SharedImage& image = view.sprites[entry.index].image;
        quads.clear();
        AppendSprite(view.sprites[entry.index], view.rotation, quads);
        while (q + 1 < queue.size() && queue[q + 1].kind == Kind::kSprite &&
               view.sprites[queue[q + 1].index].image == image) {
          ++q;
          AppendSprite(view.sprites[queue[q].index], view.rotation, quads);
        }
        DrawQuads(quads, resources.textures.Get(image), false, resources);
        break;
      }
      case Kind::kParticles: {
        useQuads();
        glDisable(GL_CULL_FACE);
        const ParticleBatch& batch = view.particles[entry.index];
        quads.clear();
        AppendParticles(batch, view, quads);
        const Handle texture =
            batch.image ? resources.textures.Get(batch.image) : resources.textures.SoftDot();
        DrawQuads(quads, texture, batch.additive, resources);
        break;
      }
    }
  }

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace engine::desktop::gl
