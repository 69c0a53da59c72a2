#pragma once
// Geometry as the game builds it (procedurally) and the renderer uploads it.
// World convention: Y up, Z forward, X right. The front of a triangle (a, b, c) is the side
// cross(b - a, c - a) points to, the side its normals face; the renderer culls the other.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct MeshData {
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // same length as positions
  std::vector<glm::vec2> uvs;      // empty or same length as positions
  std::vector<glm::vec4> colors;   // empty or same length as positions (multiplied with the material colour)
  std::vector<std::uint32_t> indices;  // triangles

  // Nothing but drawing reads this mesh (no collider, path or count does): a renderer that has
  // uploaded it lets the vertices and indices here go, since it holds its own copy. Set by
  // OnlyDrawn, which also makes the mesh as something that may be changed.
  bool onlyDrawn = false;
  // A mesh only drawn may instead be made when a renderer first draws it: then the vertices
  // above stay empty, `make` gives them to the renderer for its own copy, and a mesh never
  // drawn (a cat nobody picks, an arena not played) is never made at all.
  std::function<MeshData()> make;

  std::size_t TriangleCount() const { return indices.size() / 3; }
};

using SharedMesh = std::shared_ptr<const MeshData>;

// A mesh for drawing alone (see onlyDrawn).
inline SharedMesh OnlyDrawn(MeshData mesh) {
  mesh.onlyDrawn = true;
  return std::make_shared<MeshData>(std::move(mesh));
}

// A mesh for drawing alone, made when first drawn (see make).
inline SharedMesh DrawnWhenNeeded(std::string name, std::function<MeshData()> make) {
  MeshData mesh;
  mesh.name = std::move(name);
  mesh.make = std::move(make);
  return OnlyDrawn(std::move(mesh));
}

}  // namespace engine
