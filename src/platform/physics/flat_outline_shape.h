#pragma once
// Internal to src/platform/physics (it includes Bullet): a convex hull of points that all lie at
// one height, such as a walkable top, with a quicker answer to "which point lies farthest along
// this direction".
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics::detail {

// Bullet's collision tests ask a convex shape for its farthest point along a direction many
// times a step, and its convex hull answers by trying every point: 73 for the disc's top, for
// every cat every step. This shape is that hull and gives the very same point: the products and
// sums Bullet forms, and of points that tie, the first. It only looks where the answer can be:
// at the corner of the outline that faces the direction (found from a table by angle) and at
// the points beside it whose rounded dot products could come within reach of that corner's.
// Everything else (bounds, vertices, margins, scaling) is the hull's own.
class FlatOutlineShape final : public btConvexHullShape {
 public:
  // The hull of the points, or null where this shape cannot stand for it: points at more than
  // one height, an outline with no area, coordinates too large to bound the rounding, or more
  // than 65535 points.
  static std::unique_ptr<FlatOutlineShape> Make(const std::vector<btVector3>& points);

  btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override;
  void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions,
                                                         btVector3* supports,
                                                         int count) const override;

  // The index of the point Bullet's scan picks for a direction already multiplied by the local
  // scaling, and that point's dot product with it.
  int FarthestPoint(const btVector3& scaledDirection, btScalar& dot) const;

 private:
  // A point on the outline, with its coordinates across the plane in double precision.
  struct RingPoint {
    double x;
    double z;
    int index;  // in the hull's points
  };

  struct Corner {
    double x;
    double z;
    int place;  // in ring_
  };
  // The corner farthest along the directions of one slice of angles, or where that is not
  // certain for the whole slice, one near it.
  // Small, as it is read for nearly every question.
  struct Slice {
    // How far the corner leads every other point along the slice's directions, per unit of
    // |x| + |z| of the direction (ahead by more than any rounding, it is the answer), or below
    // zero where the corner is not certain.
    float lead;
    std::uint16_t corner;
    std::uint16_t point;  // the corner's index in the hull's points
  };

  FlatOutlineShape() = default;
  bool Prepare();
  const Slice& SliceOf(double x, double z) const;
  int FacingCorner(const Slice& slice, double x, double z) const;
  int Scan(const btVector3& scaledDirection, btScalar& dot) const;

  std::vector<RingPoint> ring_;          // every point on the outline, in order round it
  std::vector<Corner> corners_;          // the outline's corners, in order round it
  std::vector<Slice> slices_;            // by angle of the direction
  std::vector<int> inner_;               // points inside the outline
  double innerDistance_ = 0.0;           // from the nearest of them to the outline
  double offOutline_ = 0.0;              // farthest a ring point lies off the outline's edges
  double reachX_ = 0.0;                  // largest |x| of a point
  double reachZ_ = 0.0;                  // largest |z| of a point
  double height_ = 0.0;                  // the points' common y
};

}  // namespace engine::physics::detail
