#pragma once
// Assembles MeshData from vertices, grids and transformed parts. Every mesh this folder makes
// goes through it, so all of them carry normals, uvs and colours of matching length.
#include <cstdint>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/render/mesh_data.h"

namespace content::procedural {

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Opaque colour from 0..255 components, the way artists write them.
constexpr glm::vec4 Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, 1.0f};
}

// One vertex of a parametric surface.
struct SurfacePoint {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name = {});

  std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal,
                          const glm::vec2& uv = glm::vec2(0.0f), const glm::vec4& color = kWhite);
  // Counter-clockwise seen from the side the normals face.
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

  // A (columns+1) x (rows+1) vertex grid sampled from `surface(u, v)` with u, v in 0..1.
  // The surface must be parametrised so that d/du x d/dv points the way the normals face.
  // Triangles of zero area (poles, cone tips) are left out.
  void AddGrid(int columns, int rows, const std::function<SurfacePoint(float u, float v)>& surface,
               const glm::vec4& color = kWhite);

  // Copies `part` in, moved by `transform` (normals by its inverse transpose; a mirroring
  // transform keeps the winding facing out) and with its colours multiplied by `tint`.
  void Append(const engine::MeshData& part, const glm::mat4& transform = glm::mat4(1.0f),
              const glm::vec4& tint = kWhite);

  // Recolours every vertex from `firstVertex` on; `paint` sees the vertex as it is now.
  using Painter = std::function<glm::vec4(const glm::vec3& position, const glm::vec2& uv,
                                          const glm::vec4& color)>;
  void Paint(std::uint32_t firstVertex, const Painter& paint);

  std::uint32_t VertexCount() const;
  engine::MeshData Build() const { return mesh_; }

 private:
  engine::MeshData mesh_;
};

// The same triangles with every triangle given its own vertices and its face normal: the
// faceted look of rock and low-poly props.
engine::MeshData FlatShaded(const engine::MeshData& mesh);

}  // namespace content::procedural
