#pragma once
// Internal to src/platform/physics (it includes Bullet): a convex hull of points that lie in a
// few flat layers (a walkable top is one; an island with its rim and underside a handful), with
// a quicker answer to "which point lies farthest along this direction".
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine::physics::detail {

// Bullet's collision tests ask a convex shape for its farthest point along a direction many
// times a step, and its convex hull answers by trying every point: 73 for the disc's top, for
// every cat every step. This shape is that hull and gives the very same point: the products and
// sums Bullet forms, and of points that tie, the first. In each layer it only looks where the
// answer can be: at the corner of the layer's outline that faces the direction (from a table by
// angle) and at the points beside it whose rounded dot products could come within reach of that
// corner's; layers that lie too far back along the direction are not looked at.
// Everything else (bounds, vertices, margins, scaling) is the hull's own.
class LayeredHullShape final : public btConvexHullShape {
 public:
  // The hull of the points, or null where this shape cannot stand for it: no layer that spans
  // an area, too many layers, coordinates too large to bound the rounding, more than 65535
  // points or more than 16383 corners to a layer.
  static std::unique_ptr<LayeredHullShape> Make(const std::vector<btVector3>& points);

  btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override;
  void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions,
                                                         btVector3* supports,
                                                         int count) const override;

  // The index of the point Bullet's scan picks for a direction already multiplied by the local
  // scaling, and that point's dot product with it.
  int FarthestPoint(const btVector3& scaledDirection, btScalar& dot) const;

 private:
  // A point on a layer's outline, with its coordinates across the layer in double precision.
  struct RingPoint {
    double x;
    double z;
    int index;  // in the hull's points
  };
  struct Corner {
    double x;
    double z;
    int place;  // in the layer's ring
  };
  // The corner farthest along the directions of one slice of angles, or where that is not
  // certain for the whole slice, one near it. Small, as it is read for nearly every question.
  struct Slice {
    static constexpr std::uint16_t kCertain = 0x4000;  // the corner is farthest all through
    // ... and leads every other point of the layer by more than the rounding of any direction
    // whose |x| + |z| outweighs its y (see SearchLayer): it is the answer.
    static constexpr std::uint16_t kAlone = 0x8000;
    static constexpr std::uint16_t kCorner = 0x3fff;
    std::uint16_t cornerAndFlags;
    std::uint16_t point;  // the corner's index in the hull's points
    int corner() const { return cornerAndFlags & kCorner; }
  };
  // The points at one height.
  struct Layer {
    double height = 0.0;
    double reachX = 0.0;  // largest |x| of its points
    double reachZ = 0.0;  // largest |z| of its points
    double reach = 0.0;   // the larger of the two
    int first = 0;        // its first point in the hull's order
    std::vector<int> loose;        // all its points, where they span no area: tried one by one
    std::vector<RingPoint> ring;   // its points on the outline, in order round it
    std::vector<Corner> corners;   // the outline's corners, in order round it
    std::vector<Slice> slices;     // by angle of the direction
    std::vector<int> inner;        // its points inside the outline
    double innerDistance = std::numeric_limits<double>::infinity();  // nearest of them to it
    double offOutline = 0.0;  // farthest a ring point lies off the outline's edges
  };
  // The point picked so far: the largest dot product, of equal ones the first point.
  struct Pick {
    int index = -1;
    btScalar dot = 0.0f;
    void Consider(int i, btScalar d) {
      if (index < 0 || d > dot || (d == dot && i < index)) {
        index = i;
        dot = d;
      }
    }
  };

  LayeredHullShape() = default;
  bool Prepare();
  bool PrepareLayer(Layer& layer, const std::vector<int>& indices) const;
  static void PrepareSlices(Layer& layer);
  static const Slice& SliceOf(const Layer& layer, double x, double z);
  static int FacingCorner(const Layer& layer, const Slice& slice, double x, double z);
  void SearchLayer(const Layer& layer, const btVector3& direction, Pick& pick) const;
  int Scan(const btVector3& scaledDirection, btScalar& dot) const;

  std::vector<Layer> layers_;  // highest first
};

}  // namespace engine::physics::detail
