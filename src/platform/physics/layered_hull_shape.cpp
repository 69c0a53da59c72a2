#include "platform/physics/layered_hull_shape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace engine::physics::detail {
namespace {

// A float dot product of three terms is off its exact value by at most 3u / (1 - 3u) of the sum
// of the terms' magnitudes (u = 2^-24; rounded up here), plus a little where products fall
// below the normal floats.
constexpr double kDotRounding = 1.8e-7;
constexpr double kUnderflowRounding = 1e-40;
// Beyond these a product could overflow, and Bullet's scan is asked instead.
constexpr float kFarthestCoordinate = 1e6f;
constexpr float kLongestDirection = 1e30f;
// A point this close to the outline's edges, as a share of the outline's reach, is on it.
constexpr double kOnOutline = 1e-5;
// More layers than this, or a layer of more points than this that spans no area, and the
// search would save little over trying every point.
constexpr std::size_t kMostLayers = 16;
constexpr std::size_t kMostLoosePoints = 8;
// A point at a distance from a point inside it is this much below it along any direction of
// unit |x| + |z| (1 / sqrt(2), rounded down).
constexpr double kLeastAlongUnitDirection = 0.7071;

// The rounding bound of a layer's dot products along a direction, as in Bullet's scan.
double Rounding(double reachX, double reachZ, double height, double ax, double ay, double az) {
  return kDotRounding * (reachX * ax + std::fabs(height) * ay + reachZ * az) + kUnderflowRounding;
}

// Grows with the direction's angle about the origin, in [0, 4); cheaper than atan2.
double PseudoAngle(double x, double z) {
  const double r = z / (std::fabs(x) + std::fabs(z));
  if (x < 0.0) return 2.0 - r;
  return r < 0.0 ? 4.0 + r : r;
}

// A direction of the given pseudo-angle.
void FromPseudoAngle(double angle, double& x, double& z) {
  if (angle < 1.0) {
    x = 1.0 - angle;
    z = angle;
  } else if (angle < 3.0) {
    z = 2.0 - angle;
    x = -(1.0 - std::fabs(z));
  } else {
    z = angle - 4.0;
    x = 1.0 - std::fabs(z);
  }
}

}  // namespace

std::unique_ptr<LayeredHullShape> LayeredHullShape::Make(const std::vector<btVector3>& points) {
  std::unique_ptr<LayeredHullShape> shape(new LayeredHullShape());
  for (const btVector3& point : points) shape->addPoint(point, false);
  if (!shape->Prepare()) return nullptr;
  // Bounds come from the farthest points along the axes, so only once those can be answered.
  shape->recalcLocalAabb();
  // Bullet's own routines treat a shape of the hull's type as a hull and scan its points
  // themselves; under a type of its own they ask this shape. The custom polyhedral type is
  // convex and polyhedral as the hull's is, so Bullet pairs and tests it the same way.
  shape->m_shapeType = CUSTOM_POLYHEDRAL_SHAPE_TYPE;
  return shape;
}

bool LayeredHullShape::Prepare() {
  const int count = getNumPoints();
  const btVector3* points = getUnscaledPoints();
  if (count < 3 || count > std::numeric_limits<std::uint16_t>::max()) return false;
  std::map<float, std::vector<int>, std::greater<>> byHeight;  // 0 and -0 are one height
  for (int i = 0; i < count; ++i) {
    const btVector3& p = points[i];
    if (!(std::fabs(p.x()) <= kFarthestCoordinate) || !(std::fabs(p.y()) <= kFarthestCoordinate) ||
        !(std::fabs(p.z()) <= kFarthestCoordinate))
      return false;
    byHeight[p.y()].push_back(i);
  }
  if (byHeight.size() > kMostLayers) return false;
  bool spansArea = false;
  for (const auto& [height, indices] : byHeight) {
    Layer& layer = layers_.emplace_back();
    layer.height = height;
    layer.first = indices.front();
    if (!PrepareLayer(layer, indices)) return false;
    spansArea = spansArea || layer.loose.empty();
  }
  return spansArea;
}

bool LayeredHullShape::PrepareLayer(Layer& layer, const std::vector<int>& indices) const {
  const btVector3* points = getUnscaledPoints();
  const auto x = [points](int i) { return static_cast<double>(points[i].x()); };
  const auto z = [points](int i) { return static_cast<double>(points[i].z()); };
  for (const int i : indices) {
    layer.reachX = std::max(layer.reachX, std::fabs(x(i)));
    layer.reachZ = std::max(layer.reachZ, std::fabs(z(i)));
  }
  layer.reach = std::max(layer.reachX, layer.reachZ);

  // The outline's corners, anticlockwise in (x, z), by Andrew's monotone chain; points in a
  // straight run between two corners are not corners.
  std::vector<int> order = indices;
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return std::tie(points[a].x(), points[a].z(), a) < std::tie(points[b].x(), points[b].z(), b);
  });
  const auto turn = [&](int o, int a, int b) {
    return (x(a) - x(o)) * (z(b) - z(o)) - (z(a) - z(o)) * (x(b) - x(o));
  };
  std::vector<int> hull;
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t base = hull.size();
    for (std::size_t k = 0; k < order.size(); ++k) {
      const int i = pass == 0 ? order[k] : order[order.size() - 1 - k];
      while (hull.size() >= base + 2 && turn(hull[hull.size() - 2], hull.back(), i) <= 0.0)
        hull.pop_back();
      hull.push_back(i);
    }
    hull.pop_back();  // each chain's last point starts the other
  }
  const auto corners = static_cast<int>(hull.size());
  if (corners > Slice::kCorner) return false;
  if (corners < 3) {
    if (indices.size() > kMostLoosePoints) return false;
    layer.loose = indices;
    return true;
  }

  // Where each point lies along the outline's edges (its nearest place on them, as a length
  // from the first corner) and how far off them.
  std::vector<double> start(hull.size() + 1, 0.0);
  for (int k = 0; k < corners; ++k) {
    const int a = hull[k], b = hull[(k + 1) % corners];
    start[k + 1] = start[k] + std::hypot(x(b) - x(a), z(b) - z(a));
  }
  std::vector<std::pair<double, int>> along;  // (length along the outline, point)
  const double onOutline = kOnOutline * (layer.reachX + layer.reachZ);
  for (const int i : indices) {
    double nearest = std::numeric_limits<double>::infinity();  // squared, until the end
    double length = 0.0;
    for (int k = 0; k < corners; ++k) {
      const int a = hull[k], b = hull[(k + 1) % corners];
      const double ex = x(b) - x(a), ez = z(b) - z(a);
      const double t =
          std::clamp(((x(i) - x(a)) * ex + (z(i) - z(a)) * ez) / (ex * ex + ez * ez), 0.0, 1.0);
      const double offX = x(i) - (x(a) + t * ex), offZ = z(i) - (z(a) + t * ez);
      const double off = offX * offX + offZ * offZ;
      if (off < nearest) {
        nearest = off;
        length = start[k] + t * (start[k + 1] - start[k]);
      }
    }
    nearest = std::sqrt(nearest);
    if (nearest <= onOutline) {
      along.emplace_back(length, i);
      layer.offOutline = std::max(layer.offOutline, nearest);
    } else {
      layer.inner.push_back(i);
      layer.innerDistance = std::min(layer.innerDistance, nearest);
    }
  }
  std::sort(along.begin(), along.end());
  std::map<int, int> placeOf;
  for (const auto& [length, i] : along) {
    placeOf[i] = static_cast<int>(layer.ring.size());
    layer.ring.push_back({x(i), z(i), i});
  }
  for (const int corner : hull) layer.corners.push_back({x(corner), z(corner), placeOf[corner]});
  PrepareSlices(layer);
  return true;
}

void LayeredHullShape::PrepareSlices(Layer& layer) {
  // For each slice of directions, the corner farthest along the slice's first direction, and
  // whether it is farthest along every direction of the slice by a margin no rounding of a
  // direction's angle can cross. The slices end at the axes, so each one's directions of unit
  // |x| + |z| run along a straight segment, and a corner's lead over another point, linear in
  // the direction, is least at one end of it. A point inside the outline lies below the
  // farthest corner by at least its distance to the outline times the direction's length.
  const auto corners = static_cast<int>(layer.corners.size());
  layer.slices.resize(static_cast<std::size_t>(std::max(64, 16 * corners)));
  const auto slices = static_cast<double>(layer.slices.size());
  const double margin = 1e-9 * (layer.reachX + layer.reachZ);
  std::vector<RingPoint> between;  // the points on the outline that are not corners
  for (const RingPoint& p : layer.ring) {
    if (std::none_of(layer.corners.begin(), layer.corners.end(), [&](const Corner& c) {
          return layer.ring[c.place].index == p.index;
        }))
      between.push_back(p);
  }
  // The corner farthest along a direction, its lead over the next corner and over every other
  // point. The corners of a convex outline rise towards the farthest from either side, and the
  // next is beside it; from one slice to the next the farthest moves on by a corner or none.
  const auto around = [corners](int k, int by) { return (k + by + corners) % corners; };
  int hint = 0;
  const auto farthest = [&](double angle, int& best, double& overPoints) {
    double dx = 0.0, dz = 0.0;
    FromPseudoAngle(angle, dx, dz);
    const auto along = [&](int k) { return layer.corners[k].x * dx + layer.corners[k].z * dz; };
    int k = hint;
    double top = along(k);
    for (const int by : {1, -1}) {
      for (int step = 0; step < corners && along(around(k, by)) > top; ++step) {
        k = around(k, by);
        top = along(k);
      }
    }
    hint = best = k;
    const double next = std::max(along(around(k, 1)), along(around(k, -1)));
    double others = next;
    for (const RingPoint& p : between) others = std::max(others, p.x * dx + p.z * dz);
    overPoints = std::min(top - others, kLeastAlongUnitDirection * layer.innerDistance);
    return top - next;
  };
  for (std::size_t slice = 0; slice < layer.slices.size(); ++slice) {
    int first = 0, last = 0;
    double overFirst = 0.0, overLast = 0.0;
    const double leadFirst = farthest(4.0 * static_cast<double>(slice) / slices, first, overFirst);
    const double leadLast = farthest(4.0 * static_cast<double>(slice + 1) / slices, last, overLast);
    const bool certain = first == last && leadFirst > margin && leadLast > margin;
    // Twice the rounding bound's share of |x| + |z|, and a little: see SearchLayer.
    const bool alone =
        certain && std::min(overFirst, overLast) - margin > 8.01 * kDotRounding * layer.reach;
    layer.slices[slice] = {
        static_cast<std::uint16_t>(first | (certain ? Slice::kCertain : 0) |
                                   (alone ? Slice::kAlone : 0)),
        static_cast<std::uint16_t>(layer.ring[layer.corners[first].place].index)};
  }
}

const LayeredHullShape::Slice& LayeredHullShape::SliceOf(const Layer& layer, double dx,
                                                         double dz) {
  const auto count = static_cast<int>(layer.slices.size());
  return layer.slices[static_cast<std::size_t>(std::clamp(
      static_cast<int>(PseudoAngle(dx, dz) * static_cast<double>(count) / 4.0), 0, count - 1))];
}

int LayeredHullShape::FacingCorner(const Layer& layer, const Slice& slice, double dx, double dz) {
  if ((slice.cornerAndFlags & Slice::kCertain) != 0) return slice.corner();
  // Near the turn from one corner to the next: the corners of a convex outline rise towards
  // the farthest one from either side.
  const auto corners = static_cast<int>(layer.corners.size());
  const auto along = [&](int k) { return layer.corners[k].x * dx + layer.corners[k].z * dz; };
  int corner = slice.corner();
  double best = along(corner);
  for (int step = 0; step < corners; ++step) {
    const int next = corner + 1 == corners ? 0 : corner + 1;
    const double d = along(next);
    if (!(d > best)) break;
    corner = next;
    best = d;
  }
  for (int step = 0; step < corners; ++step) {
    const int previous = corner == 0 ? corners - 1 : corner - 1;
    const double d = along(previous);
    if (!(d > best)) break;
    corner = previous;
    best = d;
  }
  return corner;
}

int LayeredHullShape::Scan(const btVector3& scaledDirection, btScalar& dot) const {
  // Bullet's scan, as it is; with a direction that is not a number, the first point.
  const btVector3* points = getUnscaledPoints();
  btScalar best = -SIMD_INFINITY;
  int index = -1;
  for (int i = 0; i < getNumPoints(); ++i) {
    const btScalar d = points[i].dot(scaledDirection);
    if (d > best) {
      best = d;
      index = i;
    }
  }
  dot = best;
  return std::max(index, 0);
}

int LayeredHullShape::FarthestPoint(const btVector3& s, btScalar& dot) const {
  const btScalar sx = s.x(), sy = s.y(), sz = s.z();
  if (!(std::fabs(sx) < kLongestDirection && std::fabs(sy) < kLongestDirection &&
        std::fabs(sz) < kLongestDirection))
    return Scan(s, dot);
  const btVector3* points = getUnscaledPoints();
  Pick pick;
  const auto layers = static_cast<int>(layers_.size());
  if (sx == 0.0f && sz == 0.0f) {
    // Straight up or down: every point of a layer has the same dot product, and its first wins.
    for (const Layer& layer : layers_) pick.Consider(layer.first, points[layer.first].dot(s));
    dot = pick.dot;
    return pick.index;
  }
  const double ax = std::fabs(static_cast<double>(sx)), az = std::fabs(static_cast<double>(sz));
  const double ay = std::fabs(static_cast<double>(sy));
  // Highest layers first where the direction points up, lowest first where it points down, so
  // the layer that holds the answer usually comes first and the rest are passed over.
  for (int n = 0; n < layers; ++n) {
    const Layer& layer = layers_[static_cast<std::size_t>(sy >= 0.0f ? n : layers - 1 - n)];
    // No point of the layer comes within its rounding of the pick: passed over. Twice the
    // rounding leaves room for the double sums here.
    if (pick.index >= 0 &&
        layer.height * static_cast<double>(sy) + layer.reachX * ax + layer.reachZ * az +
                2.0 * Rounding(layer.reachX, layer.reachZ, layer.height, ax, ay, az) <
            static_cast<double>(pick.dot))
      continue;
    SearchLayer(layer, s, pick);
  }
  dot = pick.dot;
  return pick.index;
}

void LayeredHullShape::SearchLayer(const Layer& layer, const btVector3& s, Pick& pick) const {
  const btVector3* points = getUnscaledPoints();
  if (!layer.loose.empty()) {
    for (const int i : layer.loose) pick.Consider(i, points[i].dot(s));
    return;
  }
  const double dx = s.x(), dz = s.z();
  const double ax = std::fabs(dx), az = std::fabs(dz);
  const double ay = std::fabs(static_cast<double>(s.y()));
  const Slice& slice = SliceOf(layer, dx, dz);
  // Most directions: the slice's corner leads every other point by more than twice the
  // rounding's share of |x| + |z|, which covers all the rounding where |x| + |z| outweighs y.
  if ((slice.cornerAndFlags & Slice::kAlone) != 0 &&
      layer.reach * (ax + az) > std::fabs(layer.height) * ay + kUnderflowRounding / kDotRounding) {
    pick.Consider(slice.point, points[slice.point].dot(s));
    return;
  }
  // Two rounded dot products can only tie or change places where their exact values lie within
  // twice the rounding; twice again leaves room for the double sums here. Points off the
  // outline's edges can rise above their neighbours by as much as they lie off.
  const double reach = 4.0 * Rounding(layer.reachX, layer.reachZ, layer.height, ax, ay, az);
  const double walk = reach + 2.0 * layer.offOutline * (ax + az);
  const auto places = static_cast<int>(layer.ring.size());
  const Corner& facing = layer.corners[FacingCorner(layer, slice, dx, dz)];
  const int start = facing.place;
  const double lowest = facing.x * dx + facing.z * dz - walk;
  const auto consider = [&](int index) { pick.Consider(index, points[index].dot(s)); };
  consider(layer.ring[start].index);
  // Round the outline from the facing corner both ways, while the points stay within reach:
  // along a convex outline they only fall away from it until the far side.
  int ahead = 0;
  for (; ahead + 1 < places; ++ahead) {
    const int at = start + ahead + 1 < places ? start + ahead + 1 : start + ahead + 1 - places;
    if (layer.ring[at].x * dx + layer.ring[at].z * dz < lowest) break;
    consider(layer.ring[at].index);
  }
  for (int behind = 1; behind < places - ahead; ++behind) {
    const int at = start - behind >= 0 ? start - behind : start - behind + places;
    if (layer.ring[at].x * dx + layer.ring[at].z * dz < lowest) break;
    consider(layer.ring[at].index);
  }
  // A point inside lies below the facing corner by at least its distance to the outline.
  if (!layer.inner.empty() && layer.innerDistance * std::max(ax, az) <= reach) {
    for (const int index : layer.inner) consider(index);
  }
}

btVector3 LayeredHullShape::localGetSupportingVertexWithoutMargin(
    const btVector3& direction) const {
  // As Bullet's hull does: the direction is scaled instead of every point.
  btScalar dot = 0.0f;
  return getUnscaledPoints()[FarthestPoint(direction * m_localScaling, dot)] * m_localScaling;
}

void LayeredHullShape::batchedUnitVectorGetSupportingVertexWithoutMargin(
    const btVector3* directions, btVector3* supports, int count) const {
  for (int j = 0; j < count; ++j) {
    btScalar dot = 0.0f;
    supports[j] = getScaledPoint(FarthestPoint(directions[j] * m_localScaling, dot));
    supports[j][3] = dot;  // Bullet's hull hands back the dot product there
  }
}

}  // namespace engine::physics::detail
