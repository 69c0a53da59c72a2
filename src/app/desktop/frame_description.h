#pragma once
// What the desktop renderer draws in one frame, as plain data.
//
// The scene walker (which knows cameras, renderers and canvases) fills one FrameDescription
// per frame and hands it to Renderer::Draw. The renderer knows nothing of the scene: it only
// reads this description, so everything it needs is spelled out here.
//
// Conventions
// - World space is OURS: Y up, Z forward, X right; a yaw of +90 degrees turns +Z to +X
//   (glm::angleAxis about +Y). Positions, rotations and model matrices are given in that
//   convention; the renderer converts to OpenGL's right-handed view internally and nowhere
//   else. Angles are degrees.
// - Winding: the front of a triangle (a, b, c) is the side that cross(b - a, c - a) points
//   to, the side its normals face (counter-clockwise by the right-hand rule, as mesh_data.h
//   and the procedural mesh builders make them). Drawn in our left-handed world such a front
//   appears clockwise on screen; the renderer accounts for that. Back faces are culled unless
//   an item asks to be double-sided.
// - Texture coordinates: (0,0) is the bottom-left of an image and (1,1) its top-right, as in
//   the engine the game was written against. ImageData rows run top to bottom; the renderer
//   flips them on upload, so nobody else has to.
// - The interface layer is in DRAWABLE pixels (Window::DrawableSize), origin top-left, y down.
//   On a high-DPI screen drawable pixels are finer than window points; the walker scales its
//   canvas by the drawable size, not the window size.
// - Colours are linear rgba in 0..1, straight (not premultiplied) alpha.
// - Meshes and images are cached on the GPU by the identity of their shared pointer, so a
//   SharedMesh or SharedImage must not be rebuilt every frame: keep the same pointer while
//   the content is the same. A cached copy is released once nobody else holds the pointer.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/image_data.h"
#include "platform/render/mesh_data.h"
#include "platform/ui/ui_types.h"

namespace engine::desktop {

// Identifies an offscreen colour texture that a 3D view draws into and interface quads show
// (a camera with a render target feeding a raw image). 0 means "none / the screen".
using RenderTargetId = int;
inline constexpr RenderTargetId kScreen = 0;

// A render target the frame uses. Targets are created on first use, resized when the size
// changes, kept while later frames keep declaring them and released when a frame no longer
// does. Its content persists between frames until a view draws into it again. A view into a
// target that no interface quad of the frame shows is not drawn: nothing would show it.
struct RenderTargetDescription {
  RenderTargetId id = kScreen;  // > 0
  glm::ivec2 size{256, 256};    // pixels
};

// One directional light plus ambient, with a little rim light and distance fog for depth.
struct Lighting {
  glm::vec3 lightDirection{0.35f, -0.8f, 0.45f};  // the way the light travels (world space)
  glm::vec3 lightColor{1.0f, 0.96f, 0.9f};
  float lightIntensity = 0.72f;
  glm::vec3 ambientColor{0.4f, 0.42f, 0.5f};
  float rimStrength = 0.18f;  // 0 turns the rim light off
  bool fog = false;
  glm::vec3 fogColor{0.6f, 0.75f, 0.9f};
  float fogStart = 30.0f;  // world units from the camera
  float fogEnd = 120.0f;
  // Shadows of opaque meshes from the directional light, inside a sphere around
  // shadowCenter (put it on the arena; a smaller radius gives sharper shadows).
  bool shadows = false;
  glm::vec3 shadowCenter{0.0f};
  float shadowRadius = 15.0f;
  float shadowStrength = 0.55f;  // 0 no darkening, 1 only ambient light in the shadow
};

// A mesh drawn with a material colour and an optional texture.
struct MeshItem {
  SharedMesh mesh;
  glm::mat4 model{1.0f};  // mesh space -> world space, our convention
  // Multiplied with the vertex colours (a per-renderer colour override or the material's).
  glm::vec4 color{1.0f};
  SharedImage texture;            // optional; sampled with repeat
  glm::vec2 textureOffset{0.0f};  // uv' = uv * textureScale + textureOffset (the sea scrolls it)
  glm::vec2 textureScale{1.0f};
  bool unlit = false;        // colour as is, no light, no fog
  bool transparent = false;  // blend; also implied by color.a < 1
  bool doubleSided = false;  // do not cull back faces
  bool castsShadow = true;   // when its view has shadows (opaque items only)
  bool receivesShadow = true;  // darkened where a caster hides the light
  int sortOrder = 0;         // transparent items draw by sortOrder, then back to front
};

// A textured quad in the world: a billboard facing the camera, or oriented by a rotation
// (the quad then lies in its local XY plane, facing -Z, as a sprite does). Always blended,
// never culled.
struct SpriteItem {
  SharedImage image;  // none: a plain coloured quad
  glm::vec3 position{0.0f};
  glm::vec2 size{1.0f};   // world units
  glm::vec2 pivot{0.5f};  // in the quad, (0,0) bottom-left
  glm::vec4 color{1.0f};
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in texture coordinates
  bool billboard = true;
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // when not a billboard
  float rollDegrees = 0.0f;                    // billboards: turn about the view axis
  int sortOrder = 0;
};

// A burst of particles, each a camera-facing soft disc (or the image).
struct Particle {
  glm::vec3 position{0.0f};
  float size = 0.2f;  // diameter, world units
  glm::vec4 color{1.0f};
};

struct ParticleBatch {
  std::vector<Particle> particles;
  SharedImage image;      // none: a soft round dot
  bool additive = false;  // glowing sparks add up; otherwise alpha blended
  int sortOrder = 0;
};

enum class ClearMode {
  kColor,      // clear colour and depth (a solid-colour camera)
  kDepthOnly,  // keep what earlier views drew, clear depth (an overlay camera)
  kNothing,
};

// One camera.
struct View3D {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along rotation * +Z, our convention
  float verticalFovDegrees = 60.0f;
  bool orthographic = false;
  float orthographicHalfHeight = 5.0f;  // world units from centre to top, when orthographic
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  ClearMode clear = ClearMode::kColor;
  glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};
  // Part of the target drawn into: x, y, width, height as fractions of the target, origin
  // TOP-left like everything else in this file.
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  RenderTargetId target = kScreen;  // or the id of a declared render target
  Lighting lighting;

  std::vector<MeshItem> meshes;
  std::vector<SpriteItem> sprites;
  std::vector<ParticleBatch> particles;
};

// ---- The interface layer -------------------------------------------------------------------

// How an image is partly filled (a cooldown ring, a progress bar).
enum class FillMethod { kNone, kHorizontal, kVertical, kRadial360 };

// Where the fill starts. Horizontal: kLeft or kRight. Vertical: kBottom or kTop.
// Radial360: the edge the sweep starts from (kBottom, kRight, kTop, kLeft).
enum class FillOrigin { kLeft, kRight, kBottom, kTop };

struct Fill {
  FillMethod method = FillMethod::kNone;
  float amount = 1.0f;  // 0..1
  FillOrigin origin = FillOrigin::kLeft;
  bool clockwise = true;  // Radial360 only
};

// A rectangle, optionally textured with an image or a render target.
struct UiQuad {
  glm::vec4 rect{0.0f};          // x, y, width, height in drawable pixels, top-left origin
  float rotationDegrees = 0.0f;  // clockwise on screen, about the pivot
  glm::vec2 pivot{0.5f};         // in the rect, (0,0) top-left
  glm::vec4 color{1.0f};
  SharedImage image;
  RenderTargetId renderTarget = kScreen;     // shows a render target instead of an image
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height; (0,0) bottom-left
  Fill fill;
};

// A block of text. With richText the tags <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name>, <size=N>, <b> and <i> (each closed by </color>, </size>, </b>, </i>) style
// parts of it; a tag that does not parse shows as written.
struct UiText {
  std::string text;        // UTF-8
  glm::vec4 rect{0.0f};    // x, y, width, height in drawable pixels, top-left origin
  float fontSize = 28.0f;  // pixels (the em size of the font)
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};  // tag colours replace it; their alpha is
                                            // multiplied by this alpha so a fade still fades
  TextAnchor alignment = TextAnchor::kUpperLeft;
  bool richText = true;
  bool wrap = true;  // break lines at the rect width (between words, or between CJK signs)
  bool bold = false;
  float lineSpacing = 1.0f;   // multiplies the font's line height
  float sizeTagScale = 1.0f;  // multiplies <size=N>: set to the canvas scale like fontSize
};

// One interface element. Elements draw in the order given (later ones on top), after all
// 3D views have drawn to the screen.
struct UiElement {
  std::variant<UiQuad, UiText> shape;
  // Elements outside this rect (drawable pixels) are cut off, as inside a scroll view mask.
  std::optional<glm::vec4> clipRect;
};

// Everything one frame shows.
struct FrameDescription {
  std::vector<RenderTargetDescription> renderTargets;
  // Views that draw into render targets draw first (in this order), then the screen views
  // (in this order), so a raw image always shows this frame's picture.
  std::vector<View3D> views;
  std::vector<UiElement> ui;
  // Clears the screen before any view draws, so a frame with no screen view is not garbage.
  glm::vec4 screenClearColor{0.0f, 0.0f, 0.0f, 1.0f};
  // Where in the window the frame goes, in drawable pixels from the top left: the frame is
  // drawn at `areaSize` and the rest of the window is black. A zero size fills the window.
  glm::ivec2 areaOrigin{0};
  glm::ivec2 areaSize{0};
};

}  // namespace engine::desktop
