#include "platform/physics/flat_outline_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

std::unique_ptr<FlatOutlineShape> FlatOutlineShape::Make(const std::vector<btVector3>& points) {
  std::unique_ptr<FlatOutlineShape> shape(new FlatOutlineShape());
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

bool FlatOutlineShape::Prepare() {
  const int count = getNumPoints();
  const btVector3* points = getUnscaledPoints();
  if (count < 3 || count > std::numeric_limits<std::uint16_t>::max()) return false;
  height_ = points[0].y();
  for (int i = 0; i < count; ++i) {
    const btVector3& p = points[i];
    if (p.y() != points[0].y() || !(std::fabs(p.x()) <= kFarthestCoordinate) ||
        !(std::fabs(p.z()) <= kFarthestCoordinate) || !(std::fabs(p.y()) <= kFarthestCoordinate))
      return false;
    reachX_ = std::max(reachX_, static_cast<double>(std::fabs(p.x())));
    reachZ_ = std::max(reachZ_, static_cast<double>(std::fabs(p.z())));
  }
  const auto x = [points](int i) { return static_cast<double>(points[i].x()); };
  const auto z = [points](int i) { return static_cast<double>(points[i].z()); };

  // The outline's corners, anticlockwise in (x, z), by Andrew's monotone chain; points in a
  // straight run between two corners are not corners.
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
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
  if (corners < 3) return false;

  // Where each point lies along the outline's edges (its nearest place on them, as a length
  // from the first corner) and how far off them.
  std::vector<double> start(hull.size() + 1, 0.0);
  for (int k = 0; k < corners; ++k) {
    const int a = hull[k], b = hull[(k + 1) % corners];
    start[k + 1] = start[k] + std::hypot(x(b) - x(a), z(b) - z(a));
  }
  std::vector<std::pair<double, int>> along;  // (length along the outline, point)
  const double onOutline = kOnOutline * (reachX_ + reachZ_);
  innerDistance_ = std::numeric_limits<double>::infinity();
  for (int i = 0; i < count; ++i) {
    double nearest = std::numeric_limits<double>::infinity();
    double length = 0.0;
    for (int k = 0; k < corners; ++k) {
      const int a = hull[k], b = hull[(k + 1) % corners];
      const double ex = x(b) - x(a), ez = z(b) - z(a);
      const double t =
          std::clamp(((x(i) - x(a)) * ex + (z(i) - z(a)) * ez) / (ex * ex + ez * ez), 0.0, 1.0);
      const double off = std::hypot(x(i) - (x(a) + t * ex), z(i) - (z(a) + t * ez));
      if (off < nearest) {
        nearest = off;
        length = start[k] + t * (start[k + 1] - start[k]);
      }
    }
    if (nearest <= onOutline) {
      along.emplace_back(length, i);
      offOutline_ = std::max(offOutline_, nearest);
    } else {
      inner_.push_back(i);
      innerDistance_ = std::min(innerDistance_, nearest);
    }
  }
  std::sort(along.begin(), along.end());
  std::vector<int> placeOf(static_cast<std::size_t>(count), -1);
  for (const auto& [length, i] : along) {
    placeOf[i] = static_cast<int>(ring_.size());
    ring_.push_back({x(i), z(i), i});
  }
  for (const int corner : hull) corners_.push_back({x(corner), z(corner), placeOf[corner]});

  // For each slice of directions, the corner farthest along the slice's first direction, and
  // whether it is farthest along every direction of the slice by a margin no rounding of a
  // direction's angle can cross. The slices end at the axes, so each one's directions of unit
  // |x| + |z| run along a straight segment, and a corner's lead over another point, linear in
  // the direction, is least at one end of it.
  slices_.resize(static_cast<std::size_t>(std::max(64, 16 * corners)));
  const auto slices = static_cast<double>(slices_.size());
  const double margin = 1e-9 * (reachX_ + reachZ_);
  std::vector<int> between = inner_;  // the points that are not corners
  for (const RingPoint& p : ring_) between.push_back(p.index);
  for (const Corner& corner : corners_) {
    const int index = ring_[corner.place].index;
    between.erase(std::find(between.begin(), between.end(), index));
  }
  // The corner farthest along a direction, its lead over the next corner and over every other
  // point.
  const auto farthest = [&](double angle, int& best, double& overPoints) {
    double dx = 0.0, dz = 0.0;
    FromPseudoAngle(angle, dx, dz);
    best = 0;
    double top = -std::numeric_limits<double>::infinity(), next = top;
    for (int k = 0; k < corners; ++k) {
      const double d = corners_[k].x * dx + corners_[k].z * dz;
      if (d > top) {
        next = top;
        top = d;
        best = k;
      } else {
        next = std::max(next, d);
      }
    }
    double others = next;
    for (const int i : between) others = std::max(others, x(i) * dx + z(i) * dz);
    overPoints = top - others;
    return top - next;
  };
  for (std::size_t slice = 0; slice < slices_.size(); ++slice) {
    int first = 0, last = 0;
    double overFirst = 0.0, overLast = 0.0;
    const double leadFirst = farthest(4.0 * static_cast<double>(slice) / slices, first, overFirst);
    const double leadLast = farthest(4.0 * static_cast<double>(slice + 1) / slices, last, overLast);
    const bool certain = first == last && leadFirst > margin && leadLast > margin;
    // Rounded down to a float, so that it never claims more lead than there is.
    const double lead = certain ? std::max(0.0, std::min(overFirst, overLast) - margin) : -1.0;
    float stored = static_cast<float>(lead);
    if (static_cast<double>(stored) > lead) stored = std::nextafter(stored, -1.0f);
    slices_[slice] = {stored, static_cast<std::uint16_t>(first),
                      static_cast<std::uint16_t>(ring_[corners_[first].place].index)};
  }
  return true;
}

const FlatOutlineShape::Slice& FlatOutlineShape::SliceOf(double dx, double dz) const {
  const auto count = static_cast<int>(slices_.size());
  return slices_[static_cast<std::size_t>(std::clamp(
      static_cast<int>(PseudoAngle(dx, dz) * static_cast<double>(count) / 4.0), 0, count - 1))];
}

int FlatOutlineShape::FacingCorner(const Slice& slice, double dx, double dz) const {
  if (slice.lead >= 0.0f) return slice.corner;
  // Near the turn from one corner to the next: the corners of a convex outline rise towards
  // the farthest one from either side.
  const auto corners = static_cast<int>(corners_.size());
  const auto along = [&](int k) { return corners_[k].x * dx + corners_[k].z * dz; };
  int corner = slice.corner;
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

int FlatOutlineShape::Scan(const btVector3& scaledDirection, btScalar& dot) const {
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

int FlatOutlineShape::FarthestPoint(const btVector3& s, btScalar& dot) const {
  const btScalar sx = s.x(), sy = s.y(), sz = s.z();
  if (!(std::fabs(sx) < kLongestDirection && std::fabs(sy) < kLongestDirection &&
        std::fabs(sz) < kLongestDirection))
    return Scan(s, dot);
  const btVector3* points = getUnscaledPoints();
  if (sx == 0.0f && sz == 0.0f) {
    // Straight up or down: every point has the same dot product, and the first one wins.
    dot = points[0].dot(s);
    return 0;
  }
  const double dx = sx, dz = sz;
  const double ax = std::fabs(dx), az = std::fabs(dz);
  const double rounding =
      kDotRounding * (reachX_ * ax + std::fabs(height_) * std::fabs(static_cast<double>(sy)) +
                      reachZ_ * az) +
      kUnderflowRounding;
  // Two rounded dot products can only tie or change places where their exact values lie within
  // twice the rounding; twice again leaves room for the double sums here. Points off the
  // outline's edges can rise above their neighbours by as much as they lie off.
  const double reach = 4.0 * rounding;
  const double walk = reach + 2.0 * offOutline_ * (ax + az);

  const Slice& slice = SliceOf(dx, dz);
  if (static_cast<double>(slice.lead) * (ax + az) > reach) {
    // Most directions: the slice's corner leads every other point by more than rounding.
    dot = points[slice.point].dot(s);
    return slice.point;
  }
  const auto places = static_cast<int>(ring_.size());
  const Corner& facing = corners_[FacingCorner(slice, dx, dz)];
  const int start = facing.place;
  const double lowest = facing.x * dx + facing.z * dz - walk;
  int best = ring_[start].index;
  btScalar bestDot = points[best].dot(s);
  const auto consider = [&](int index) {
    const btScalar d = points[index].dot(s);
    if (d > bestDot || (d == bestDot && index < best)) {
      best = index;
      bestDot = d;
    }
  };
  // Round the outline from the facing corner both ways, while the points stay within reach:
  // along a convex outline they only fall away from it until the far side.
  int ahead = 0;
  for (; ahead + 1 < places; ++ahead) {
    const int at = start + ahead + 1 < places ? start + ahead + 1 : start + ahead + 1 - places;
    if (ring_[at].x * dx + ring_[at].z * dz < lowest) break;
    consider(ring_[at].index);
  }
  for (int behind = 1; behind < places - ahead; ++behind) {
    const int at = start - behind >= 0 ? start - behind : start - behind + places;
    if (ring_[at].x * dx + ring_[at].z * dz < lowest) break;
    consider(ring_[at].index);
  }
  // A point inside lies below the facing corner by at least its distance to the outline.
  if (!inner_.empty() && innerDistance_ * std::max(ax, az) <= reach) {
    for (const int index : inner_) consider(index);
  }
  dot = bestDot;
  return best;
}

btVector3 FlatOutlineShape::localGetSupportingVertexWithoutMargin(
    const btVector3& direction) const {
  // As Bullet's hull does: the direction is scaled instead of every point.
  btScalar dot = 0.0f;
  return getUnscaledPoints()[FarthestPoint(direction * m_localScaling, dot)] * m_localScaling;
}

void FlatOutlineShape::batchedUnitVectorGetSupportingVertexWithoutMargin(
    const btVector3* directions, btVector3* supports, int count) const {
  for (int j = 0; j < count; ++j) {
    btScalar dot = 0.0f;
    supports[j] = getScaledPoint(FarthestPoint(directions[j] * m_localScaling, dot));
    supports[j][3] = dot;  // Bullet's hull hands back the dot product there
  }
}

}  // namespace engine::physics::detail
