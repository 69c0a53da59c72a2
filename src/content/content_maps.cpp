// The maps of the content file and the order they are played in. Spawn points and obstacles
// are checked against the outline of the island the procedural shape gives, so a cat never
// starts over the sea or inside another cat.
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "content/content_reader.h"
#include "content/json_values.h"
#include "platform/services/text.h"

namespace content::loader {

namespace {

using nlohmann::json;

constexpr float kLargestPlatform = 40.f;
// Obstacles are about a metre across at scale 1.
constexpr float kObstacleHalfWidth = 0.5f;
// Spawn points sit on the platform top, which is y = 0; a cat may be dropped from a little
// above it.
constexpr float kHighestSpawn = 1.f;
constexpr float kObstacleFootTolerance = 0.5f;

std::string Number(float value) {
  return engine::text::FormatFloat(value);
}

// Signed distance from the island's edge in the (x, z) plane: positive inside.
float Clearance(const std::vector<glm::vec2>& outline, glm::vec2 point) {
  // Fewer than three points enclose nothing; minus infinity makes any point count as off the
  // platform.
  if (outline.size() < 3) return -std::numeric_limits<float>::infinity();
  bool inside = false;
  float nearest = std::numeric_limits<float>::infinity();
  // j trails i by one and starts at the last point, so the edge that closes the outline is
  // measured too.
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const glm::vec2 a = outline[j];
    const glm::vec2 b = outline[i];
    // Even-odd test: a ray from the point towards +x flips `inside` at each edge it crosses.
    // Comparing both ends with the same strict > counts a corner shared by two edges once, and
    // skips edges of constant y, so the division never meets a zero. For a square with corners at
    // -5 and 5, the ray from (0, 0) crosses only the edge at x = 5 and the point is inside.
    if ((b.y > point.y) != (a.y > point.y) &&
        point.x < (a.x - b.x) * (point.y - b.y) / (a.y - b.y) + b.x)
      inside = !inside;
    const glm::vec2 edge = b - a;
    const float lengthSquared = edge.x * edge.x + edge.y * edge.y;
    float t = 0.f;
    // Two equal neighbouring points make an edge of no length; t stays 0 and the distance is taken
    // to that point.
    if (lengthSquared > 0.f) {
      const glm::vec2 toPoint = point - a;
      // The clamp keeps the closest point on the edge itself, not on the endless line through it,
      // which would make corners seem nearer than they are.
      t = std::clamp((toPoint.x * edge.x + toPoint.y * edge.y) / lengthSquared, 0.f, 1.f);
    }
    const glm::vec2 closest = a + edge * t;
    nearest = std::min(nearest, std::hypot(point.x - closest.x, point.y - closest.y));
  }
  // In the square with corners at -5 and 5, (4, 0) gives 1 and (6, 0) gives -1, so one comparison
  // with the ground needed covers both too near and outside.
  return inside ? nearest : -nearest;
}

// Distance over the ground: height is left out, so two spawn points one above the other still
// count as overlapping.
float Distance2D(const engine::Vector3& a, const engine::Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

bool ReadObstacle(Reader& r, const json& entry, const std::string& p,
                  const std::vector<glm::vec2>& outline, ObstacleContent& out) {
  if (!r.Object(entry, p, {"kind", "position", "bumpPower", "scale", "yaw"})) return false;
  if (const json* kind = r.Member(entry, p, "kind")) {
    int index = 0;
    // The position in this list is cast to the enum, so the names must stand in the order of
    // ObstacleKind's values.
    if (r.Name(*kind, Join(p, "kind"), "obstacle kind",
               {"bouncyPillar", "mushroom", "bumperPost", "crate"}, index))
      out.kind = static_cast<procedural::ObstacleKind>(index);
  }
  r.Get(entry, p, "bumpPower", out.bumpPower) &&
      r.Within(Join(p, "bumpPower"), out.bumpPower, 1, 100000);
  // Scale is read before the position because it sets how much ground the obstacle needs. A scale
  // of 0.1 passes: as a float it is slightly above the double 0.1 it is compared with.
  r.GetOptional(entry, p, "scale", out.scale) && r.Within(Join(p, "scale"), out.scale, 0.1, 10);
  r.GetOptional(entry, p, "yaw", out.yawDegrees) &&
      r.Within(Join(p, "yaw"), out.yawDegrees, -360, 360);
  if (!r.Get(entry, p, "position", out.position)) return false;
  const std::string where = Join(p, "position");
  // The message spells out the limit, so it has to change together with kObstacleFootTolerance.
  if (std::fabs(out.position.y) > kObstacleFootTolerance)
    return r.Fail(where, "an obstacle stands on the platform top: y must lie within 0.5 of 0");
  // At scale 2 the obstacle needs 1 of ground around its middle. It is treated as a circle, so yaw
  // plays no part.
  const float needed = kObstacleHalfWidth * out.scale;
  const float clearance = Clearance(outline, {out.position.x, out.position.z});
  if (clearance < needed) {
    return r.Fail(where, clearance < 0.f
                             ? "off the platform"
                             : "too near the edge: the obstacle needs " + Number(needed) +
                                   " of ground around its middle, has " + Number(clearance));
  }
  return true;
}

bool ReadSpawnPoints(Reader& r, const json& list, const std::string& p, const ContentData& data,
                     const std::vector<glm::vec2>& outline, MapContent& map) {
  // The tuning must be in `data` before the maps are read. With maxEnemyCount 5, six points are
  // needed: one per bot and one for the player.
  const auto needed = static_cast<std::size_t>(data.tuning.maxEnemyCount + 1);
  // The minimum passed is 0 so that the check below can report a short list in terms of
  // maxEnemyCount.
  if (!r.Array(list, p, 0, "spawn points", kMostSpawnPoints)) return false;
  if (list.size() < needed) {
    return r.Fail(p, "needs at least maxEnemyCount+1 (" + std::to_string(needed) +
                         ") spawn points, has " + std::to_string(list.size()));
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = At(p, i);
    engine::Vector3 point{0.f};
    if (!r.Value(list[i], where, point)) return false;
    if (point.y < 0.f || point.y > kHighestSpawn)
      return r.Fail(where, "a cat starts on the platform top: y must lie in 0..1");
    const float clearance = Clearance(outline, {point.x, point.z});
    if (clearance < kRingRadius) {
      return r.Fail(where, clearance < 0.f
                               ? "off the platform"
                               : "too near the edge: a cat needs " + Number(kRingRadius) +
                                     " of ground around it, has " + Number(clearance));
    }
    // Comparing with the points accepted so far covers each pair once, and the message names the
    // earlier one. Points exactly two radii apart are allowed.
    for (std::size_t j = 0; j < map.spawnPoints.size(); ++j) {
      const float apart = Distance2D(point, map.spawnPoints[j]);
      if (apart < 2.f * kRingRadius) {
        return r.Fail(where, "overlaps spawnPoints[" + std::to_string(j) + "]: " + Number(apart) +
                                 " apart, two cats need " + Number(2.f * kRingRadius));
      }
    }
    for (std::size_t j = 0; j < map.obstacles.size(); ++j) {
      const ObstacleContent& obstacle = map.obstacles[j];
      // Both are taken as circles: an obstacle of scale 2 adds 1 to the cat's own radius.
      const float needed2 = kRingRadius + kObstacleHalfWidth * obstacle.scale;
      const float apart = Distance2D(point, obstacle.position);
      if (apart < needed2) {
        return r.Fail(where, "overlaps obstacles[" + std::to_string(j) + "]: " + Number(apart) +
                                 " apart, needs " + Number(needed2));
      }
    }
    map.spawnPoints.push_back(point);
  }
  return true;
}

bool ReadMap(Reader& r, const json& entry, const std::string& p, const ContentData& data,
             MapContent& map) {
  if (!r.Object(entry, p,
                {"id", "name", "shape", "size", "obstacles", "spawnPoints", "skyColor",
                 "backgroundColor", "seaColor", "cloudColor"}))
    return false;
  r.Get(entry, p, "id", map.id) && r.NotEmpty(Join(p, "id"), map.id);
  r.Get(entry, p, "name", map.name) && r.NotEmpty(Join(p, "name"), map.name);
  if (const json* shape = r.Member(entry, p, "shape")) {
    int index = 0;
    // As with the obstacle kinds, the list's order must match the values of PlatformShape.
    if (r.Name(*shape, Join(p, "shape"), "platform shape",
               {"disc", "square", "hexagon", "cross", "notchedIsland"}, index))
      map.shape = static_cast<procedural::PlatformShape>(index);
  }
  r.Get(entry, p, "size", map.size) &&
      r.Within(Join(p, "size"), map.size, procedural::kMinPlatformSize, kLargestPlatform);
  r.Get(entry, p, "skyColor", map.skyColor);
  r.Get(entry, p, "backgroundColor", map.backgroundColor);
  r.Get(entry, p, "seaColor", map.seaColor);
  r.Get(entry, p, "cloudColor", map.cloudColor);
  // The outline is built from shape and size, so nothing goes on until both are known to be valid.
  if (!r.ok()) return false;

  const std::vector<glm::vec2> outline = procedural::PlatformOutline(map.shape, map.size);
  // Obstacles first: the spawn points must keep clear of them.
  if (const json* obstacles = r.Member(entry, p, "obstacles");
      obstacles && r.Array(*obstacles, Join(p, "obstacles"), 0, "obstacles", kMostObstacles)) {
    for (std::size_t i = 0; i < obstacles->size(); ++i) {
      ObstacleContent obstacle;
      if (!ReadObstacle(r, (*obstacles)[i], At(Join(p, "obstacles"), i), outline, obstacle))
        return false;
      map.obstacles.push_back(obstacle);
    }
  }
  // The result can be dropped because a failure is also recorded in r, which the return below
  // asks.
  if (const json* spawns = r.Member(entry, p, "spawnPoints"))
    ReadSpawnPoints(r, *spawns, Join(p, "spawnPoints"), data, outline, map);
  return r.ok();
}

}  // namespace

// Fills data.maps first and then the sequence, whose indices are checked against it. On failure
// `data` keeps what was read before the fault, so it is of use only when this returns true.
bool ReadMaps(Reader& r, const json& root, ContentData& data) {
  const json* maps = r.Member(root, "", "maps");
  if (!maps || !r.Array(*maps, "maps", 1, "map", kMostMaps)) return false;
  std::set<std::string> ids;
  for (std::size_t i = 0; i < maps->size(); ++i) {
    MapContent map;
    if (!ReadMap(r, (*maps)[i], At("maps", i), data, map)) return false;
    if (!ids.insert(map.id).second)
      return r.Fail(Join(At("maps", i), "id"), "duplicate map id " + json_values::Quote(map.id));
    data.maps.push_back(std::move(map));
  }

  const json* sequence = r.Member(root, "", "mapSequence");
  if (!sequence || !r.Array(*sequence, "mapSequence", 1, "map index")) return false;
  for (std::size_t i = 0; i < sequence->size(); ++i) {
    int index = 0;
    if (!r.Value((*sequence)[i], At("mapSequence", i), index)) return false;
    // With three maps 0 to 2 are valid. A map may come up several times in the sequence or not at
    // all.
    if (index < 0 || static_cast<std::size_t>(index) >= data.maps.size()) {
      return r.Fail(At("mapSequence", i), "map sequence index " + std::to_string(index) +
                                              " out of range (" + std::to_string(data.maps.size()) +
                                              " maps)");
    }
    data.mapSequence.push_back(index);
  }
  return true;
}

}  // namespace content::loader
