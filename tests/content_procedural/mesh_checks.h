#pragma once
// Shared well-formedness checks for procedural meshes: each returns readable problems so a
// failing test says what is wrong instead of only that something is.
#include <string>
#include <vector>

#include "platform/render/mesh_data.h"

namespace content::procedural::testing {

// Empty when the mesh is usable by the renderer: index triples in range, matching attribute
// lengths, finite values, unit normals, hardly any zero-area triangles and every triangle wound
// counter-clockwise around the side its normals face.
std::vector<std::string> MeshProblems(const engine::MeshData& mesh);

// Sum of the triangle areas.
double SurfaceArea(const engine::MeshData& mesh);

// True when both meshes have exactly the same vertices, attributes and indices.
bool SameMesh(const engine::MeshData& a, const engine::MeshData& b);

}  // namespace content::procedural::testing
