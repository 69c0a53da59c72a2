#pragma once
// Internal to src/platform/nav: what a NavMesh holds, shared with Crowd. Only forward
// declarations of Detour types here, so this header stays free of third-party includes.
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/nav/nav_mesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine::nav {

// The mesh build and the crowd refuse a NaN or infinite input before it reaches Recast/Detour.
inline bool Finite(float v) {
  return std::isfinite(v);
}
inline bool Finite(glm::vec3 v) {
  return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

struct NavMesh::Impl {
  // Shared so a crowd keeps the mesh it steers on alive even after this NavMesh is rebuilt
  // or destroyed.
  std::shared_ptr<dtNavMesh> mesh;
  std::shared_ptr<dtNavMeshQuery> query;
  int polygonCount = 0;
};

// The polygon nearest to p whose nearest point lies inside the box p ± halfExtents, or 0.
// Detour's own findNearestPoly also accepts polygons whose bounds merely overlap the box, so
// it can return a point metres away from a box beside the floor; an agent or destination that
// far off the floor must count as off the mesh. `nearest` is written only when found.
// (The polygon reference is Detour's 32-bit dtPolyRef.)
std::uint32_t NearestPolygonWithin(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                   glm::vec3 p, glm::vec3 halfExtents, float nearest[3]);

}  // namespace engine::nav
