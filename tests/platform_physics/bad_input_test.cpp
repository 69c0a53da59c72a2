// Bad input is refused with a message naming the problem; the world goes on unharmed.
#include <cmath>
#include <functional>
#include <limits>

#include "physics_fixture.h"

namespace engine::physics::testing {
namespace {

using engine::physics::testing::PrintTo;  // table cases print by name

using ::testing::HasSubstr;

// NaN fails every ordered comparison, so a plain range test such as mass <= 0 lets it through; the
// NaN cases below need a finiteness check to be refused.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// Each case runs on a world with a floor (collider 1) and a resting ball (collider 2).
class BadInputTest : public PhysicsTest {
 public:
  // The ball's centre starts one radius above the floor top at y = 0, so it begins in contact
  // instead of falling. Ids 1 and 2 are taken from here on, and cases that need a free id pick
  // another.
  void SetUp() override {
    Floor();
    ball = Make(Dynamic({0.0f, 0.5f, 0.0f}), {Sphere(2, 0.5f)});
    floorBody = world.BodyOfCollider(1);
  }
  BodyHandle ball, floorBody;
};

// The call gets the running fixture, so a case can prepare bodies of its own, but it must cause
// exactly one report. The message is a fragment of that report.
struct BadCall {
  const char* name;
  std::function<void(BadInputTest&)> call;
  const char* message;
};

class BadCallTest : public BadInputTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadCallTest, IsReportedAndChangesNothing) {
  const Pose before = world.GetPose(ball);
  const float massBefore = world.Mass(ball);
  GetParam().call(*this);
  // Stops here if nothing was reported, since errors[0] would read past an empty list. Two reports
  // for one mistake fail as well.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr(GetParam().message));
  errors.clear();

  // No step runs between the snapshot and this check, so exact equality holds. It also catches a
  // NaN in the position, because NaN is unequal to itself.
  EXPECT_EQ(world.GetPose(ball).position, before.position);
  EXPECT_EQ(world.Mass(ball), massBefore);
  EXPECT_EQ(world.Scale(ball), glm::vec3(1.0f));
  EXPECT_TRUE(world.IsColliderEnabled(2));
  StepFor(20);  // and the world still works: the ball rests on the floor
  EXPECT_NEAR(world.GetPose(ball).position.y, 0.5f, 0.03f);
  EXPECT_TRUE(world.IsTouching(1, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BadCallTest,
    ::testing::Values(
        BadCall{"UnknownHandle", [](BadInputTest& f) { f.world.SetMass(BodyHandle{99}, 2); },
                "no body 99"},
        BadCall{"DestroyedHandle",
                [](BadInputTest& f) {
                  // Two destroy calls, one report: the first is valid and stays silent, the second
                  // finds the handle stale. The body sits at (5, 5, 5), clear of the resting ball.
                  const BodyHandle gone = f.Make(Dynamic({5, 5, 5}), {Sphere(3, 0.5f)});
                  f.world.DestroyBody(gone);
                  f.world.DestroyBody(gone);
                },
                "DestroyBody: no body"},
        BadCall{"NonPositiveMass", [](BadInputTest& f) { f.world.SetMass(f.ball, -1); }, "mass"},
        BadCall{"ForceOnStatic",
                [](BadInputTest& f) {
                  f.world.AddForce(f.floorBody, {1, 0, 0});
                },
                "is static"},
        BadCall{"NaNForce",
                [](BadInputTest& f) {
                  f.world.AddForce(f.ball, {kNaN, 0, 0});
                },
                "force must be finite"},
        BadCall{"NaNPose",
                [](BadInputTest& f) {
                  f.world.SetPose(f.ball, {0, kNaN, 0}, kIdentity);
                },
                "position must be finite"},
        BadCall{"ZeroRotation",
                [](BadInputTest& f) {
                  // With all four components zero there is no length to normalise by, hence no
                  // orientation.
                  f.world.SetPose(f.ball, {0, 3, 0}, glm::quat(0, 0, 0, 0));
                },
                "rotation"},
        BadCall{"ZeroScale",
                [](BadInputTest& f) {
                  f.world.SetScale(f.ball, {1, 0, 1});
                },
                "scale"},
        BadCall{"MoveKinematicOnDynamic",
                [](BadInputTest& f) {
                  f.world.MoveKinematic(f.ball, {0, 3, 0}, kIdentity);
                },
                "not kinematic"},
        BadCall{"UnknownCollider", [](BadInputTest& f) { f.world.SetColliderEnabled(42, false); },
                "no collider 42"},
        BadCall{"ZeroRayDirection",
                [](BadInputTest& f) {
                  (void)f.world.Raycast({0, 5, 0}, {0, 0, 0}, 10);
                },
                "direction"},
        BadCall{
            "InfiniteRayLength",
            [](BadInputTest& f) {
              (void)f.world.Raycast({0, 5, 0}, {0, -1, 0}, std::numeric_limits<float>::infinity());
            },
            "distance"},
        BadCall{"BodyWithNaNPosition",
                [](BadInputTest& f) {
                  // A bad body description refuses the whole body: the handle converts to false,
                  // and collider 3, sound in itself, must not stay registered.
                  EXPECT_FALSE(f.Make(Dynamic({kNaN, 0, 0}), {Sphere(3, 0.5f)}));
                  EXPECT_FALSE(f.world.BodyOfCollider(3));
                },
                "no body created"},
        BadCall{"DynamicBodyWithoutMass",
                [](BadInputTest& f) {
                  BodyDesc desc = Dynamic({3, 3, 3});
                  desc.mass = 0;
                  EXPECT_FALSE(f.Make(desc, {Sphere(3, 0.5f)}));
                },
                "mass must be positive"}),
    CaseName{});

struct BadCollider {
  const char* name;
  BodyKind kind;
  ColliderDesc collider;
  const char* message;
};

class BadColliderTest : public BadInputTest, public ::testing::WithParamInterface<BadCollider> {};

// The bad collider is left out; the body and its good collider are built.
TEST_P(BadColliderTest, IsLeftOutOfAnOtherwiseWholeBody) {
  const BadCollider& c = GetParam();
  // The bad collider comes first, so collider 7 exists only if building goes on after the refusal.
  // In IdTwiceInOneBody the first box takes id 7 and the one after it is refused as the duplicate.
  const BodyHandle body =
      Make(Placed(c.kind, {5.0f, 0.5f, 0.0f}), {c.collider, Box(7, glm::vec3(1.0f))});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr(c.message));
  errors.clear();

  ASSERT_TRUE(body);
  EXPECT_EQ(world.BodyOfCollider(7), body);
  // Ids 2 and 7 have rightful owners, so a lookup finds a body even though a collider was dropped.
  // The other ids, 0 and 8, must find nothing.
  const bool idOwnedElsewhere = c.collider.id == 2 || c.collider.id == 7;
  if (!idOwnedElsewhere) {
    EXPECT_FALSE(world.BodyOfCollider(c.collider.id));
  }
  EXPECT_EQ(world.BodyOfCollider(2), ball);  // an id clash never steals the id
  StepFor(10);
  // A 1 m box centred at y = 0.5 stands on the floor, so a dynamic body must touch it. For static
  // and kinematic bodies the second operand passes whatever IsTouching returns.
  EXPECT_TRUE(world.IsTouching(1, 7) || c.kind != BodyKind::Dynamic);
}

// Both meshes have three vertices, so valid indices are 0 to 2. {0, 1, 2} is well formed and fails
// for its body kind alone; {0, 1, 3} ends one past the range.
INSTANTIATE_TEST_SUITE_P(
    Colliders, BadColliderTest,
    ::testing::Values(
        BadCollider{"ZeroId", BodyKind::Dynamic, Sphere(0, 0.5f), "id must be > 0"},
        BadCollider{"IdInUse", BodyKind::Dynamic, Sphere(2, 0.5f), "already in use"},
        BadCollider{"IdTwiceInOneBody", BodyKind::Static, Box(7, glm::vec3(1.0f)),
                    "already in use"},
        BadCollider{"NegativeBox", BodyKind::Static, Box(8, {1, -1, 1}), "box size"},
        BadCollider{"NaNRadius", BodyKind::Dynamic, Sphere(8, kNaN), "sphere radius"},
        BadCollider{"MeshOnDynamic",
                    BodyKind::Dynamic,
                    {.id = 8, .shape = MeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}}},
                    "static bodies only"},
        BadCollider{"MeshIndexPastEnd",
                    BodyKind::Static,
                    {.id = 8, .shape = MeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}}},
                    "past the 3 vertices"},
        BadCollider{"ZeroRotation",
                    BodyKind::Kinematic,
                    {.id = 8, .localRotation = glm::quat(0, 0, 0, 0)},
                    "local rotation"}),
    CaseName{});

}  // namespace
}  // namespace engine::physics::testing
