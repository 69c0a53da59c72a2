/*
 * Turns a triangle floor into a single-tile Detour navigation mesh and answers point and path
 * queries on it. Build checks its input, then either copies a kept tile for the same floor and
 * settings or runs the Recast stages from voxel grid to polygons. Both ways end in StartFromTile,
 * which fills impl_ only once the mesh and its query both exist. The kept tiles are shared by the
 * whole process behind one mutex. The queries snap their points with NearestPolygonWithin first
 * and come back empty when the mesh is invalid or a point is off it.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <mutex>
#include <utility>

#include "platform/nav/nav_mesh_impl.h"

namespace engine::nav {
namespace {

// Recast's voxel grid must stay small enough to allocate and, for a single tile, its vertex
// coordinates must fit Detour's 16-bit cells. 4096 cells is 819 m at the default cell size,
// far beyond any arena.
constexpr double kMaxGridCells = 4096.0;
// Node pool of one path search. A search that runs out of nodes does not fail but ends in a
// partial path.
constexpr int kMaxQueryNodes = 2048;
// Longest polygon corridor FindStraightPath can hold. Detour cuts a longer one off at this count,
// so its last polygon is then not the one under the end point.
constexpr int kMaxPathPolygons = 256;
constexpr unsigned short kWalkableFlag = 1;  // the default query filter skips flag 0

// Keeps Recast's first error message so a failed build can say what went wrong.
class BuildContext final : public rcContext {
 public:
  BuildContext() : rcContext(true) {}
  const std::string& FirstError() const { return firstError_; }

 protected:
  // Warnings and progress are ignored, and once firstError_ is filled later errors are too. The
  // text is taken by len, not by a terminator.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError_.empty() && msg != nullptr && len > 0) {
      firstError_.assign(msg, static_cast<std::size_t>(len));
    }
  }

 private:
  std::string firstError_;
};

// Recast objects must go back through their own rcFree function, not delete. Passing it as a
// template argument keeps the deleter stateless, and every early return in Build then frees the
// stages made so far.
template <typename T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr =
    std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield,
                                   RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSetPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailMeshPtr =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Returns false in all cases, so a caller can report and leave in one statement; a null error just
// drops the message.
bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

// A stage of Recast failed: report the stage and Recast's own words when it gave any.
bool FailStage(std::string* error, const BuildContext& context, const char* stage) {
  std::string message = std::string("navigation mesh build failed: ") + stage;
  if (!context.FirstError().empty()) message += " (" + context.FirstError() + ")";
  return Fail(error, std::move(message));
}

// Small epsilon so that 2.0 / 0.1 in float still counts as exactly 20 cells.
int CellsUp(double value) {
  // Rounding up keeps the agent from getting smaller than asked: radius 0.5 at cell size 0.2 is
  // 2.5 cells and becomes 3.
  return static_cast<int>(std::ceil(value - 1e-4));
}
// Rounding down keeps the climb within what was asked: 0.45 at cell height 0.1 becomes 4 cells,
// while a quotient of 3.99995 still counts as 4.
int CellsDown(double value) {
  return static_cast<int>(std::floor(value + 1e-4));
}
// For lengths and areas that are targets rather than limits of the agent; a half rounds away from
// zero, so 2.5 becomes 3.
int CellsNearest(double value) {
  return static_cast<int>(std::lround(value));
}

// Returns the reason for refusing the settings, or an empty string when they are accepted.
std::string CheckSettings(const NavMeshBuildSettings& s) {
  // Finiteness is tested before the ranges because a NaN makes each comparison below false and
  // would pass them all.
  const float values[] = {
      s.agentRadius,   s.agentHeight,     s.agentMaxClimb,        s.agentMaxSlopeDegrees,
      s.cellSize,      s.cellHeight,      s.maxEdgeLength,        s.maxSimplificationError,
      s.minRegionArea, s.mergeRegionArea, s.detailSampleDistance, s.detailSampleMaxError};
  for (float v : values) {
    if (!Finite(v)) return "build settings contain a non-finite value";
  }
  // Both sizes are divisors in ToRecastConfig and in Build's extent check.
  if (s.cellSize <= 0.0f || s.cellHeight <= 0.0f) return "cell size and cell height must be > 0";
  if (s.agentHeight <= 0.0f) return "agent height must be > 0";
  if (s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f || s.maxEdgeLength < 0.0f ||
      s.maxSimplificationError < 0.0f || s.minRegionArea < 0.0f || s.mergeRegionArea < 0.0f ||
      s.detailSampleDistance < 0.0f || s.detailSampleMaxError < 0.0f) {
    return "agent radius, climb, edge length, errors, areas and sample distance must be >= 0";
  }
  if (s.agentMaxSlopeDegrees <= 0.0f || s.agentMaxSlopeDegrees >= 90.0f) {
    return "agent max slope must lie strictly between 0 and 90 degrees";
  }
  // Detour's polygon record has a fixed array of DT_VERTS_PER_POLYGON corners, so a tile cannot
  // store a larger polygon.
  if (s.maxVertsPerPolygon < 3 || s.maxVertsPerPolygon > DT_VERTS_PER_POLYGON) {
    return "max vertices per polygon must lie between 3 and 6";
  }
  return {};
}

// Converts world units to cells. The default settings give height 20, climb 4, radius 3, edge
// length 60, smallest region 64 and merge region 400. Needs settings that passed CheckSettings.
rcConfig ToRecastConfig(const NavMeshBuildSettings& s, const float* bmin, const float* bmax) {
  rcConfig cfg;
  // Fields not set below, such as the tile and border sizes, stay zero: the floor is one tile
  // without a border.
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
  cfg.walkableHeight = CellsUp(double{s.agentHeight} / s.cellHeight);
  cfg.walkableClimb = CellsDown(double{s.agentMaxClimb} / s.cellHeight);
  cfg.walkableRadius = CellsUp(double{s.agentRadius} / s.cellSize);
  cfg.maxEdgeLen = CellsNearest(double{s.maxEdgeLength} / s.cellSize);
  // Already measured in cells, unlike the lengths around it, so it is not divided.
  cfg.maxSimplificationError = s.maxSimplificationError;
  const double cellArea = double{s.cellSize} * s.cellSize;
  cfg.minRegionArea = CellsNearest(s.minRegionArea / cellArea);
  cfg.mergeRegionArea = CellsNearest(s.mergeRegionArea / cellArea);
  cfg.maxVertsPerPoly = s.maxVertsPerPolygon;
  // Zero turns the extra height sampling off. At cell size 0.2 the limit is 0.18, so a step of 0.1
  // becomes 0 and the default 1.2 stays.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.0f : s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailSampleMaxError;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  // The grid size is rounded to the nearest cell, so an extent under half a cell gives 0: 0.08 at
  // cell size 0.2 is 0.4 cells. Build refuses such a grid.
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Recast's span heights have 13 bits; keep the arena's height range well inside them.
constexpr double kMaxHeightCells = 8000.0;

}  // namespace

// NearestPolygonWithin returns references as std::uint32_t, which would cut a 64-bit dtPolyRef
// short.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t),
              "Detour must be built without DT_POLYREF64");

// Asks Detour for its nearest polygon, then checks the point found against the box on each axis.
// With a half extent of 1 on x, a point 1.5 away on x gives 0 even though Detour accepted its
// polygon.
std::uint32_t NearestPolygonWithin(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                   glm::vec3 p, glm::vec3 halfExtents, float nearest[3]) {
  if (!Finite(p) || !Finite(halfExtents)) return 0;
  // A negative half extent counts like the positive one.
  const glm::vec3 extents = glm::abs(halfExtents);
  const float center[3] = {p.x, p.y, p.z};
  const float box[3] = {extents.x, extents.y, extents.z};
  dtPolyRef ref = 0;
  float found[3];
  // Detour also reports success when it finds no polygon; the reference is then 0 and found holds
  // nothing usable.
  if (dtStatusFailed(query.findNearestPoly(center, box, &filter, &ref, found)) || ref == 0) {
    return 0;
  }
  // Lets a point on the face of the box pass despite float rounding: with a half extent of 1, a
  // distance of 1.00005 is still inside.
  constexpr float kSlack = 1e-4f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(found[axis] - center[axis]) > box[axis] + kSlack) return 0;
  }
  rcVcopy(nearest, found);
  return ref;
}

namespace {

// A floor built again with the same settings gives the same tile, byte for byte, and the
// simulator builds the chosen map's floor for every match: each process keeps the tiles of
// its last few builds as Detour made them, before a mesh linked them up, and a mesh of the
// same floor starts from a copy instead of from Recast.
constexpr std::size_t kKeptTiles = 8;

// The first three vectors are the key, the last two fields the result. Whole inputs are kept
// rather than a hash, so two different floors cannot be taken for one another.
struct KeptTile {
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<float> settings;
  std::vector<unsigned char> data;
  int polygonCount = 0;
};

// Every setting as it is, bit for bit once compared.
std::vector<float> SettingsKey(const NavMeshBuildSettings& s) {
  // Every setting that shapes the tile has to be listed: one left out would let a build pick up a
  // tile made with another value. The vertex count is 3 to 6 here, which a float holds exactly.
  return {s.agentRadius,         s.agentHeight,          s.agentMaxClimb,
          s.agentMaxSlopeDegrees, s.cellSize,            s.cellHeight,
          s.maxEdgeLength,       s.maxSimplificationError, s.minRegionArea,
          s.mergeRegionArea,     static_cast<float>(s.maxVertsPerPolygon),
          s.detailSampleDistance, s.detailSampleMaxError};
}

// Stricter than comparing values: 0.0 and -0.0 differ, which costs a rebuild but never gives a
// wrong tile. Empty vectors skip memcmp, as their data pointer may be null. T must have no padding
// bytes.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

struct TileShelf {
  std::mutex guard;  // tests build meshes on several threads at once
  // Oldest build at the front, where KeepTile drops entries.
  std::deque<KeptTile> tiles;
};

// Created on first use, which the language makes thread-safe, and shared by every NavMesh of the
// process.
TileShelf& Shelf() {
  static TileShelf shelf;
  return shelf;
}

// A copy of the kept tile of that floor, with its polygon count; false when none is kept.
bool TakeKeptTile(const std::vector<float>& vertices, const std::vector<int>& triangles,
                  const std::vector<float>& settings, std::vector<unsigned char>* data,
                  int* polygonCount) {
  // The bytes are copied out under the lock, since another thread's KeepTile could drop the entry
  // once it is released. On a miss the outputs stay untouched.
  TileShelf& shelf = Shelf();
  const std::lock_guard<std::mutex> lock(shelf.guard);
  for (const KeptTile& tile : shelf.tiles) {
    if (SameBits(tile.vertices, vertices) && SameBits(tile.triangles, triangles) &&
        SameBits(tile.settings, settings)) {
      *data = tile.data;
      *polygonCount = tile.polygonCount;
      return true;
    }
  }
  return false;
}

// First in, first out: the ninth tile pushes out the oldest built, even one that was used a moment
// ago. Duplicates are not looked for, so two threads building the same new floor at once may each
// add an entry, and lookups then use the earlier one.
void KeepTile(KeptTile tile) {
  TileShelf& shelf = Shelf();
  const std::lock_guard<std::mutex> lock(shelf.guard);
  if (shelf.tiles.size() >= kKeptTiles) shelf.tiles.pop_front();
  shelf.tiles.push_back(std::move(tile));
}

}  // namespace

// Meshes already built go on working, since StartFromTile gave each its own copy of the bytes.
void ForgetKeptTiles() {
  TileShelf& shelf = Shelf();
  const std::lock_guard<std::mutex> lock(shelf.guard);
  shelf.tiles.clear();
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the complete Impl to delete it, and nav_mesh.h only
// declares that type.
NavMesh::~NavMesh() = default;
// Leaves the source without an impl_, which is why Valid and Build test the pointer.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

// The old mesh goes first, then come the input checks, the lookup of a kept tile and the Recast
// stages. Each stage reads what an earlier one made, so their order is fixed.
bool NavMesh::Build(std::span<const glm::vec3> vertices,
                    std::span<const std::uint32_t> triangleIndices,
                    const NavMeshBuildSettings& settings, std::string* error) {
  // A moved-from NavMesh has no impl_; building into it again gives it one.
  if (!impl_) impl_ = std::make_unique<Impl>();
  *impl_ = Impl{};  // a failed build must not leave the previous arena's mesh behind

  if (vertices.empty() || triangleIndices.empty()) {
    return Fail(error, "navigation mesh needs at least one triangle (no geometry given)");
  }
  if (triangleIndices.size() % 3 != 0) {
    return Fail(error, "triangle index count " + std::to_string(triangleIndices.size()) +
                           " is not a multiple of three");
  }
  // Counts go to Recast as int and each vertex takes three floats, so at most 715827882 vertices
  // fit.
  if (vertices.size() > static_cast<std::size_t>(INT32_MAX / 3) ||
      triangleIndices.size() > static_cast<std::size_t>(INT32_MAX)) {
    return Fail(error, "navigation geometry is too large");
  }
  // Recast reads vertices through these indices without a range check. Passing here also means
  // that each index fits the int it is converted to below.
  for (std::size_t i = 0; i < triangleIndices.size(); ++i) {
    if (triangleIndices[i] >= vertices.size()) {
      return Fail(error, "triangle index " + std::to_string(triangleIndices[i]) + " at position " +
                             std::to_string(i) + " is out of range (" +
                             std::to_string(vertices.size()) + " vertices)");
    }
  }
  // Has to come before the cell counts are compared, where a NaN would pass as small enough.
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (!Finite(vertices[i])) {
      return Fail(error, "vertex " + std::to_string(i) + " is not finite");
    }
  }
  if (std::string bad = CheckSettings(settings); !bad.empty()) {
    return Fail(error, "bad navigation build settings: " + bad);
  }

  std::vector<float> verts;
  verts.reserve(vertices.size() * 3);
  for (const glm::vec3& v : vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  const int vertexCount = static_cast<int>(vertices.size());
  const std::vector<int> tris(triangleIndices.begin(), triangleIndices.end());
  const int triangleCount = static_cast<int>(tris.size() / 3);
  std::vector<float> settingsKey = SettingsKey(settings);
  int keptPolygons = 0;
  // A hit needs none of the geometry checks below, because a tile is kept only after its floor
  // passed them.
  if (std::vector<unsigned char> kept; TakeKeptTile(verts, tris, settingsKey, &kept, &keptPolygons)) {
    return StartFromTile(std::move(kept), keptPolygons, error);
  }

  float bmin[3];
  float bmax[3];
  rcCalcBounds(verts.data(), vertexCount, bmin, bmax);
  // Computed in double and before ToRecastConfig, so that a huge extent is refused before it is
  // turned into an int. At cell size 0.2 a floor 800 m long is 4000 cells and passes; 1000 m is
  // 5000 and does not.
  const double cellsX = (double{bmax[0]} - bmin[0]) / settings.cellSize;
  const double cellsZ = (double{bmax[2]} - bmin[2]) / settings.cellSize;
  const double cellsY = (double{bmax[1]} - bmin[1]) / settings.cellHeight;
  if (cellsX > kMaxGridCells || cellsZ > kMaxGridCells || cellsY > kMaxHeightCells) {
    return Fail(error, "navigation geometry spans too many cells for one tile (" +
                           std::to_string(static_cast<long long>(cellsX)) + " x " +
                           std::to_string(static_cast<long long>(cellsZ)) + " x " +
                           std::to_string(static_cast<long long>(cellsY)) +
                           "); use a larger cell size");
  }
  const rcConfig cfg = ToRecastConfig(settings, bmin, bmax);
  if (cfg.width < 1 || cfg.height < 1) {
    // Recast's rasterizer writes out of bounds on a grid of zero columns or rows.
    return Fail(error,
                "navigation mesh has no walkable area: the geometry has no horizontal extent "
                "(a vertical wall or a line, thinner than half a cell)");
  }

  BuildContext context;
  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return FailStage(error, context, "could not create the height field");
  }
  // Every triangle starts unwalkable and the next call marks those that face up within the slope
  // limit. The others are still rasterized, so that walls and undersides block.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts.data(), vertexCount, tris.data(),
                          triangleCount, areas.data());
  // The climb serves as merge threshold here: where spans overlap and their tops differ by no more
  // than this, the walkable mark wins.
  if (!rcRasterizeTriangles(&context, verts.data(), vertexCount, tris.data(), areas.data(),
                            triangleCount, *solid, cfg.walkableClimb)) {
    return FailStage(error, context, "could not rasterize the triangles");
  }
  // This filter adds walkable marks on low steps, while the next two remove them at ledges and
  // under low ceilings. It runs first because the ledge filter must be able to overrule it.
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

  CompactPtr compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb,
                                             *solid, *compact)) {
    return FailStage(error, context, "could not build the compact height field");
  }
  // The compact field has its own copy of what later stages read, so the span grid can go before
  // they allocate.
  solid.reset();
  // Shrinking comes before the regions, so the polygons mark where the agent's centre may be. The
  // default 3 cells take about 0.6 m off each edge.
  if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact)) {
    return FailStage(error, context, "could not shrink the walkable area by the agent radius");
  }
  // The regions are grown from the distance field, so it must be built first. The 0 is the border
  // size: a single tile has no neighbours to overlap.
  if (!rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return FailStage(error, context, "could not partition the walkable area into regions");
  }
  ContourSetPtr contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return FailStage(error, context, "could not trace the region contours");
  }
  PolyMeshPtr polyMesh(rcAllocPolyMesh());
  if (!polyMesh || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polyMesh)) {
    return FailStage(error, context, "could not build the polygon mesh");
  }
  // The stages above do not treat an empty result as an error, so it is caught here. Nothing is
  // kept for such a floor, and each Build of it runs Recast again.
  if (polyMesh->npolys == 0) {
    return Fail(error,
                "navigation mesh has no walkable area: the floor is degenerate, steeper than the "
                "max slope, narrower than twice the agent radius, or wound clockwise seen from "
                "above (floor triangles must face up)");
  }
  // Samples its heights from the compact field, which therefore has to live until here.
  DetailMeshPtr detailMesh(rcAllocPolyMeshDetail());
  if (!detailMesh || !rcBuildPolyMeshDetail(&context, *polyMesh, *compact, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *detailMesh)) {
    return FailStage(error, context, "could not build the height detail mesh");
  }
  // Recast only allocates the flags and leaves the values to the caller; a polygon with flag 0
  // would be invisible to the queries.
  for (int i = 0; i < polyMesh->npolys; ++i) {
    polyMesh->flags[i] = polyMesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params;
  // The zeros stand for tile position 0, 0 and no off-mesh connections.
  std::memset(&params, 0, sizeof(params));
  params.verts = polyMesh->verts;
  params.vertCount = polyMesh->nverts;
  params.polys = polyMesh->polys;
  params.polyAreas = polyMesh->areas;
  params.polyFlags = polyMesh->flags;
  params.polyCount = polyMesh->npolys;
  params.nvp = polyMesh->nvp;
  params.detailMeshes = detailMesh->meshes;
  params.detailVerts = detailMesh->verts;
  params.detailVertsCount = detailMesh->nverts;
  params.detailTris = detailMesh->tris;
  params.detailTriCount = detailMesh->ntris;
  // Detour takes the agent's sizes in world units, so these come from settings and not from the
  // cell counts in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, polyMesh->bmin);
  rcVcopy(params.bmax, polyMesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree speeds up the box search behind findNearestPoly.
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    return Fail(error,
                "navigation mesh build failed: could not create the Detour tile data "
                "(too many vertices for one tile?)");
  }
  // Detour allocated data, so it goes back through dtFree once the bytes are copied.
  std::vector<unsigned char> tile(data, data + dataSize);
  dtFree(data);
  // Must come before the return below, which moves tile away. The shelf gets its own copy of the
  // bytes.
  KeepTile({std::move(verts), tris, std::move(settingsKey), tile, polyMesh->npolys});
  return StartFromTile(std::move(tile), polyMesh->npolys, error);
}

// Mesh and query are made in locals and moved into impl_ last, so a failure on the way leaves the
// empty Impl that Build put there.
bool NavMesh::StartFromTile(std::vector<unsigned char> tile, int polygonCount, std::string* error) {
  // Detour links the tile up in place, in a buffer of its own that the mesh frees.
  const int dataSize = static_cast<int>(tile.size());
  // DT_TILE_FREE_DATA makes the mesh release this buffer with dtFree, so it has to come from
  // dtAlloc and not from the vector.
  auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
  if (!data) return Fail(error, "navigation mesh build failed: out of memory");
  std::memcpy(data, tile.data(), tile.size());
  std::shared_ptr<dtNavMesh> mesh(dtAllocNavMesh(), dtFreeNavMesh);
  if (!mesh) {
    dtFree(data);
    return Fail(error, "navigation mesh build failed: out of memory");
  }
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);  // the mesh takes ownership only when init succeeds
    return Fail(error, "navigation mesh build failed: Detour refused the tile data");
  }
  // The query keeps a plain pointer to the mesh. Declared after it, here and in Impl, the query is
  // destroyed first.
  std::shared_ptr<dtNavMeshQuery> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
  // From here on the mesh owns data, so a failure must not free it again.
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) {
    return Fail(error, "navigation mesh build failed: could not create the path query");
  }

  impl_->mesh = std::move(mesh);
  impl_->query = std::move(query);
  impl_->polygonCount = polygonCount;
  if (error != nullptr) error->clear();
  return true;
}

// Mesh and query are set together, so testing the mesh answers for both.
bool NavMesh::Valid() const {
  return impl_ && impl_->mesh != nullptr;
}

int NavMesh::PolygonCount() const {
  return Valid() ? impl_->polygonCount : 0;
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 p, glm::vec3 searchExtents) const {
  if (!Valid()) return std::nullopt;
  // A default filter accepts any polygon with a non-zero flag, which means those Build marked
  // walkable.
  const dtQueryFilter filter;
  float nearest[3];
  if (NearestPolygonWithin(*impl_->query, filter, p, searchExtents, nearest) == 0) {
    return std::nullopt;
  }
  return glm::vec3(nearest[0], nearest[1], nearest[2]);
}

// Snaps both ends, finds the corridor of polygons between them, then pulls a line tight through it
// to get the corners.
std::vector<glm::vec3> NavMesh::FindStraightPath(glm::vec3 start, glm::vec3 end,
                                                 glm::vec3 searchExtents) const {
  if (!Valid()) return {};
  const dtQueryFilter filter;
  const dtNavMeshQuery& query = *impl_->query;
  // The end as asked for, before snapping: a partial path measures its last point from here.
  const float endIn[3] = {end.x, end.y, end.z};
  float startPos[3];
  float endPos[3];
  const dtPolyRef startRef = NearestPolygonWithin(query, filter, start, searchExtents, startPos);
  const dtPolyRef endRef = NearestPolygonWithin(query, filter, end, searchExtents, endPos);
  if (startRef == 0 || endRef == 0) return {};
  dtPolyRef path[kMaxPathPolygons];
  int pathCount = 0;
  if (dtStatusFailed(query.findPath(startRef, endRef, startPos, endPos, &filter, path, &pathCount,
                                    kMaxPathPolygons)) ||
      pathCount == 0) {
    return {};
  }
  // Detour reports success for a partial path too, so the last polygon is what tells. It also
  // differs when the corridor was cut off at kMaxPathPolygons.
  if (path[pathCount - 1] != endRef) {
    // Partial path (the end is on an unconnected island): stop at the nearest reachable point.
    if (dtStatusFailed(query.closestPointOnPoly(path[pathCount - 1], endIn, endPos, nullptr))) {
      return {};
    }
  }
  // A corridor of n polygons has n - 1 shared edges to turn at, plus start and end: 256 polygons
  // give at most 257 corners.
  float straight[(kMaxPathPolygons + 1) * 3];
  int straightCount = 0;
  if (dtStatusFailed(query.findStraightPath(startPos, endPos, path, pathCount, straight, nullptr,
                                            nullptr, &straightCount, kMaxPathPolygons + 1))) {
    return {};
  }
  std::vector<glm::vec3> corners;
  corners.reserve(static_cast<std::size_t>(straightCount));
  for (int i = 0; i < straightCount; ++i) {
    corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  }
  return corners;
}

// Starting at 1 makes an empty or single-point list give 0 with no special case. Corners (0,0,0),
// (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavMesh::PathLength(std::span<const glm::vec3> corners) {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    length += glm::distance(corners[i - 1], corners[i]);
  }
  return length;
}

}  // namespace engine::nav
