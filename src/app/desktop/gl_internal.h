#pragma once
// Pieces of the renderer shared between its .cpp files. GL objects are held as plain
// unsigned ints (GLuint) so this header needs no GL header; only the .cpp files include GL.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/frame_description.h"
#include "app/desktop/rich_text.h"
#include "app/desktop/text_layout.h"

namespace engine::desktop::gl {

using Handle = unsigned int;

// Prints a message once per distinct text, so bad data in every frame does not flood the log.
void LogOnce(const std::string& message);

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  // The same with lines such as "#define LIT" put after each stage's #version line.
  bool Build(const char* name, const std::string& defines, const char* vertexSource,
             const char* fragmentSource, std::string& error);
  bool Built() const { return id_ != 0; }
  void Use() const;
  void Set(const char* name, int value);
  void Set(const char* name, float value);
  void Set(const char* name, const glm::vec2& value);
  void Set(const char* name, const glm::vec3& value);
  void Set(const char* name, const glm::vec4& value);
  void Set(const char* name, const glm::mat3& value);
  void Set(const char* name, const glm::mat4& value);

 private:
  int Location(const char* name);
  Handle id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

// Sampling modes shared by every pass.
struct Samplers {
  Handle repeatMipmapped = 0;  // meshes (the sea scrolls past the texture's edge)
  Handle clampMipmapped = 0;   // sprites and interface images
  Handle clampLinear = 0;      // render targets and glyph pages (no mipmaps)
  bool Create();
  ~Samplers();
};

struct GpuMesh {
  Handle vao = 0;
  Handle vertexBuffer = 0;
  Handle indexBuffer = 0;
  int indexCount = 0;
  // A sphere around the vertices, in mesh space, for culling and ordering draws.
  glm::vec3 boundsCentre{0.0f};
  float boundsRadius = 0.0f;
  bool valid = false;  // false: the mesh data was malformed and is not drawn
  bool flat = false;   // every normal the same (a ground plane, the sea)
};

// Meshes uploaded once per shared pointer; released once nobody else holds that pointer.
class MeshCache {
 public:
  ~MeshCache();
  const GpuMesh& Get(const SharedMesh& mesh);
  void ReleaseUnreferenced();
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const MeshData> owner;
    GpuMesh gpu;
  };
  std::unordered_map<const MeshData*, Entry> entries_;
};

// Image textures, the same way. Rows are flipped on upload so v = 0 is the image's bottom.
class TextureCache {
 public:
  ~TextureCache();
  bool CreateBuiltins();
  Handle Get(const SharedImage& image);  // the white texture for none or a malformed image
  Handle White() const { return white_; }
  Handle SoftDot() const { return softDot_; }
  void ReleaseUnreferenced();
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const ImageData> owner;
    Handle texture = 0;
  };
  std::unordered_map<const ImageData*, Entry> entries_;
  Handle white_ = 0;
  Handle softDot_ = 0;
};

// Where a rasterised glyph sits in a page and how it is placed against the pen.
struct GlyphImage {
  int page = -1;             // -1: nothing to draw (a space, or no ink)
  glm::vec2 atlasMin{0.0f};  // pixels in the page
  glm::vec2 size{0.0f};      // pixels, at the rasterised size
  glm::vec2 offset{0.0f};    // from (pen x, baseline y) to the top-left of the ink
  float scale = 1.0f;        // drawn size / rasterised size (sizes are bucketed)
};

// Fonts (SDL_ttf) at the sizes asked for, and their glyphs in atlas pages. Measuring needs
// no GL; Glyph() rasterises on first use and uploads into a page.
class GlyphCache final : public GlyphMetrics {
 public:
  GlyphCache();
  ~GlyphCache() override;
  bool Open(const std::string& fontPath, std::string& error);
  bool Ready() const;

  // At the start of a frame: starts over when the pages have grown past their budget.
  void BeginFrame();

  Line LineFor(const TextStyle& style) override;
  float Advance(char32_t codepoint, const TextStyle& style) override;
  float Kerning(char32_t previous, char32_t next, const TextStyle& style) override;

  GlyphImage Glyph(char32_t codepoint, const TextStyle& style);
  Handle PageTexture(int page) const;
  glm::vec2 PageSize() const;

  std::size_t CachedCount() const;
  std::uint64_t RasterisedCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct Resources {
  MeshCache meshes;
  TextureCache textures;
  GlyphCache glyphs;
  Samplers samplers;
  // The colour texture of a render target, 0 when there is none with that id.
  std::function<Handle(RenderTargetId)> renderTargetTexture;
  int drawCalls = 0;
};

// 3D views.
class ScenePass {
 public:
  ~ScenePass();
  bool Create(std::string& error);
  // Draws one view into the bound framebuffer, which is targetSize pixels.
  void Draw(const View3D& view, glm::ivec2 targetSize, Resources& resources);

 private:
  struct WorldVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  // Parts of the mesh shader, combined into one program per variant.
  static constexpr int kLit = 1, kTextured = 2, kShadows = 4, kFog = 8, kSoftShadows = 16,
                       kVertexLit = 32, kMeshVariants = 64;
  // The light's view of the shadow casters.
  struct ShadowMap {
    glm::mat4 lightViewProjection{1.0f};
    bool anyCaster = false;  // false: nothing was drawn into the map, so nothing is shadowed
    // How far along the light's direction the caster nearest the light begins (world units,
    // measured as -dot(point, toLight)).
    float nearestCaster = std::numeric_limits<float>::max();
    // How far in front of the camera the caster nearest it is (its centre), where its shadow
    // is seen best.
    float nearestCasterToCamera = std::numeric_limits<float>::max();
  };
  // shadowed: the item takes the shadow lookup (see Draw for who may skip it).
  // softShadows: the view looks at shadows closely enough that one shadow texel spans
  // several pixels (see Draw).
  static int VariantOf(const MeshItem& item, const GpuMesh& mesh, const Lighting& light,
                       bool shadowed, bool softShadows);
  // The program of a variant, built on first use; nothing when it does not build.
  Program* MeshProgram(int variant, std::string& error);
  void DrawMesh(const MeshItem& item, const GpuMesh& mesh, Program& program, Resources& resources);
  // Renders the depth of shadow casters as the light sees them.
  ShadowMap DrawShadowMap(const View3D& view, const glm::vec3& toLight, Resources& resources);
  void DrawQuads(const std::vector<WorldVertex>& vertices, Handle texture, bool additive,
                 Resources& resources);
  void AppendSprite(const SpriteItem& sprite, const glm::quat& cameraRotation,
                    std::vector<WorldVertex>& out) const;
  void AppendParticles(const ParticleBatch& batch, const View3D& view,
                       std::vector<WorldVertex>& out) const;

  std::array<Program, kMeshVariants> meshPrograms_;
  std::array<bool, kMeshVariants> meshProgramFailed_{};
  Program worldQuadProgram_;
  Program shadowProgram_;
  Handle shadowFramebuffer_ = 0;
  Handle shadowTexture_ = 0;
  Handle quadVao_ = 0;
  Handle quadBuffer_ = 0;
};

// The interface layer.
class UiPass {
 public:
  ~UiPass();
  bool Create(std::string& error);
  void Draw(const std::vector<UiElement>& elements, glm::ivec2 drawableSize, Resources& resources);
  // Lays a text out as it would be drawn (no GL).
  static TextLayout LayOut(const UiText& text, std::vector<TextRun>& runs, GlyphMetrics& metrics);

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  enum class Mode { kImage = 0, kGlyphs = 1 };
  struct Batch {
    Handle texture = 0;
    Handle sampler = 0;
    Mode mode = Mode::kImage;
    std::optional<glm::ivec4> scissor;  // GL window coordinates
    int first = 0;
    int count = 0;
  };
  void AddQuad(const UiQuad& quad, const std::optional<glm::ivec4>& scissor, Resources& resources);
  void AddText(const UiText& text, const std::optional<glm::ivec4>& scissor, Resources& resources);
  Batch& BatchFor(Handle texture, Handle sampler, Mode mode,
                  const std::optional<glm::ivec4>& scissor);

  Program program_;
  Handle vao_ = 0;
  Handle buffer_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<TextRun> runs_;
};

}  // namespace engine::desktop::gl
