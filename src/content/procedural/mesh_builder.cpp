/*
 * Collects triangle meshes as parallel vertex arrays plus an index list, which shapes are added to
 * one after another. Grids sampled from a surface function and transformed copies of finished
 * meshes both pass through AddVertex and AddTriangle, so each new part's indices are offset by the
 * vertex count at its start. Painting recolours vertices already stored, from a given index to the
 * end. A separate function rebuilds a finished mesh with one normal per face.
 */
#include "content/procedural/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <utility>

namespace content::procedural {
namespace {

// Relative to the longest edge squared, so the test works for a tiny eye and a huge sea alike.
bool Degenerate(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const float twiceArea = glm::length(glm::cross(b - a, c - a));
  const float longest =
      std::max({glm::dot(b - a, b - a), glm::dot(c - b, c - b), glm::dot(a - c, a - c)});
  // Both sides scale with length squared. An edge of length 1 with the third corner 1e-7 away
  // gives 1e-7 against 1e-6, so that sliver counts as degenerate.
  return longest <= 0.0f || twiceArea <= 1e-6f * longest;
}

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  const float length = glm::length(v);
  return length > 1e-12f ? v / length : fallback;
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) {
  mesh_.name = std::move(name);
}

// The four arrays grow together, so the returned index is valid in each of them. Normals may come
// in at any length, which Append relies on.
std::uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal,
                                     const glm::vec2& uv, const glm::vec4& color) {
  mesh_.positions.push_back(position);
  mesh_.normals.push_back(SafeNormalize(normal, glm::vec3(0.0f, 1.0f, 0.0f)));
  mesh_.uvs.push_back(uv);
  mesh_.colors.push_back(color);
  return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshBuilder::AddGrid(int columns, int rows,
                          const std::function<SurfacePoint(float u, float v)>& surface,
                          const glm::vec4& color) {
  if (columns < 1 || rows < 1) return;
  const std::uint32_t first = VertexCount();
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) {
      const SurfacePoint point = surface(static_cast<float>(column) / static_cast<float>(columns),
                                         static_cast<float>(row) / static_cast<float>(rows));
      AddVertex(point.position, point.normal, point.uv, color);
    }
  }
  // Each row holds columns + 1 vertices: with 4 columns, at(1, 2) is first + 5 + 2.
  const auto at = [&](int row, int column) {
    return first + static_cast<std::uint32_t>(row * (columns + 1) + column);
  };
  // Where a row shrinks to a point, as at a sphere's pole, one triangle of each cell collapses and
  // is dropped; its vertices stay, so the numbering holds.
  const auto addIfSolid = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (!Degenerate(mesh_.positions[a], mesh_.positions[b], mesh_.positions[c])) {
      AddTriangle(a, b, c);
    }
  };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      addIfSolid(at(row, column), at(row, column + 1), at(row + 1, column));
      addIfSolid(at(row, column + 1), at(row + 1, column + 1), at(row + 1, column));
    }
  }
}

void MeshBuilder::Append(const engine::MeshData& part, const glm::mat4& transform,
                         const glm::vec4& tint) {
  const std::uint32_t first = VertexCount();
  const glm::mat3 linear(transform);
  // The inverse transpose keeps normals perpendicular under uneven scaling: scale (2, 1, 1) turns
  // (1, 1, 0) into (0.5, 1, 0). The transform must be invertible.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  // A mirroring transform, such as scale (-1, 1, 1), reverses the winding, so two corners are
  // swapped below to keep faces pointing outwards.
  const bool mirrored = glm::determinant(linear) < 0.0f;
  for (std::size_t i = 0; i < part.positions.size(); ++i) {
    const glm::vec3 position = glm::vec3(transform * glm::vec4(part.positions[i], 1.0f));
    const glm::vec3 normal =
        i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec2 uv = i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f);
    const glm::vec4 color = i < part.colors.size() ? part.colors[i] * tint : tint;
    AddVertex(position, normal, uv, color);
  }
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    const std::uint32_t a = first + part.indices[i];
    const std::uint32_t b = first + part.indices[i + 1];
    const std::uint32_t c = first + part.indices[i + 2];
    if (mirrored) {
      AddTriangle(a, c, b);
    } else {
      AddTriangle(a, b, c);
    }
  }
}

// Take VertexCount() before adding a part and pass it here to recolour from that part on. Painters
// see positions after Append's transform.
void MeshBuilder::Paint(std::uint32_t firstVertex, const Painter& paint) {
  for (std::size_t i = firstVertex; i < mesh_.positions.size(); ++i) {
    mesh_.colors[i] = paint(mesh_.positions[i], mesh_.uvs[i], mesh_.colors[i]);
  }
}

std::uint32_t MeshBuilder::VertexCount() const {
  return static_cast<std::uint32_t>(mesh_.positions.size());
}

// Corners are never shared, since neighbouring faces need different normals at the same point: 12
// triangles give 36 vertices. The source normals are ignored.
engine::MeshData FlatShaded(const engine::MeshData& mesh) {
  MeshBuilder builder(mesh.name);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t corners[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
    const glm::vec3& a = mesh.positions[corners[0]];
    const glm::vec3& b = mesh.positions[corners[1]];
    const glm::vec3& c = mesh.positions[corners[2]];
    const glm::vec3 faceNormal = SafeNormalize(glm::cross(b - a, c - a), glm::vec3(0, 1, 0));
    std::uint32_t added[3];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t source = corners[k];
      added[k] = builder.AddVertex(mesh.positions[source], faceNormal,
                                   source < mesh.uvs.size() ? mesh.uvs[source] : glm::vec2(0.0f),
                                   source < mesh.colors.size() ? mesh.colors[source] : kWhite);
    }
    builder.AddTriangle(added[0], added[1], added[2]);
  }
  return builder.Build();
}

}  // namespace content::procedural
