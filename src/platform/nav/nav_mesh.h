#pragma once
// A navigation mesh built from an arena's walkable floor (Recast), with the point and path
// queries the game and the tests need (Detour). One mesh covers the whole arena as a single
// tile; the arena changes per match, so the mesh is simply rebuilt with Build() (from the tile
// of an earlier build of the same floor, when the process has one).
//
// World convention: Y up. Floor triangles wind counter-clockwise seen from above (their normal
// points up, as every mesh of the engine winds counter-clockwise seen from outside); a triangle
// wound the other way is a ceiling and is not walkable.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::nav {

class Crowd;

// How the floor is turned into walkable polygons. All values are in world units (metres,
// degrees); the build converts them to Recast's voxel grid. The defaults suit a flat arena
// walked by cats of radius 0.5 and height 2.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;    // walkable area is shrunk by this much from every edge
  float agentHeight = 2.0f;    // free space needed above the floor
  float agentMaxClimb = 0.4f;  // highest step walked over
  float agentMaxSlopeDegrees = 45.0f;
  float cellSize = 0.2f;        // horizontal voxel size; build cost follows (extent / cellSize)^2
  float cellHeight = 0.1f;      // vertical voxel size
  float maxEdgeLength = 12.0f;  // longest polygon border edge (60 cells)
  float maxSimplificationError = 1.3f;  // how far a simplified border may stray, in cells
  float minRegionArea = 2.56f;          // islands smaller than this (m², 64 cells) are dropped
  float mergeRegionArea = 16.0f;  // regions smaller than this (m², 400 cells) merge into others
  int maxVertsPerPolygon = 6;     // 3..6
  float detailSampleDistance = 1.2f;  // height detail sampling step (6 cells)
  float detailSampleMaxError = 0.1f;  // height detail tolerance (one cell height)
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds the mesh from world-space triangles (three indices per triangle): the floor, and
  // any solid geometry on or around it. Up-facing triangles no steeper than the max slope are
  // walkable; walls, undersides and anything too low to stand under block. Returns
  // false and writes the reason to *error (when given) on bad input: no geometry, an index
  // count that is not a multiple of three, an index out of range, a non-finite vertex, bad
  // settings, an extent too large for one tile, or geometry with no walkable area left after
  // shrinking by the agent radius (for instance degenerate or wrongly wound triangles).
  // Any failed build leaves the mesh invalid (the previous mesh is dropped either way, since
  // it belonged to another arena). Crowds that were given the previous mesh keep using it
  // until they are given a new one. On success *error is cleared.
  bool Build(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> triangleIndices,
             const NavMeshBuildSettings& settings = {}, std::string* error = nullptr);

  // True after a successful Build.
  bool Valid() const;

  // Number of walkable polygons of the mesh (0 when invalid).
  int PolygonCount() const;

  // The point of the mesh nearest to p, searched within the box p ± searchExtents; nullopt
  // when the mesh is invalid or no polygon lies in the box.
  std::optional<glm::vec3> NearestPoint(glm::vec3 p,
                                        glm::vec3 searchExtents = {1.0f, 2.0f, 1.0f}) const;

  // The corners of the shortest path from start to end, both snapped to the mesh within
  // ±searchExtents: the first corner is the snapped start, the last the snapped end (or the
  // point nearest to it that can be reached, when the end lies on an unconnected island).
  // Empty when the mesh is invalid or either point is not near the mesh.
  std::vector<glm::vec3> FindStraightPath(glm::vec3 start, glm::vec3 end,
                                          glm::vec3 searchExtents = {1.0f, 2.0f, 1.0f}) const;

  // Length of a polyline (sum of its segment lengths); 0 for fewer than two points.
  static float PathLength(std::span<const glm::vec3> corners);

 private:
  friend class Crowd;  // hands the built Detour mesh to its own crowd
  struct Impl;
  // The mesh and its query over a Detour tile (as Detour's builder made it).
  bool StartFromTile(std::vector<unsigned char> tile, int polygonCount, std::string* error);

  std::unique_ptr<Impl> impl_;
};

// A process keeps the tiles of its last few builds: a build of the same floor with the same
// settings starts from a copy of one and gives the very mesh Recast would. After this call
// the next build of every floor goes through Recast again (tests compare the two).
void ForgetKeptTiles();

}  // namespace engine::nav
