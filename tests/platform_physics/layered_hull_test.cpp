// The layered hull's farthest-point search must pick exactly the point Bullet's convex hull
// picks by trying every point (the same rounded dot products, the first of a tie), or contacts
// with a walkable top or an island would drift from what the hull gave. Compared here direction
// by direction, and as whole simulations side by side.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/layered_hull_shape.h"

namespace engine::physics::detail {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Outlines built as the arena builder builds its tops: the centre first, then the rim.
std::vector<btVector3> Rim(const std::vector<btVector3>& corners, float step, bool centre,
                           float height = 0.0f) {
  std::vector<btVector3> points;
  if (centre) points.emplace_back(0.0f, height, 0.0f);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const btVector3 a = corners[i];
    const btVector3 b = corners[(i + 1) % corners.size()];
    const int pieces = step > 0.0f ? std::max(1, static_cast<int>(std::ceil((b - a).length() / step))) : 1;
    for (int k = 0; k < pieces; ++k) {
      const btVector3 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(pieces));
      points.emplace_back(p.x(), height, p.z());
    }
  }
  return points;
}

std::vector<btVector3> Polygon(int corners, float radius, float firstYaw) {
  std::vector<btVector3> points;
  for (int i = 0; i < corners; ++i) {
    const float yaw = firstYaw + kTwoPi * static_cast<float>(i) / static_cast<float>(corners);
    points.emplace_back(radius * std::sin(yaw), 0.0f, radius * std::cos(yaw));
  }
  return points;
}

std::vector<btVector3> Raised(std::vector<btVector3> points, float height) {
  for (btVector3& p : points) p.setY(height);
  return points;
}

// An island as the menu stage's: a flat top of coloured bands round its centre, a lip, an
// earthy rim and a wobbly underside narrowing to a tip, every band a layer of its own.
std::vector<btVector3> Island() {
  std::vector<btVector3> points = Rim(Polygon(72, 1.4f, 0.0f), 0.0f, true);
  for (const float radius : {0.49f, 0.98f, 1.232f}) {
    for (const btVector3& p : Polygon(72, radius, 0.0f)) points.push_back(p);
  }
  for (const btVector3& p : Raised(Polygon(72, 1.4f, 0.0f), -0.15f)) points.push_back(p);
  for (const btVector3& p : Raised(Polygon(72, 1.358f, 0.0f), -0.75f)) points.push_back(p);
  std::mt19937 wobble(5);
  std::uniform_real_distribution<float> radius(0.9f, 1.0f);
  for (int band = 0; band < 5; ++band) {
    const float height = -0.99f - 0.24f * static_cast<float>(band);
    for (const btVector3& p : Raised(Polygon(72, 1.0f, 0.0f), height)) {
      points.push_back(p * radius(wobble) * (1.15f - 0.23f * static_cast<float>(band)));
      points.back().setY(height);
    }
  }
  points.emplace_back(0.0f, -2.094f, 0.0f);
  return points;
}

struct Outline {
  std::string name;
  std::vector<btVector3> points;
  btVector3 scaling{1.0f, 1.0f, 1.0f};
};

std::vector<Outline> Outlines() {
  std::vector<Outline> outlines;
  outlines.push_back({"disc", Rim(Polygon(72, 7.0f, 0.0f), 0.0f, true)});
  const float s = 6.5f;
  outlines.push_back(
      {"square", Rim({{-s, 0, s}, {s, 0, s}, {s, 0, -s}, {-s, 0, -s}}, 0.15f * s, true)});
  outlines.push_back({"hexagon", Rim(Polygon(6, 7.5f, kTwoPi / 12.0f), 0.15f * 7.5f, true)});
  outlines.push_back({"stretched hexagon", Rim(Polygon(6, 7.5f, kTwoPi / 12.0f), 0.15f * 7.5f, true),
                      btVector3(1.3f, 1.0f, 0.7f)});
  outlines.push_back({"scaled disc", Rim(Polygon(72, 7.0f, 0.0f), 0.0f, true), btVector3(2.0f, 2.0f, 2.0f)});
  // Raised off y = 0, no centre, its rim in no particular order, a corner given twice and
  // points inside: the search may assume nothing of the order it is given.
  std::vector<btVector3> loose = Rim(Polygon(9, 3.0f, 0.3f), 0.4f, false, 0.35f);
  std::mt19937 shuffle(11);
  std::shuffle(loose.begin(), loose.end(), shuffle);
  loose.push_back(loose[3]);
  loose.insert(loose.begin() + 2, btVector3(0.5f, 0.35f, -0.25f));
  loose.emplace_back(2.0f, 0.35f, 0.1f);
  outlines.push_back({"loose", loose});
  outlines.push_back({"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}});
  outlines.push_back({"island", Island()});
  outlines.push_back({"stretched island", Island(), btVector3(1.2f, 0.8f, 1.1f)});
  // Two flat layers that each span an area and lie over one another: points of both tie
  // along level directions.
  std::vector<btVector3> slab = Rim(Polygon(8, 2.0f, 0.1f), 0.0f, false, 0.25f);
  for (const btVector3& p : Rim(Polygon(8, 2.0f, 0.1f), 0.0f, true, -0.25f)) slab.push_back(p);
  slab.emplace_back(0.3f, 0.1f, 0.2f);  // a layer of one point
  outlines.push_back({"slab", slab});
  return outlines;
}

// Directions that make ties and near ties: across every pair of points (where two points'
// dot products are equal in exact arithmetic), a few floats either side of it, with every kind
// of tilt; straight up and down; nearly so; huge and tiny; random.
std::vector<btVector3> Directions(const std::vector<btVector3>& points) {
  std::vector<btVector3> directions;
  const float tilts[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.3f, -25.0f, 1e-20f};
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size() && j < i + 4; ++j) {
      const btVector3 across = points[j] - points[i];
      for (const float sign : {1.0f, -1.0f}) {
        float x = sign * across.z(), z = -sign * across.x();
        for (int nudge = 0; nudge < 3; ++nudge) {
          for (const float tilt : tilts) directions.emplace_back(x, tilt, z);
          x = std::nextafter(x, 10.0f);
          z = std::nextafter(z, -10.0f);
        }
      }
    }
  }
  for (const float y : {1.0f, -1.0f, 0.0f, -0.0f}) {
    directions.emplace_back(0.0f, y, 0.0f);
    directions.emplace_back(-0.0f, y, -0.0f);
  }
  std::mt19937 random(7);
  std::normal_distribution<float> normal;
  std::uniform_real_distribution<float> exponent(-44.0f, 30.0f);
  for (int i = 0; i < 3000; ++i) {
    const btVector3 d(normal(random), normal(random), normal(random));
    directions.push_back(d);
    directions.emplace_back(d.x() * 1e-3f, -1.0f, d.z() * 1e-3f);   // nearly straight down
    directions.emplace_back(d.x() * 1e-30f, 1.0f, d.z() * 1e-30f);  // very nearly up
    directions.push_back(d * std::pow(10.0f, exponent(random)));    // huge to below normal
    directions.emplace_back(std::round(d.x() * 3.0f), std::round(d.y()), std::round(d.z() * 3.0f));
  }
  const float inf = std::numeric_limits<float>::infinity();
  directions.emplace_back(inf, 0.0f, 0.0f);
  directions.emplace_back(1e35f, 0.0f, -1e35f);
  return directions;
}

bool SameBits(const btVector3& a, const btVector3& b, int components = 3) {
  return std::memcmp(a.m_floats, b.m_floats, sizeof(float) * static_cast<std::size_t>(components)) == 0;
}

std::string Show(const btVector3& v) {
  char text[160];
  std::snprintf(text, sizeof text, "(%.9g, %.9g, %.9g) w %.9g", v.x(), v.y(), v.z(), v[3]);
  return text;
}

std::unique_ptr<btConvexHullShape> Hull(const Outline& outline) {
  auto hull = std::make_unique<btConvexHullShape>();
  for (const btVector3& p : outline.points) hull->addPoint(p, false);
  hull->recalcLocalAabb();
  hull->setMargin(0.0f);
  hull->setLocalScaling(outline.scaling);
  return hull;
}

std::unique_ptr<LayeredHullShape> Layered(const Outline& outline) {
  std::unique_ptr<LayeredHullShape> flat = LayeredHullShape::Make(outline.points);
  if (flat) {
    flat->setMargin(0.0f);
    flat->setLocalScaling(outline.scaling);
  }
  return flat;
}

TEST(LayeredHull, PicksTheSamePointAsBulletsHullForEveryDirectionIncludingTies) {
  for (const Outline& outline : Outlines()) {
    SCOPED_TRACE(outline.name);
    const std::unique_ptr<btConvexHullShape> hull = Hull(outline);
    const std::unique_ptr<LayeredHullShape> flat = Layered(outline);
    ASSERT_NE(flat, nullptr);
    const std::vector<btVector3> directions = Directions(outline.points);
    int ties = 0;
    for (const btVector3& d : directions) {
      // Bullet's collision tests reach shapes through this dispatch, which scans a hull itself
      // and must hand the layered hull to its own search.
      const btVector3 expected = hull->localGetSupportVertexWithoutMarginNonVirtual(d);
      ASSERT_TRUE(SameBits(flat->localGetSupportVertexWithoutMarginNonVirtual(d), expected))
          << "direction " << Show(d) << ": " << Show(flat->localGetSupportVertexWithoutMarginNonVirtual(d))
          << " instead of " << Show(expected);
      ASSERT_TRUE(SameBits(flat->localGetSupportingVertex(d), hull->localGetSupportingVertex(d)))
          << "direction " << Show(d);
      btVector3 ours, theirs;
      flat->batchedUnitVectorGetSupportingVertexWithoutMargin(&d, &ours, 1);
      hull->batchedUnitVectorGetSupportingVertexWithoutMargin(&d, &theirs, 1);
      ASSERT_TRUE(SameBits(ours, theirs, 4)) << "direction " << Show(d) << ": " << Show(ours)
                                             << " instead of " << Show(theirs);
      // How often the farthest dot product is shared: the cases where the first point of a tie
      // must win.
      const btVector3 scaled = d * outline.scaling;
      btScalar top = -SIMD_INFINITY;
      int sharing = 0;
      for (const btVector3& p : outline.points) {
        const btScalar dot = p.dot(scaled);
        if (dot > top) {
          top = dot;
          sharing = 1;
        } else if (dot == top) {
          ++sharing;
        }
      }
      if (sharing > 1) ++ties;
    }
    EXPECT_GT(ties, 20) << "directions that tie";
  }
}

TEST(LayeredHull, AnswersADirectionThatIsNotANumberAsBulletsDispatchDoes) {
  const Outline outline = Outlines().front();
  const std::unique_ptr<btConvexHullShape> hull = Hull(outline);
  const std::unique_ptr<LayeredHullShape> flat = Layered(outline);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const btVector3& d : {btVector3(nan, 0, 0), btVector3(0, nan, 1), btVector3(1, 0, nan)}) {
    EXPECT_TRUE(SameBits(flat->localGetSupportVertexWithoutMarginNonVirtual(d),
                         hull->localGetSupportVertexWithoutMarginNonVirtual(d)));
  }
}

TEST(LayeredHull, KeepsTheHullsBounds) {
  for (const Outline& outline : Outlines()) {
    SCOPED_TRACE(outline.name);
    const std::unique_ptr<btConvexHullShape> hull = Hull(outline);
    const std::unique_ptr<LayeredHullShape> flat = Layered(outline);
    const btTransform placed(btQuaternion(btVector3(0.2f, 1.0f, -0.1f), 0.7f), btVector3(1, -2, 3));
    btVector3 hullMin, hullMax, flatMin, flatMax;
    hull->getAabb(placed, hullMin, hullMax);
    flat->getAabb(placed, flatMin, flatMax);
    EXPECT_TRUE(SameBits(hullMin, flatMin) && SameBits(hullMax, flatMax));
  }
}

TEST(LayeredHull, RaysHitItWhereTheyHitBulletsHull) {
  std::mt19937 random(3);
  for (const Outline& outline : Outlines()) {
    SCOPED_TRACE(outline.name);
    const std::unique_ptr<btConvexHullShape> hull = Hull(outline);
    btVector3 low, high;
    hull->getAabb(btTransform::getIdentity(), low, high);
    const float reach = 1.2f * std::max(high.x() - low.x(), high.z() - low.z());
    std::uniform_real_distribution<float> across(-reach, reach);
    const std::unique_ptr<LayeredHullShape> flat = Layered(outline);
    const btTransform placed(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(0.5f, -0.2f, 0));
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
      // From above, most of them down onto the top, some past its rim.
      const btVector3 from(across(random), 1.0f + std::fabs(across(random)), across(random));
      const btVector3 to = placed * ((low + high) * 0.5f) +
                           btVector3(0.6f * across(random), -3.0f, 0.6f * across(random));
      btTransform start, end;
      start.setIdentity();
      end.setIdentity();
      start.setOrigin(from);
      end.setOrigin(to);
      btCollisionObject object;
      object.setWorldTransform(placed);
      btCollisionWorld::ClosestRayResultCallback onHull(from, to), onFlat(from, to);
      object.setCollisionShape(hull.get());
      btCollisionWorld::rayTestSingle(start, end, &object, hull.get(), placed, onHull);
      object.setCollisionShape(flat.get());
      btCollisionWorld::rayTestSingle(start, end, &object, flat.get(), placed, onFlat);
      ASSERT_EQ(onHull.hasHit(), onFlat.hasHit()) << "ray " << i;
      if (!onHull.hasHit()) continue;
      ++hits;
      EXPECT_EQ(onHull.m_closestHitFraction, onFlat.m_closestHitFraction) << "ray " << i;
      EXPECT_TRUE(SameBits(onHull.m_hitNormalWorld, onFlat.m_hitNormalWorld)) << "ray " << i;
    }
    EXPECT_GT(hits, 50) << "rays that meet the top";
  }
}

TEST(LayeredHull, IsNotMadeForPointsWithNoFlatLayerToSearch) {
  const struct {
    std::string name;
    std::vector<btVector3> points;
  } cases[] = {
      {"two heights, neither spanning an area", {{0, 0, 0}, {1, 0, 0}, {0, 0.01f, 1}}},
      {"a layer of many points in a line",
       {{0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0},
        {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0}, {9, 0, 0}}},
      {"in a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
      {"one point many times", {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}},
      {"two points", {{0, 0, 0}, {1, 0, 0}}},
      {"too far out", {{0, 0, 0}, {1e7f, 0, 0}, {0, 0, 1}}},
      {"not a number", {{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {0, 0, 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(LayeredHullShape::Make(c.points), nullptr) << c.name;
  std::vector<btVector3> tower;  // a triangle at each of 17 heights
  for (int height = 0; height < 17; ++height) {
    for (const btVector3& p : Raised(Polygon(3, 1.0f, 0.0f), static_cast<float>(height)))
      tower.push_back(p);
  }
  EXPECT_EQ(LayeredHullShape::Make(tower), nullptr) << "17 layers";
  tower.resize(16 * 3);
  EXPECT_NE(LayeredHullShape::Make(tower), nullptr) << "16 layers";
}

// A world with a top of the given shape and a few bodies thrown across it and over its rim: a
// compound of three boxes (as a cat's bumpers), a tilted box and a ball.
class ThrownAcrossATop {
 public:
  explicit ThrownAcrossATop(std::unique_ptr<btConvexHullShape> top) : top_(std::move(top)) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    floor_.setCollisionShape(top_.get());
    world_.addCollisionObject(&floor_);
    bumpers_.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), &bumper_);
    bumpers_.addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), 1.0f), btVector3(0, 0.3f, 0)), &bumper_);
    bumpers_.addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), 2.0f), btVector3(0, 0.3f, 0)), &bumper_);
    Add(&bumpers_, btVector3(-3, 0.5f, 0.5f), btVector3(7, 0, 1.5f), btVector3(0, 3, 0));
    Add(&box_, btVector3(2, 1.5f, -1), btVector3(-2, 0, 5), btVector3(1, 2, 3));
    Add(&ball_, btVector3(0, 2, 4), btVector3(0.5f, 0, 3), btVector3(0, 0, 0));
  }
  ~ThrownAcrossATop() {
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
    world_.removeCollisionObject(&floor_);
  }

  // Every body's place and velocity after one more step, as raw floats.
  std::vector<float> Step() {
    world_.stepSimulation(0.02f, 0);
    std::vector<float> state;
    for (const auto& body : bodies_) {
      const btTransform& t = body->getWorldTransform();
      for (int i = 0; i < 3; ++i) {
        state.push_back(t.getOrigin()[i]);
        state.push_back(body->getLinearVelocity()[i]);
        state.push_back(body->getAngularVelocity()[i]);
        for (int j = 0; j < 3; ++j) state.push_back(t.getBasis()[i][j]);
      }
    }
    return state;
  }

 private:
  void Add(btCollisionShape* shape, btVector3 at, btVector3 velocity, btVector3 spin) {
    btVector3 inertia;
    shape->calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    bodies_.back()->setLinearVelocity(velocity);
    bodies_.back()->setAngularVelocity(spin);
    bodies_.back()->forceActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(bodies_.back().get());
  }

  std::unique_ptr<btConvexHullShape> top_;
  btCollisionObject floor_;
  btBoxShape bumper_{btVector3(0.45f, 0.3f, 0.12f)};
  btCompoundShape bumpers_;
  btBoxShape box_{btVector3(0.3f, 0.3f, 0.3f)};
  btSphereShape ball_{0.4f};
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
};

TEST(LayeredHull, BodiesThrownAcrossItMoveBitForBitAsOnBulletsHull) {
  for (const Outline& outline : Outlines()) {
    if (outline.name == "triangle") continue;
    SCOPED_TRACE(outline.name);
    ThrownAcrossATop onHull(Hull(outline));
    std::unique_ptr<btConvexHullShape> flat = Layered(outline);
    ThrownAcrossATop onFlat(std::move(flat));
    for (int step = 0; step < 300; ++step) {
      const std::vector<float> expected = onHull.Step();
      const std::vector<float> actual = onFlat.Step();
      ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)), 0)
          << "step " << step;
    }
  }
}

}  // namespace
}  // namespace engine::physics::detail
