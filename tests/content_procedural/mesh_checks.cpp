/*
 * Judges a mesh in two stages, first the sizes of its arrays and then the vertices and triangles
 * themselves, and gathers one line of text for each kind of fault. Faults of the second stage are
 * counted and reported as totals, so a badly broken mesh still gives a short list. The area and
 * equality helpers run on their own and don't need a mesh that has passed.
 */
#include "content_procedural/mesh_checks.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <sstream>

namespace content::procedural::testing {
namespace {

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::vector<std::string> MeshProblems(const engine::MeshData& mesh) {
  std::vector<std::string> problems;
  const auto report = [&](const std::string& what) { problems.push_back(mesh.name + ": " + what); };
  const std::size_t count = mesh.positions.size();
  if (count == 0) report("no vertices");
  if (mesh.indices.empty()) report("no triangles");
  if (mesh.indices.size() % 3 != 0) report("index count is not a multiple of three");
  if (mesh.normals.size() != count) report("normals do not match positions");
  if (!mesh.uvs.empty() && mesh.uvs.size() != count) report("uvs do not match positions");
  if (!mesh.colors.empty() && mesh.colors.size() != count) report("colours do not match positions");
  // The loops below use one index for positions and normals alike, so they may run only once the
  // sizes are known to match.
  if (!problems.empty()) return problems;

  std::size_t badNormals = 0;
  std::size_t badPositions = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!Finite(mesh.positions[i])) ++badPositions;
    // A NaN length compares false against the tolerance, so the finite check is what gets such a
    // normal counted.
    if (!Finite(mesh.normals[i]) || std::abs(glm::length(mesh.normals[i]) - 1.0f) > 1e-3f) {
      ++badNormals;
    }
  }
  if (badPositions > 0) report(std::to_string(badPositions) + " positions are not finite");
  if (badNormals > 0) report(std::to_string(badNormals) + " normals are not unit length");

  std::size_t outOfRange = 0;
  std::size_t degenerate = 0;
  std::size_t inverted = 0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i];
    const std::uint32_t b = mesh.indices[i + 1];
    const std::uint32_t c = mesh.indices[i + 2];
    // Has to come before the positions are read. The indices are unsigned, so only the upper end
    // needs a test.
    if (a >= count || b >= count || c >= count) {
      ++outOfRange;
      continue;
    }
    const glm::vec3 face =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    const float longest = std::max({glm::distance(mesh.positions[a], mesh.positions[b]),
                                    glm::distance(mesh.positions[b], mesh.positions[c]),
                                    glm::distance(mesh.positions[c], mesh.positions[a])});
    // The cross product grows with the square of the edge length, so the limit does too and the
    // test works at every scale: with a longest edge of 2 it is 4e-6. Equality counts, which
    // catches three equal corners, where both sides are 0.
    if (glm::length(face) <= 1e-6f * longest * longest) {
      ++degenerate;
      continue;
    }
    const glm::vec3 averageNormal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // The face vector follows the winding a, b, c by the right-hand rule. Only the sign of the
    // product matters, so the summed normals needn't be divided by three.
    if (glm::dot(face, averageNormal) <= 0.0f) ++inverted;
  }
  const std::size_t triangles = mesh.indices.size() / 3;
  if (outOfRange > 0) report(std::to_string(outOfRange) + " triangles index past the vertices");
  // More than one in a hundred, in whole numbers: of 200 triangles, 2 pass (200 > 200 is false)
  // and 3 are reported.
  if (degenerate * 100 > triangles) {
    report(std::to_string(degenerate) + " of " + std::to_string(triangles) +
           " triangles have no area");
  }
  if (inverted > 0) {
    report(std::to_string(inverted) + " of " + std::to_string(triangles) +
           " triangles wind against their normals");
  }
  return problems;
}

double SurfaceArea(const engine::MeshData& mesh) {
  double area = 0.0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    // at() throws on an index past the end, so an unchecked mesh fails loudly here.
    const glm::vec3& a = mesh.positions.at(mesh.indices[i]);
    const glm::vec3& b = mesh.positions.at(mesh.indices[i + 1]);
    const glm::vec3& c = mesh.positions.at(mesh.indices[i + 2]);
    area += 0.5 * static_cast<double>(glm::length(glm::cross(b - a, c - a)));
  }
  return area;
}

bool SameMesh(const engine::MeshData& a, const engine::MeshData& b) {
  // Floats are compared exactly, so a mesh holding a NaN doesn't even equal itself.
  return a.name == b.name && a.positions == b.positions && a.normals == b.normals &&
         a.uvs == b.uvs && a.colors == b.colors && a.indices == b.indices;
}

}  // namespace content::procedural::testing
