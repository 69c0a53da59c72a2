#pragma once
// Basic solids, centred on the origin with Y up, white, with normals and uvs. The bigger
// meshes (cats, rings, obstacles) are assembled from these.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/mesh_data.h"

namespace content::procedural {

// A flat rectangle in the XZ plane facing +Y; uv (0,0) at the -X,-Z corner.
engine::MeshData Quad(float width, float depth);

// An axis-aligned box of the given full extents.
engine::MeshData Box(const glm::vec3& size);

// A UV sphere; `segments` around Y, `rings` from pole to pole.
engine::MeshData Sphere(float radius, int segments = 24, int rings = 16);

// The upper half of a sphere, its flat side on y = 0 (closed by a disc facing down if capped).
engine::MeshData Hemisphere(float radius, int segments = 24, int rings = 8, bool capped = true);

// A cylinder along Y from -height/2 to +height/2.
engine::MeshData Cylinder(float radius, float height, int segments = 24, bool capped = true);

// A cylinder whose radius changes from bottom to top; a top radius of 0 makes a cone.
engine::MeshData Frustum(float bottomRadius, float topRadius, float height, int segments = 24,
                         bool capped = true);

// A pill along Y: `height` is the full length including both hemispherical ends.
engine::MeshData Capsule(float radius, float height, int segments = 24, int ringsPerEnd = 8);

// A doughnut lying in the XZ plane: `majorRadius` to the middle of the tube.
engine::MeshData Torus(float majorRadius, float minorRadius, int majorSegments = 32,
                       int minorSegments = 16);

// A tube swept along `path` with a radius per path point (missing radii repeat the last one),
// closed at both ends. Paths of fewer than two points give an empty mesh.
engine::MeshData Tube(const std::vector<glm::vec3>& path, const std::vector<float>& radii,
                      int segments = 12);

}  // namespace content::procedural
