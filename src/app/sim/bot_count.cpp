/*
 * Makes room in a match for a chosen number of bots. SetBotCount compares the map's spawn points
 * with the cats needed; when there are too few, OutlineOf reduces a cat's colliders to flat shapes
 * and ExtraSpawnPoints tries places ring by ring, from the platform's edge inwards, against the
 * ground, the obstacles and the cats already standing. The geometry is done on the arena's own x
 * and z, so the places found can become children of the arena. Names and colours are topped up
 * last, also when no place was missing.
 */
#include "app/sim/bot_count.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <numbers>

#include "cat/bonkling.h"
#include "core/game_manager.h"
#include "platform/components/physics_components.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace app::sim {

namespace {

using engine::Vector2;
constexpr float kPi = std::numbers::pi_v<float>;

// Bullet reports a contact a little before the surfaces meet; this keeps placed cats clear of
// that.
constexpr float kClearance = 0.08f;
// A cat's centre stays this far inside the platform's edge: the paths of the navigation mesh
// keep half a metre from it, and a bot placed off them could not move.
constexpr float kEdgeClearance = 0.6f;
// How finely the rings of candidate places are laid out.
constexpr float kCandidateStep = 0.1f;

// Drops the height: from here on a Vector2's y is the z of the 3D point.
Vector2 Ground(engine::Vector3 p) {
  return {p.x, p.z};
}

// The platform's walkable top seen from above, as triangles on the ground plane.
class Footprint {
 public:
  void Add(Vector2 a, Vector2 b, Vector2 c) { triangles_.push_back({a, b, c}); }
  bool empty() const { return triangles_.empty(); }

  // The distance of the farthest corner from the arena's origin, or 0 without triangles.
  // ExtraSpawnPoints starts its outermost ring from it.
  float BoundingRadius() const {
    float r = 0.f;
    for (const auto& t : triangles_)
      for (Vector2 v : t) r = std::max(r, glm::length(v));
    return r;
  }

  // The whole circle lies on the platform (checked at its centre and eight points round it).
  bool Holds(Vector2 centre, float radius) const {
    if (!Contains(centre)) return false;
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4.f;
      if (!Contains(centre + radius * Vector2(std::cos(a), std::sin(a)))) return false;
    }
    return true;
  }

 private:
  // Twice the signed area of the triangle a, b, p: the sign tells on which side of the line from a
  // to b the point lies, and 0 means on the line.
  static float Side(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  }
  // A point is outside a triangle only when the three sides disagree in sign, so either winding
  // works and a point on an edge counts as inside. For the corners (0,0), (1,0), (0,1), the point
  // (0.25,0.25) gives 0.25, 0.5, 0.25 and is inside; (1,1) gives 1, -1, 1 and is outside.
  bool Contains(Vector2 p) const {
    for (const auto& t : triangles_) {
      const float s0 = Side(t[0], t[1], p), s1 = Side(t[1], t[2], p), s2 = Side(t[2], t[0], p);
      const bool anyBelow = s0 < 0.f || s1 < 0.f || s2 < 0.f;
      const bool anyAbove = s0 > 0.f || s1 > 0.f || s2 > 0.f;
      if (!(anyBelow && anyAbove)) return true;
    }
    return false;
  }

  std::vector<std::array<Vector2, 3>> triangles_;
};

// Every solid mesh under the arena, in arena coordinates; only faces that lie flat count.
Footprint PlatformFootprint(const engine::GameObject& arena) {
  Footprint footprint;
  const engine::Transform& arenaTransform = arena.transform();
  for (const engine::MeshCollider* collider :
       arena.GetComponentsInChildren<engine::MeshCollider>(true)) {
    // Triggers stop nothing, so a cat cannot stand on them.
    if (collider->isTrigger || !collider->sharedMesh) continue;
    const engine::MeshData& mesh = *collider->sharedMesh;
    const engine::Transform& own = collider->gameObject().transform();
    const std::size_t vertices = mesh.positions.size();
    // The bound i + 2 drops an incomplete triple at the end of the index list.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      if (mesh.indices[i] >= vertices || mesh.indices[i + 1] >= vertices ||
          mesh.indices[i + 2] >= vertices)
        continue;
      engine::Vector3 corner[3];
      for (int k = 0; k < 3; ++k)
        corner[k] = arenaTransform.InverseTransformPoint(
            own.TransformPoint(mesh.positions[mesh.indices[i + static_cast<std::size_t>(k)]]));
      const engine::Vector3 n = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
      const float length = glm::length(n);
      // Keeps faces tilted up to about 45 degrees, since 0.7 is near the cosine of that angle;
      // abs() makes the winding irrelevant. The length test is needed by itself: a face of no area
      // would pass the second test as 0 < 0, and if its corners coincide Contains() would find
      // every point inside it.
      if (length < 1e-8f || std::abs(n.y) < 0.7f * length) continue;
      footprint.Add(Ground(corner[0]), Ground(corner[1]), Ground(corner[2]));
    }
  }
  return footprint;
}

// A cat's outline standing at a place, facing a direction.
struct PlacedCat {
  // Not owned: the outline must live as long as the placed cat.
  const CatOutline* outline;
  Vector2 at;
  Vector2 front;  // unit
  Vector2 right;  // unit: a yaw of +90 degrees turns the front (+Z) to the right (+X)

  // The facing must be a unit vector, as the box tests measure lengths along front and right.
  // Facing (0,1) gives right (1,0).
  PlacedCat(const CatOutline& o, Vector2 position, Vector2 facing)
      : outline(&o), at(position), front(facing), right(facing.y, -facing.x) {}
  Vector2 World(Vector2 local) const { return at + local.x * right + local.y * front; }
};

struct Disc {
  Vector2 centre;
  float radius;
};

// Turns the disc's centre into the cat's axes and clamps it to the box, which gives the box's
// nearest point. With half sides (1, 0.5) and a disc at local (2, 0) that point is (1, 0), at
// distance 1: a radius of 0.9 stays clear, since 0.98 is less than 1, while a radius of 1 touches.
bool BoxTouchesDisc(const PlacedCat& cat, const CatOutline::Box& box, Disc disc) {
  const Vector2 d = disc.centre - cat.World(box.centre);
  const Vector2 local(glm::dot(d, cat.right), glm::dot(d, cat.front));
  const Vector2 nearest = glm::clamp(local, -box.half, box.half);
  return glm::length(local - nearest) < disc.radius + kClearance;
}

bool BoxesTouch(const PlacedCat& a, const CatOutline::Box& boxA, const PlacedCat& b,
                const CatOutline::Box& boxB) {
  // Separating axes: the sides of either box.
  const Vector2 between = b.World(boxB.centre) - a.World(boxA.centre);
  // In the plane two rectangles are apart exactly when a gap shows along one of their side
  // directions, so these four axes are enough.
  for (Vector2 axis : {a.right, a.front, b.right, b.front}) {
    const float reachA = boxA.half.x * std::abs(glm::dot(a.right, axis)) +
                         boxA.half.y * std::abs(glm::dot(a.front, axis));
    const float reachB = boxB.half.x * std::abs(glm::dot(b.right, axis)) +
                         boxB.half.y * std::abs(glm::dot(b.front, axis));
    // The reaches are the boxes' half widths along this axis. Two aligned boxes with half sides of
    // 0.5 need their centres 1.08 apart: 1.1 is clear, 1.05 touches.
    if (std::abs(glm::dot(between, axis)) >= reachA + reachB + kClearance) return false;
  }
  return true;
}

bool CatTouchesDisc(const PlacedCat& cat, Disc disc) {
  // The outline lies within reach of the cat's place, so a disc beyond this distance needs no test
  // against the single shapes.
  if (glm::distance(cat.at, disc.centre) >= cat.outline->reach + disc.radius + kClearance)
    return false;
  for (const auto& box : cat.outline->boxes)
    if (BoxTouchesDisc(cat, box, disc)) return true;
  for (const auto& circle : cat.outline->circles)
    if (glm::distance(cat.World(circle.centre), disc.centre) <
        circle.radius + disc.radius + kClearance)
      return true;
  return false;
}

bool CatsTouch(const PlacedCat& a, const PlacedCat& b) {
  if (glm::distance(a.at, b.at) >= a.outline->reach + b.outline->reach + kClearance) return false;
  for (const auto& boxA : a.outline->boxes) {
    for (const auto& boxB : b.outline->boxes)
      if (BoxesTouch(a, boxA, b, boxB)) return true;
    for (const auto& circle : b.outline->circles)
      if (BoxTouchesDisc(a, boxA, {b.World(circle.centre), circle.radius})) return true;
  }
  // The loop above has paired a's boxes with all of b; testing a's circles against the whole of b
  // completes the pairs.
  for (const auto& circle : a.outline->circles)
    if (CatTouchesDisc(b, {a.World(circle.centre), circle.radius})) return true;
  return false;
}

// The bouncing obstacles: their capsules, seen from above.
std::vector<Disc> Obstacles(const engine::GameObject& arena) {
  std::vector<Disc> discs;
  const engine::Transform& arenaTransform = arena.transform();
  for (const engine::CapsuleCollider* capsule :
       arena.GetComponentsInChildren<engine::CapsuleCollider>(true)) {
    // Only capsules without a rigidbody take up room here.
    if (capsule->attachedRigidbody()) continue;
    const engine::Transform& own = capsule->gameObject().transform();
    const engine::Vector3 scale = glm::abs(own.lossyScale());
    const engine::Vector3 centre =
        arenaTransform.InverseTransformPoint(own.TransformPoint(capsule->center));
    // The capsule is taken as upright, so from above it is a disc of its radius; the larger of the
    // two flat scales is used.
    discs.push_back({Ground(centre), capsule->radius * std::max(scale.x, scale.z)});
  }
  return discs;
}

// A cat at the middle itself has no direction to it, so it faces +Z instead of dividing by a
// length near zero.
Vector2 Facing(Vector2 from, Vector2 middle) {
  const Vector2 d = middle - from;
  const float length = glm::length(d);
  return length > 1e-4f ? d / length : Vector2(0.f, 1.f);
}

// Declared early because SetBotCount calls it; the definition is in the second unnamed namespace
// below, which is the same one within this source file.
bool TopUpNamesAndColours(GameManager& manager, std::size_t cats);

}  // namespace

// Describes the cat in its root's own axes, so one outline serves for any place and facing. Boxes
// stay boxes, spheres and capsules become circles, and other colliders are left out.
CatOutline OutlineOf(const Bonkling& cat) {
  CatOutline outline;
  const engine::Transform& root = cat.transform();
  const engine::Vector3 rootScale = glm::abs(root.lossyScale());
  auto local = [&](const engine::Transform& own, engine::Vector3 point) {
    return Ground(root.InverseTransformPoint(own.TransformPoint(point)));
  };
  for (const engine::Collider* collider :
       cat.gameObject().GetComponentsInChildren<engine::Collider>(true)) {
    const engine::Transform& own = collider->transform();
    // The root's scale is divided out because InverseTransformPoint takes it out of the centres as
    // well. A collider of world scale 3 under a root of scale 2 counts as 1.5.
    const engine::Vector3 scale = glm::abs(own.lossyScale()) / rootScale;
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
      const CatOutline::Box b{local(own, box->center),
                              0.5f * Vector2(box->size.x * scale.x, box->size.z * scale.z)};
      outline.boxes.push_back(b);
      // The centre's distance plus the half diagonal is at least the distance of the farthest
      // corner. A reach that is too long only costs a closer test; one that is too short would let
      // the early exits miss a contact.
      outline.reach = std::max(outline.reach, glm::length(b.centre) + glm::length(b.half));
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
      const CatOutline::Circle c{local(own, sphere->center),
                                 sphere->radius * std::max({scale.x, scale.y, scale.z})};
      outline.circles.push_back(c);
      outline.reach = std::max(outline.reach, glm::length(c.centre) + c.radius);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
      const CatOutline::Circle c{local(own, capsule->center),
                                 capsule->radius * std::max(scale.x, scale.z)};
      outline.circles.push_back(c);
      outline.reach = std::max(outline.reach, glm::length(c.centre) + c.radius);
    }
  }
  return outline;
}

// Returns up to count places in arena coordinates at height 0. The result is shorter, or empty,
// when the platform has no more room, so the caller has to compare the sizes.
std::vector<engine::Vector3> ExtraSpawnPoints(const engine::GameObject& arena,
                                              const CatOutline& cat, engine::Vector3 middle,
                                              const std::vector<engine::Vector3>& taken,
                                              int count) {
  std::vector<engine::Vector3> result;
  if (count <= 0) return result;
  const Footprint footprint = PlatformFootprint(arena);
  if (footprint.empty()) return result;
  const std::vector<Disc> obstacles = Obstacles(arena);
  const Vector2 centre = Ground(middle);
  std::vector<PlacedCat> standing;
  // Cats on the existing points are taken to face the middle, as the candidates do; the facing
  // matters because the boxes turn with it.
  for (engine::Vector3 p : taken) standing.emplace_back(cat, Ground(p), Facing(Ground(p), centre));

  auto fits = [&](const PlacedCat& candidate) {
    if (!footprint.Holds(candidate.at, kEdgeClearance)) return false;
    for (const Disc& obstacle : obstacles)
      if (CatTouchesDisc(candidate, obstacle)) return false;
    for (const PlacedCat& other : standing)
      if (CatsTouch(candidate, other)) return false;
    return true;
  };
  int ring = 0;
  // Goes from the rim inwards, so the new cats stand as far out as they fit. The limit just below
  // zero lets the middle itself be tried in spite of rounding, and the max() calls below keep such
  // a radius from going negative.
  for (float radius = footprint.BoundingRadius() - kEdgeClearance;
       radius > -1e-4f && static_cast<int>(result.size()) < count;
       radius -= kCandidateStep, ++ring) {
    // One place per step of arc: a radius of 2 has a circumference of about 12.57 and gets 125
    // places. At radius 0 the division gives 0, and max() leaves the one place in the middle.
    const int around =
        std::max(1, static_cast<int>(2.f * kPi * std::max(radius, 0.f) / kCandidateStep));
    // Every other ring turns by half a place, so the rings do not line up in spokes.
    const float offset = (ring % 2 == 0) ? 0.f : 0.5f;
    for (int i = 0; i < around && static_cast<int>(result.size()) < count; ++i) {
      const float a = 2.f * kPi * (static_cast<float>(i) + offset) / static_cast<float>(around);
      // Sine goes to x and cosine to z, so angle 0 lies towards +Z from the middle.
      const Vector2 p = centre + std::max(radius, 0.f) * Vector2(std::sin(a), std::cos(a));
      const PlacedCat candidate(cat, p, Facing(p, centre));
      if (!fits(candidate)) continue;
      // The accepted cat joins those standing, so later candidates keep clear of it too.
      standing.push_back(candidate);
      result.emplace_back(p.x, 0.f, p.y);
    }
  }
  return result;
}

// Returns false, with the reason in *error unless error is null, when the map is unknown or cannot
// take the cats. bots must not be negative, as it is cast to an unsigned size.
bool SetBotCount(GameManager& manager, int bots, int mapIndex, std::string* error) {
  // One more than the bots, for the player's cat.
  const auto cats = static_cast<std::size_t>(bots) + 1;
  manager.maxEnemyCount = bots;
  const Bonkling* anyCat = manager.scene().FindObjectOfType<Bonkling>(/*includeInactive=*/true);
  if (mapIndex < 0 || mapIndex >= manager.GetAvailableMapCount()) {
    if (error) *error = "no map with index " + std::to_string(mapIndex);
    return false;
  }
  {
    MapObject& map = manager.mapsAvailable[static_cast<std::size_t>(mapIndex)];
    if (map.availableSpawnPos.size() >= cats) return TopUpNamesAndColours(manager, cats);
    if (!map.mapModel || !anyCat) {
      if (error)
        *error = "map " + map.id + " has no arena or the scene no cat to place more cats by";
      return false;
    }
    engine::GameObject& arena = *map.mapModel;
    const engine::Transform& arenaTransform = arena.transform();
    std::vector<engine::Vector3> taken;
    // Taken into arena coordinates, the frame in which the search compares places.
    for (const auto& point : map.availableSpawnPos)
      if (point) taken.push_back(arenaTransform.InverseTransformPoint(point->position()));
    const engine::Vector3 middle =
        manager.mapMidPoint ? arenaTransform.InverseTransformPoint(manager.mapMidPoint->position())
                            : engine::Vector3(0.f);
    // Above zero, as a map with enough points has returned already: 20 bots make 21 cats, and with
    // 8 points 13 are missing.
    const int missing = static_cast<int>(cats - map.availableSpawnPos.size());
    // A map's room does not change within a run: every match of a run asks the same question.
    static std::map<std::pair<std::string, int>, std::vector<engine::Vector3>> known;
    // The key holds the map, the points taken and the number missing, but neither the cat's
    // outline nor where the points are. An entry therefore counts on these staying the same while
    // the process runs.
    const auto key = std::make_pair(map.id + "/" + std::to_string(taken.size()), missing);
    auto found = known.find(key);
    if (found == known.end())
      found =
          known.emplace(key, ExtraSpawnPoints(arena, OutlineOf(*anyCat), middle, taken, missing))
              .first;
    const std::vector<engine::Vector3>& extra = found->second;
    // Checked before any point is created, so a map that is too small gets none of the extra
    // points.
    if (static_cast<int>(extra.size()) < missing) {
      if (error)
        *error = "map " + map.id + " holds " +
                 std::to_string(map.availableSpawnPos.size() + extra.size()) +
                 " cats without their touching before the release, not " + std::to_string(cats) +
                 " (fewer bots or a larger map will do)";
      return false;
    }
    int index = 0;
    for (engine::Vector3 p : extra) {
      engine::GameObject& point = arena.scene().CreateGameObject(
          "ExtraSpawn" + std::to_string(index++), &arena.transform());
      // A local position, since the places are in arena coordinates and the new object is the
      // arena's child.
      point.transform().SetLocalPosition(p);
      map.availableSpawnPos.emplace_back(&point.transform());
    }
  }
  return TopUpNamesAndColours(manager, cats);
}

namespace {

bool TopUpNamesAndColours(GameManager& manager, std::size_t cats) {
  // Names and colours come round again, the names with a number so no two bots share one.
  const std::size_t baseNames = manager.enemyNames.size();
  // The size from before the loop is used throughout, because the list grows while it is read.
  // With three names A, B, C, index 3 gives "A 2", index 5 gives "C 2" and index 6 gives "A 3". A
  // list that is long enough is left alone.
  for (std::size_t i = baseNames; i < cats; ++i)
    manager.enemyNames.push_back(baseNames == 0 ? "Bot " + std::to_string(i)
                                                : manager.enemyNames[i % baseNames] + " " +
                                                      std::to_string(i / baseNames + 1));
  const std::size_t baseColors = manager.catColor.size();
  // Colours repeat unchanged; an empty list is filled with white, which also avoids a remainder by
  // zero.
  for (std::size_t i = baseColors; i < cats; ++i)
    manager.catColor.push_back(baseColors == 0 ? engine::Color::White()
                                               : manager.catColor[i % baseColors]);
  return true;
}

}  // namespace

}  // namespace app::sim
