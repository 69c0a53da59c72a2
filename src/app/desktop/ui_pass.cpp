// The interface layer: quads and texts in drawable pixels, batched in draw order.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/fill_geometry.h"
#include "app/desktop/gl_internal.h"

namespace engine::desktop::gl {
namespace {

// The attribute locations 0, 1 and 2 must match the pointers set in UiPass::Create. Positions
// arrive in pixels and uProjection takes them to clip space.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Mode 0 multiplies an RGBA image; mode 1 reads glyph coverage from a one-channel page.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
}
)";

// Turns a clip given as x, y, width and height from the top left into a GL scissor. It rounds
// outwards so partly covered pixels stay: in an 800x600 drawable, (10.5, 20, 100, 50) spans x 10
// to 111 and y 20 to 70, giving (10, 530, 101, 50). The far corner is clamped from the near one,
// so sizes are never negative. No clip gives nullopt, which is not the same as an empty scissor.
std::optional<glm::ivec4> ScissorFor(const std::optional<glm::vec4>& clip, glm::ivec2 drawable) {
  if (!clip) return std::nullopt;
  const int x0 = std::clamp(static_cast<int>(std::floor(clip->x)), 0, drawable.x);
  const int y0 = std::clamp(static_cast<int>(std::floor(clip->y)), 0, drawable.y);
  const int x1 = std::clamp(static_cast<int>(std::ceil(clip->x + clip->z)), x0, drawable.x);
  const int y1 = std::clamp(static_cast<int>(std::ceil(clip->y + clip->w)), y0, drawable.y);
  return glm::ivec4(x0, drawable.y - y1, x1 - x0, y1 - y0);  // GL counts rows from the bottom
}

}  // namespace

// Needs the GL context to be still current. The ids stay 0 if Create failed while building the
// program.
UiPass::~UiPass() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

bool UiPass::Create(std::string& error) {
  if (!program_.Build("interface", kUiVertex, kUiFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  // The buffer must be bound before the attribute pointers are set, because each pointer records
  // the buffer bound at that moment in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return true;
}

// Returns the batch that the next vertices belong to. Only the last batch can be extended, because
// reusing an earlier one would change the draw order and with it the blending: images A, B, A make
// three batches. The caller must append its vertices at once and add them to count, and must not
// keep the reference across another call, which may move the vector.
UiPass::Batch& UiPass::BatchFor(Handle texture, Handle sampler, Mode mode,
                                const std::optional<glm::ivec4>& scissor) {
  if (batches_.empty() || batches_.back().texture != texture ||
      batches_.back().sampler != sampler || batches_.back().mode != mode ||
      batches_.back().scissor != scissor) {
    Batch batch;
    batch.texture = texture;
    batch.sampler = sampler;
    batch.mode = mode;
    batch.scissor = scissor;
    // The batch begins at the vertex that will be appended next.
    batch.first = static_cast<int>(vertices_.size());
    batches_.push_back(batch);
  }
  return batches_.back();
}

void UiPass::AddQuad(const UiQuad& quad, const std::optional<glm::ivec4>& scissor,
                     Resources& resources) {
  // Written as negated comparisons so that a NaN size is rejected as well.
  if (!(quad.rect.z > 0.0f) || !(quad.rect.w > 0.0f) || quad.color.a <= 0.0f) return;
  Handle texture = 0;
  Handle sampler = resources.samplers.clampMipmapped;
  if (quad.renderTarget != kScreen) {
    texture = resources.renderTargetTexture(quad.renderTarget);
    sampler = resources.samplers.clampLinear;
    if (texture == 0) {
      LogOnce("an interface image shows render target " + std::to_string(quad.renderTarget) +
              ", which the frame does not declare; it is left out");
      return;
    }
  } else {
    texture = resources.textures.Get(quad.image);
  }
  const std::vector<glm::vec2> triangles = FilledTriangles(quad.fill);
  // Leaves before BatchFor, so a quad with nothing filled does not split the current batch.
  if (triangles.empty()) return;
  Batch& batch = BatchFor(texture, sampler, Mode::kImage, scissor);
  // The pivot is a fraction of the rectangle: (0.5, 0.5) in a rectangle at (100, 50) sized 200x40
  // is the point (200, 70).
  const glm::vec2 pivot{quad.rect.x + quad.pivot.x * quad.rect.z,
                        quad.rect.y + quad.pivot.y * quad.rect.w};
  const float angle = glm::radians(quad.rotationDegrees);
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (const glm::vec2& unit : triangles) {
    // Only the position is rotated below; the texture coordinates stay, so the image turns with
    // its quad.
    UiVertexPosUv mapped = MapUnitPoint(unit, quad.rect, quad.uvRect);
    if (angle != 0.0f) {
      // With y pointing down, this turns clockwise on screen.
      const glm::vec2 d = mapped.position - pivot;
      mapped.position = pivot + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    vertices_.push_back({mapped.position, mapped.uv, quad.color});
  }
  batch.count += static_cast<int>(triangles.size());
}

// Fills runs as well as returning the layout. The glyphs refer to runs by index, so the caller
// must keep that same vector unchanged while it reads them. Positions are relative to the text's
// rectangle, since only its size goes into the box.
TextLayout UiPass::LayOut(const UiText& text, std::vector<TextRun>& runs, GlyphMetrics& metrics) {
  TextStyle base;
  base.color = text.color;
  base.size = text.fontSize;
  base.bold = text.bold;
  runs.clear();
  if (text.richText) {
    runs = ParseRichText(text.text, base, text.sizeTagScale);
  } else if (!text.text.empty()) {
    runs.push_back({text.text, base});
  }
  LayoutBox box;
  box.width = text.rect.z;
  box.height = text.rect.w;
  box.wrap = text.wrap;
  box.alignment = text.alignment;
  box.lineSpacing = text.lineSpacing;
  return LayOutText(runs, box, metrics);
}

void UiPass::AddText(const UiText& text, const std::optional<glm::ivec4>& scissor,
                     Resources& resources) {
  if (text.text.empty()) return;
  GlyphCache& glyphs = resources.glyphs;
  if (!glyphs.Ready()) {
    LogOnce("no font, so texts are left out");
    return;
  }
  const TextLayout layout = LayOut(text, runs_, glyphs);
  const glm::vec2 page = glyphs.PageSize();
  const glm::vec2 origin{text.rect.x, text.rect.y};
  for (const PlacedGlyph& placed : layout.glyphs) {
    const TextStyle& style = runs_[placed.run].style;
    // Style is checked per glyph because rich text can mix visible and fully transparent runs.
    if (style.color.a <= 0.0f) continue;
    const GlyphImage image = glyphs.Glyph(placed.codepoint, style);
    if (image.page < 0) continue;
    glm::vec2 pen = origin + placed.pen;
    // Whole pixels keep glyphs drawn at their own size crisp.
    if (image.scale == 1.0f) pen = glm::round(pen);
    // Scale changes the size on screen but not the part of the page that is read: a 20x30 image at
    // scale 0.5 covers 10x15 pixels, while its texture coordinates still span 20x30 texels.
    const glm::vec2 topLeft = pen + image.offset * image.scale;
    const glm::vec2 bottomRight = topLeft + image.size * image.scale;
    const glm::vec2 uv0 = image.atlasMin / page;
    const glm::vec2 uv1 = (image.atlasMin + image.size) / page;
    // Looked up for every glyph because neighbours may lie on different pages; glyphs on the same
    // page keep extending one batch.
    Batch& batch = BatchFor(glyphs.PageTexture(image.page), resources.samplers.clampLinear,
                            Mode::kGlyphs, scissor);
    const Vertex a{topLeft, uv0, style.color};
    const Vertex b{{bottomRight.x, topLeft.y}, {uv1.x, uv0.y}, style.color};
    const Vertex c{bottomRight, uv1, style.color};
    const Vertex d{{topLeft.x, bottomRight.y}, {uv0.x, uv1.y}, style.color};
    // Two triangles sharing the diagonal from a to c. There is no index buffer, so a and c are
    // stored twice.
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    batch.count += 6;
  }
}

// Rebuilds all vertices and batches from the elements, uploads them in one go and draws each batch
// as a range of that buffer. Elements are painted in list order, so later ones cover earlier ones.
void UiPass::Draw(const std::vector<UiElement>& elements, glm::ivec2 drawableSize,
                  Resources& resources) {
  vertices_.clear();
  batches_.clear();
  for (const UiElement& element : elements) {
    const std::optional<glm::ivec4> scissor = ScissorFor(element.clipRect, drawableSize);
    // An element clipped away entirely is dropped before any layout or texture lookup is done for
    // it.
    if (scissor && (scissor->z == 0 || scissor->w == 0)) continue;
    if (const auto* quad = std::get_if<UiQuad>(&element.shape)) {
      AddQuad(*quad, scissor, resources);
    } else if (const auto* text = std::get_if<UiText>(&element.shape)) {
      AddText(*text, scissor, resources);
    }
  }
  // Returns before any GL state is touched.
  if (vertices_.empty()) return;

  glViewport(0, 0, drawableSize.x, drawableSize.y);
  // All vertices have depth 0 and order alone decides what is on top, so a depth test would only
  // get in the way. With culling off, the winding of a quad does not matter.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour is blended by source alpha, but alpha itself is added with factor one. Half-transparent
  // paint over an opaque pixel thus keeps alpha at 0.5 + 1 * 0.5 = 1; using source alpha there too
  // would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  // Bottom and top are swapped so that y points down: pixel (0, 0) lands at the top left corner.
  program_.Set("uProjection", glm::ortho(0.0f, static_cast<float>(drawableSize.x),
                                         static_cast<float>(drawableSize.y), 0.0f));
  program_.Set("uTexture", 0);
  glBindVertexArray(vao_);
  // The vertex array does not remember this binding, and glBufferData needs it.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : batches_) {
    if (batch.count == 0) continue;
    if (batch.scissor) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(batch.scissor->x, batch.scissor->y, batch.scissor->z, batch.scissor->w);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    // A sampler object overrides the texture's own filter and wrap settings, so one texture can be
    // drawn with different samplers in different batches.
    glBindSampler(0, batch.sampler);
    program_.Set("uMode", static_cast<int>(batch.mode));
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++resources.drawCalls;
  }
  // A scissor left on would also limit later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace engine::desktop::gl
