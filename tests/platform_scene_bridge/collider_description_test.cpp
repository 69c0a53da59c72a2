// How a collider is described to the world: placement inside its body composed from local
// transforms, child scale folded into the shape, the body's own scale left to SetScale.
#include "platform/scene_bridge/collider_description.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <variant>

#include "platform_scene_bridge/scene_bridge_fixture.h"

namespace engine::scene_bridge {
namespace {

using engine::testing::PrintTo;  // table cases print as their names

using engine::testing::CaseName;

// Bounds the distance between the two points, not each coordinate, and prints the actual vector
// beside the label when it fails.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.f, 1e-5f)
      << what << " (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// The child transform is given relative to Middle, which sits one unit above the body. Add puts
// the collider on the child, and check reads the description made for it.
struct PlacementCase {
  const char* name;
  Vector3 childPosition;
  Vector3 childEuler;
  Vector3 childScale;
  std::function<Collider&(GameObject&)> add;
  std::function<void(const ColliderGeometry&)> check;
};

class DescribedCollider : public ::testing::TestWithParam<PlacementCase> {
 protected:
  // Each case gets its own fixture and so its own scene. No step is run: the description is read
  // straight from the transforms.
  HeadlessRunner runner_;
};

// Builds Body / Middle / Child, with the body moved, turned and scaled by 3, and describes the
// collider relative to the body. None of the body's own values may show up in the result, which is
// why the cases can state their numbers without them.
TEST_P(DescribedCollider, SitsWhereItsObjectSitsInTheBody) {
  const PlacementCase& c = GetParam();
  Scene& scene = runner_.scene();
  GameObject& body = scene.CreateGameObject("Body");
  body.transform().SetPosition({7.f, 1.f, -3.f});
  body.transform().SetEulerAngles({0.f, 45.f, 0.f});
  // If this scale leaked into the description, every expected offset and size would come out three
  // times too large; for instance, the sphere's radius of 1 would be 3.
  body.transform().SetLocalScale(Vector3(3.f));
  GameObject& middle = scene.CreateGameObject("Middle", &body.transform());
  // Adds (0, 1, 0) to each expected position, which proves that the transforms between body and
  // collider are composed and not just the last one.
  middle.transform().SetLocalPosition({0.f, 1.f, 0.f});
  GameObject& child = scene.CreateGameObject("Child", &middle.transform());
  child.transform().SetLocalPosition(c.childPosition);
  child.transform().SetLocalEulerAngles(c.childEuler);
  child.transform().SetLocalScale(c.childScale);
  Collider& collider = c.add(child);

  // The body is passed as a transform and needs no Rigidbody; it is only the frame in which the
  // placement is expressed.
  const ColliderGeometry seen = DescribeCollider(collider, body.transform());
  c.check(seen);
  // Only position and rotation change here, and the scale stays at 3. The second description must
  // compare equal to the first, with no tolerance added by the test.
  body.transform().SetPosition({-40.f, 9.f, 12.f});
  body.transform().SetEulerAngles({0.f, 200.f, 0.f});
  EXPECT_EQ(DescribeCollider(collider, body.transform()), seen)
      << "moving the body changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Placement, DescribedCollider,
    ::testing::Values(PlacementCase{"BoxTakesTheChildScale",
                                    {1.f, 0.f, 0.f},
                                    {0.f, 90.f, 0.f},
                                    {2.f, 1.f, 1.f},
                                    [](GameObject& o) -> Collider& {
                                      auto& box = o.AddComponent<BoxCollider>();
                                      box.size = {1.f, 2.f, 3.f};
                                      box.center = {0.5f, 0.f, 0.f};
                                      return box;
                                    },
                                    [](const ColliderGeometry& g) {
                                      EXPECT_EQ(g.kind, ShapeKind::kBox);
                                      // Middle's (0, 1, 0) plus the child's (1, 0, 0). The child's
                                      // own turn and scale do not act on its position.
                                      ExpectNear(g.localPosition, {1.f, 1.f, 0.f}, "position");
                                      ExpectNear(g.localRotation * kForward, kRight,
                                                 "turned a quarter right");
                                      // Multiplied axis by axis: (1, 2, 3) × (2, 1, 1).
                                      ExpectNear(g.size, {2.f, 2.f, 3.f}, "size");
                                      // The centre is scaled like the size, 0.5 × 2 = 1 along x,
                                      // and stays in the child's own axes; the quarter turn is
                                      // carried by localRotation alone.
                                      ExpectNear(g.center, {1.f, 0.f, 0.f}, "centre");
                                    }},
                      PlacementCase{"SphereTakesTheLargestScale",
                                    {0.f, 0.f, -1.f},
                                    {0.f, 0.f, 0.f},
                                    {1.f, -4.f, 2.f},
                                    [](GameObject& o) -> Collider& {
                                      auto& sphere = o.AddComponent<SphereCollider>();
                                      sphere.radius = 0.25f;
                                      return sphere;
                                    },
                                    [](const ColliderGeometry& g) {
                                      EXPECT_EQ(g.kind, ShapeKind::kSphere);
                                      // A sphere cannot stretch, so the largest factor counts,
                                      // taken without its sign: 0.25 × |-4| = 1. Picking the
                                      // largest signed factor would give 0.5.
                                      EXPECT_FLOAT_EQ(g.radius, 1.f);
                                      ExpectNear(g.localPosition, {0.f, 1.f, -1.f}, "position");
                                    }},
                      PlacementCase{"CapsuleScalesAlongAndAcross",
                                    {0.f, 0.f, 0.f},
                                    {0.f, 0.f, 0.f},
                                    {1.f, 2.f, 3.f},
                                    [](GameObject& o) -> Collider& {
                                      auto& capsule = o.AddComponent<CapsuleCollider>();
                                      capsule.direction = 0;
                                      capsule.radius = 0.5f;
                                      capsule.height = 2.f;
                                      capsule.isTrigger = true;
                                      return capsule;
                                    },
                                    [](const ColliderGeometry& g) {
                                      EXPECT_EQ(g.kind, ShapeKind::kCapsule);
                                      EXPECT_EQ(g.axis, physics::Axis::X);
                                      // Across the x axis the factors are 2 and 3, and the larger
                                      // one counts: 0.5 × 3 = 1.5.
                                      EXPECT_FLOAT_EQ(g.radius, 1.5f);
                                      // Along x the factor is 1, so the height stays 2 even though
                                      // two radii now add up to 3; the description reports it as
                                      // it is.
                                      EXPECT_FLOAT_EQ(g.height, 2.f);
                                      EXPECT_TRUE(g.isTrigger);
                                    }},
                      PlacementCase{
                          "MeshWithoutTrianglesIsNothingToBuild",
                          {0.f, 0.f, 0.f},
                          {0.f, 0.f, 0.f},
                          {1.f, 1.f, 1.f},
                          [](GameObject& o) -> Collider& { return o.AddComponent<MeshCollider>(); },
                          [](const ColliderGeometry& g) { EXPECT_EQ(g.kind, ShapeKind::kNone); }}),
    CaseName{});

// Works on a geometry filled in by hand, so no scene is needed. The id and the switch are not part
// of the geometry and come in as separate arguments.
TEST(ColliderDescription, ToTheWorldKeepsIdShapeAndSwitch) {
  ColliderGeometry g;
  g.kind = ShapeKind::kBox;
  g.size = {1.f, 2.f, 3.f};
  g.center = {0.f, 1.f, 0.f};
  g.localPosition = {4.f, 0.f, 0.f};
  const physics::ColliderDesc desc = ToColliderDesc(g, 7, false);
  EXPECT_EQ(desc.id, 7);
  EXPECT_FALSE(desc.enabled);
  EXPECT_EQ(desc.localPosition, g.localPosition);
  // An assertion, because std::get below throws when the variant holds another shape.
  ASSERT_TRUE(std::holds_alternative<physics::BoxShape>(desc.shape));
  EXPECT_EQ(std::get<physics::BoxShape>(desc.shape).size, g.size);
  EXPECT_EQ(std::get<physics::BoxShape>(desc.shape).center, g.center);
}

}  // namespace
}  // namespace engine::scene_bridge
