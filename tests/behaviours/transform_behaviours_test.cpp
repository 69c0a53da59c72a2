// The two behaviours that turn their object: the spinner and the billboard that keeps a label
// facing the way the match camera looks.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/look_at_camera.h"
#include "behaviours/rotate.h"
#include "core/game_manager.h"
#include "platform/components/render_components.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/event_system.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

// Two rotations are the same turn (q and -q included).
::testing::AssertionResult SameTurn(engine::Quaternion a, engine::Quaternion b) {
  // For unit quaternions the dot product is the cosine of half the angle between the turns, and
  // abs makes q and -q count as one. A limit of 0.9999 lets through turns up to about 1.6 degrees
  // apart.
  const float d = std::abs(glm::dot(a, b));
  if (d > 0.9999f) return ::testing::AssertionSuccess();
  // The angles serve only the failure message; comparing them directly would reject equal turns
  // written with different angles.
  const engine::Vector3 ea = engine::EulerAngles(a);
  const engine::Vector3 eb = engine::EulerAngles(b);
  return ::testing::AssertionFailure() << "(" << ea.x << ", " << ea.y << ", " << ea.z << ") is not ("
                                       << eb.x << ", " << eb.y << ", " << eb.z << ")";
}

::testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b) {
  // Serves for positions and for directions: between unit vectors a distance of 0.001 is about
  // 0.06 degrees.
  if (glm::length(a - b) < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// Sets the global time scale for one scope and puts it back even when a test returns early. It
// goes back to 1, not to the scale found before, so guards must not be nested.
class TimeScaleGuard {
 public:
  explicit TimeScaleGuard(double scale) { engine::Time::SetTimeScale(scale); }
  ~TimeScaleGuard() { engine::Time::SetTimeScale(1.0); }
};

// ---- the spinner ----

struct SpinCase {
  const char* name;
  engine::Vector3 startAngles;
  double timeScale;
  int frames;
  float addedYaw;  // degrees
};

class RotateTest : public testsupport::GameFixture,
                   public ::testing::WithParamInterface<SpinCase> {};

TEST_P(RotateTest, AddsAHundredDegreesASecondToTheYawItStartedWith) {
  const SpinCase& c = GetParam();
  // Needs a name: an unnamed temporary would put the scale back to 1 at the end of this line.
  const TimeScaleGuard scale(c.timeScale);
  engine::GameObject& marker = scene().CreateGameObject("Marker");
  // Turned before the spinner is added, because the spin starts from the angles its object already
  // has.
  marker.transform().SetEulerAngles(c.startAngles);
  auto& spin = marker.AddComponent<Rotate>();
  runner().Step(c.frames);
  const engine::Vector3 expected = c.startAngles + engine::Vector3(0.f, c.addedYaw, 0.f);
  // Read back from the object, a start angle may come as its equal in [0, 360).
  EXPECT_NEAR(std::remainder(spin.angle.x - expected.x, 360.f), 0.f, 1e-2f);
  // Compared without the remainder on purpose, so a yaw that wrapped would fail: 300 plus 250 must
  // read 550, not 190.
  EXPECT_NEAR(spin.angle.y, expected.y, 1e-2f);
  EXPECT_NEAR(std::remainder(spin.angle.z - expected.z, 360.f), 0.f, 1e-2f);
  // As a rotation 550 degrees equals 190, so this check holds for a yaw past a whole turn too.
  EXPECT_TRUE(SameTurn(marker.transform().rotation(), engine::Euler(expected)));
}

// At 60 frames a second one frame adds 100 / 60, about 1.67 degrees. 150 frames are 2.5 s and add
// 250; at half speed 60 frames are only 0.5 s of game time and add 50.
INSTANTIATE_TEST_SUITE_P(
    Spins, RotateTest,
    ::testing::Values(SpinCase{"OneFrame", {0.f, 0.f, 0.f}, 1.0, 1, 100.f / 60.f},
                      SpinCase{"OneSecond", {0.f, 0.f, 0.f}, 1.0, 60, 100.f},
                      SpinCase{"KeepsTheTiltItStartedWith", {20.f, 30.f, 0.f}, 1.0, 60, 100.f},
                      // The angle keeps counting past a whole turn; the object turns on.
                      SpinCase{"PastAWholeTurn", {0.f, 300.f, 0.f}, 1.0, 150, 250.f},
                      SpinCase{"FollowsTheTimeScale", {0.f, 0.f, 0.f}, 0.5, 60, 50.f},
                      SpinCase{"StandsStillWhenTimeStops", {0.f, 45.f, 0.f}, 0.0, 60, 0.f}),
    testsupport::CaseName());

TEST_F(RotateTest, TakesTheWorldAnglesOfItsObjectUnderATurnedParent) {
  engine::GameObject& cat = scene().CreateGameObject("Cat");
  cat.transform().SetEulerAngles({0.f, 90.f, 0.f});
  // Has no turn of its own, so its local yaw is 0 while its world yaw is the cat's 90. After one
  // frame the spinner must hold about 91.67; starting from the local angle would give 1.67.
  engine::GameObject& marker = scene().CreateGameObject("Marker", &cat.transform());
  auto& spin = marker.AddComponent<Rotate>();
  runner().Step();
  EXPECT_NEAR(spin.angle.y, 90.f + 100.f / 60.f, 1e-2f);
}

// ---- the billboard ----

struct FacingCase {
  const char* name;
  engine::Vector3 cameraAngles;
  float parentYaw;  // the cat under the label
};

// Sets up the manager that a label gets its match camera from. The tests never pass the camera to
// the label, they change it on the manager.
class LookAtCameraTest : public testsupport::GameFixture,
                         public ::testing::WithParamInterface<FacingCase> {
 protected:
  LookAtCameraTest() {
    engine::GameObject& manager = scene().CreateGameObject("GameManager");
    gm = &manager.AddComponent<GameManager>();
    // A label still reads the camera from the manager while this component is off.
    gm->SetEnabled(false);
    engine::GameObject& cameraObject = scene().CreateGameObject("MainCharacterCam");
    camera = &cameraObject.AddComponent<engine::Camera>();
    cameraObject.transform().SetPosition({0.f, 10.f, -8.f});
    // Must be in place before Label() is called, because a label takes its camera when it is
    // switched on.
    gm->mainCharacterCam = camera;
  }
  // A label on a cat, switched on the way a match switches the labels on.
  LookAtCamera& Label(engine::Transform* parent = nullptr) {
    engine::GameObject& label = scene().CreateGameObject("FloatingUI", parent);
    label.SetActive(false);
    auto& billboard = label.AddComponent<LookAtCamera>();
    label.SetActive(true);
    return billboard;
  }
  GameManager* gm = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_P(LookAtCameraTest, FacesTheWayTheMatchCameraLooks) {
  const FacingCase& c = GetParam();
  camera->transform().SetEulerAngles(c.cameraAngles);
  engine::GameObject& cat = scene().CreateGameObject("Cat");
  cat.transform().SetPosition({3.f, 0.f, 2.f});
  cat.transform().SetEulerAngles({0.f, c.parentYaw, 0.f});
  LookAtCamera& label = Label(&cat.transform());
  // The offset lies along the axis the cat is turned about, so the parent's yaw does not shift it:
  // (3, 0, 2) becomes (3, 1.5, 2) in every case.
  label.transform().SetLocalPosition({0.f, 1.5f, 0.f});
  runner().Step();
  // The label looks in the same direction as the camera, not towards it. Both vectors are in world
  // space, so under a turned cat the label has to make up for its parent's yaw.
  EXPECT_TRUE(Near(label.transform().forward(), camera->transform().forward()));
  // Forward alone would not notice a roll about the viewing axis, such as the 15 degrees of the
  // CameraRolled case.
  EXPECT_TRUE(Near(label.transform().up(), camera->transform().up()));
  // Turning does not move it.
  EXPECT_TRUE(Near(label.transform().position(), {3.f, 1.5f, 2.f}));
}

INSTANTIATE_TEST_SUITE_P(Cameras, LookAtCameraTest,
                         ::testing::Values(FacingCase{"MatchCameraLookingDown", {50.f, 0.f, 0.f}, 0.f},
                                           FacingCase{"UnderATurnedCat", {50.f, 0.f, 0.f}, 135.f},
                                           FacingCase{"CameraTurnedAside", {30.f, -60.f, 0.f}, 20.f},
                                           FacingCase{"CameraRolled", {10.f, 200.f, 15.f}, -90.f}),
                         testsupport::CaseName());

TEST_F(LookAtCameraTest, TakesTheMatchCameraEachTimeItIsSwitchedOn) {
  LookAtCamera& label = Label();
  // No frame is stepped in this test, so both checks see what switching on does by itself.
  EXPECT_EQ(label.targetCamera.get(), camera);
  engine::GameObject& other = scene().CreateGameObject("OtherCam");
  auto& otherCamera = other.AddComponent<engine::Camera>();
  gm->mainCharacterCam = &otherCamera;
  label.gameObject().SetActive(false);
  label.gameObject().SetActive(true);
  EXPECT_EQ(label.targetCamera.get(), &otherCamera);
}

TEST_F(LookAtCameraTest, FollowsTheObjectItIsStuckToAfterTurning) {
  LookAtCamera& label = Label();
  engine::GameObject& anchor = scene().CreateGameObject("Anchor");
  anchor.transform().SetPosition({-4.f, 2.f, 7.f});
  label.stuckTo = &anchor.transform();
  camera->transform().SetEulerAngles({45.f, 10.f, 0.f});
  runner().Step();
  EXPECT_TRUE(Near(label.transform().position(), {-4.f, 2.f, 7.f}));
  EXPECT_TRUE(Near(label.transform().forward(), camera->transform().forward()));
  // Moved after the first frame, to show that the position is followed from frame to frame and not
  // taken once.
  anchor.transform().SetPosition({1.f, 1.f, 1.f});
  runner().Step();
  EXPECT_TRUE(Near(label.transform().position(), {1.f, 1.f, 1.f}));
}

// The simulator's interface, which no one looks at: the label keeps its turn, but still
// follows what it is stuck to; once looked at again it turns at the next frame.
TEST_F(LookAtCameraTest, UnseenTurnsNotButFollows) {
  engine::EventSystem& events = engine::EventSystem::Install(scene());
  events.SetWatched(false);
  engine::GameObject& anchor = scene().CreateGameObject("Anchor");
  anchor.transform().SetPosition({2.f, 1.f, -3.f});
  LookAtCamera& label = Label();
  label.stuckTo = &anchor.transform();
  // Differs from the camera's angles set next, so any turning by the label would show.
  label.transform().SetEulerAngles({0.f, 33.f, 0.f});
  camera->transform().SetEulerAngles({45.f, 10.f, 0.f});
  runner().Step(2);
  EXPECT_TRUE(SameTurn(label.transform().rotation(), engine::Euler(0.f, 33.f, 0.f)));
  EXPECT_TRUE(Near(label.transform().position(), {2.f, 1.f, -3.f}));
  // Only the watched flag changes before the next frame, so the turn that follows comes from it
  // and needs no new switching on.
  events.SetWatched(true);
  runner().Step();
  EXPECT_TRUE(Near(label.transform().forward(), camera->transform().forward()));
}

TEST_F(LookAtCameraTest, WithoutACameraLeavesItsObjectAlone) {
  // Cleared before the label is made, so there is no camera to take when it comes on.
  gm->mainCharacterCam = nullptr;
  engine::GameObject& anchor = scene().CreateGameObject("Anchor");
  anchor.transform().SetPosition({5.f, 5.f, 5.f});
  LookAtCamera& label = Label();
  label.stuckTo = &anchor.transform();
  label.transform().SetEulerAngles({0.f, 33.f, 0.f});
  runner().Step(3);
  EXPECT_TRUE(SameTurn(label.transform().rotation(), engine::Euler(0.f, 33.f, 0.f)));
  // Stays at the origin although it is stuck to an anchor at (5, 5, 5): without a camera the
  // following stops too, unlike for an unseen label, which keeps following.
  EXPECT_TRUE(Near(label.transform().position(), {0.f, 0.f, 0.f}));
}

}  // namespace
