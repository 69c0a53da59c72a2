// The player's cat under the stick: its heading, its drive, and the stick itself driven by
// pointer input through the event system.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "cat/cat_fixture.h"
#include "cat/movement_analog.h"
#include "platform/core/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace cattest {
namespace {

using cattest::PrintTo;

// One row of the drive test: the two match flags to set, and how far the cat should then travel
// across the floor in one second.
struct DriveCase {
  const char* name;
  bool matchStarted;
  bool matchEnded;
  float expectedDistance;  // over one second
};

// Runs the drive test once for each match state, on a fresh scene each time.
class PlayerDrive : public CatTest, public ::testing::WithParamInterface<DriveCase> {};

// The rotation checks apply to every case, while the distance depends on the match flags. This
// separates turning, which works at any time, from driving, which needs a match that has started
// and not ended.
TEST_P(PlayerDrive, HeadingHoldsEverywhereButTheCatDrivesOnlyInARunningMatch) {
  const DriveCase c = GetParam();
  // Dropped in askew from a little above, so the tilted ring never cuts into the floor.
  Bonkling& player = AddPlayer({0.f, 0.3f, -5.f});
  // The tilt about x and z has to be gone by the time the heading is read. The y angle of 0
  // differs from the 30 asked for below, so the cat has to turn as well.
  player.transform().SetRotation(engine::Euler(20.f, 0.f, 10.f));
  player.eulerAngleY = 30.f;
  gameManager->matchStarted = c.matchStarted;
  gameManager->matchEnded = c.matchEnded;
  // These frames let the cat land before the start point is taken, so the drop itself is not
  // measured.
  Frames(30);
  const engine::Vector3 start = player.transform().position();

  Seconds(1.0);
  const engine::Vector3 heading = player.transform().localEulerAngles();
  EXPECT_NEAR(heading.x, 0.f, 1e-3f);
  EXPECT_NEAR(heading.y, 30.f, 1e-3f);
  EXPECT_NEAR(heading.z, 0.f, 1e-3f);
  const engine::Vector3 moved = player.transform().position() - start;
  // Height is left out of the distance, so a remaining bounce up or down does not count as
  // driving.
  EXPECT_NEAR(glm::length(engine::Vector2(moved.x, moved.z)), c.expectedDistance, 0.05f);
  // Along the heading, give or take what is left of the drop's bounce.
  if (c.expectedDistance > 0.f) {
    // With x first and z second, atan2 gives a compass angle: 0 along +z and 90 along +x. A run of
    // 2.8 at heading 30 moves about 1.4 in x and 2.42 in z, which gives 30 again. A cat that
    // stands still has no direction to check, hence the condition.
    EXPECT_NEAR(glm::degrees(std::atan2(moved.x, moved.z)), 30.f, 1.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerDrive,
                         ::testing::Values(DriveCase{"OnTheStage", false, false, 0.f},
                                           DriveCase{"InAMatch", true, false, 2.8f},
                                           DriveCase{"MatchDecided", true, true, 0.f}),
                         CaseName());

// The stick fills the lower middle of a 720 x 1280 portrait screen.
class Stick : public CatTest {
 protected:
  // The player member has an initialiser, so the cat already exists when this body hands its
  // address to the stick. The centre is read last, after a frame has run with the canvas and the
  // rectangle in place.
  Stick() {
    engine::Screen::SetSize(720, 1280);
    engine::EventSystem::Install(scene());
    engine::GameObject& canvas = scene().CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    engine::GameObject& area = scene().CreateGameObject("Stick", &canvas.transform());
    auto& rect = area.AddComponent<engine::RectTransform>();
    rect.SetAnchoredPosition({0.f, -300.f});
    rect.SetSizeDelta({600.f, 400.f});
    area.AddComponent<engine::Image>();
    stick = &area.AddComponent<MovementAnalog>();
    stick->SetBonkling(&player);
    Frames(1);
    centre = rect.screenRect().center();
  }

  // Queues one pointer event and runs a frame so that it is handled before the caller checks
  // anything. Two events therefore never share a frame here.
  void Pointer(engine::PointerEvent::Kind kind, engine::Vector2 at) {
    engine::Input::QueuePointer({kind, 0, at});
    Frames(1);
  }

  Bonkling& player = AddPlayer({0.f, 0.f, 0.f});
  MovementAnalog* stick = nullptr;
  engine::Vector2 centre{0.f};
};

// One drag and its result. The heading is in degrees clockwise from screen up, and the direction
// is a unit vector, or zero when the drag ends on the press point.
struct StickCase {
  const char* name;
  std::vector<engine::Vector2> dragOffsets;  // from the press point, in screen pixels
  float heading;
  engine::Vector2 direction;
};

class StickDrag : public Stick, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickDrag, SetsTheHeadingAsACompassDirectionOnTheScreen) {
  const StickCase c = GetParam();
  using Kind = engine::PointerEvent::Kind;
  Pointer(Kind::kPress, centre);
  EXPECT_TRUE(player.isDraggingBud);
  // Each offset is added to the centre and not to the previous point, so {60, 0} followed by {0,
  // 0} ends exactly where the press was.
  for (engine::Vector2 offset : c.dragOffsets) Pointer(Kind::kMove, centre + offset);

  // Only the direction of the drag counts, not its length: {-40, 40} and {250, 0} both give
  // vectors of length 1, at 315 and 90 degrees.
  EXPECT_NEAR(player.eulerAngleY, c.heading, 1e-3f);
  EXPECT_NEAR(player.analogForce.x, c.direction.x, 1e-5f);
  EXPECT_NEAR(player.analogForce.y, c.direction.y, 1e-5f);
  EXPECT_NEAR(MovementAnalog::inputAxis.x, c.direction.x, 1e-5f);
  EXPECT_NEAR(MovementAnalog::inputAxis.y, c.direction.y, 1e-5f);

  // Letting go keeps the heading and the stick's last direction; the cat drives on.
  Pointer(Kind::kRelease, centre + c.dragOffsets.back());
  EXPECT_FALSE(player.isDraggingBud);
  // After a release the two vectors differ: the cat's own force is cleared, while the static
  // inputAxis keeps the last direction.
  EXPECT_EQ(player.analogForce, engine::Vector2(0.f));
  EXPECT_NEAR(player.eulerAngleY, c.heading, 1e-3f);
  EXPECT_NEAR(MovementAnalog::inputAxis.x, c.direction.x, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, StickDrag,
    ::testing::Values(StickCase{"Up", {{0.f, 60.f}}, 0.f, {0.f, 1.f}},
                      StickCase{"Right", {{60.f, 0.f}}, 90.f, {1.f, 0.f}},
                      StickCase{"Down", {{0.f, -60.f}}, 180.f, {0.f, -1.f}},
                      StickCase{"Left", {{-60.f, 0.f}}, 270.f, {-1.f, 0.f}},
                      StickCase{"UpAndLeft", {{-40.f, 40.f}}, 315.f, {-0.70710677f, 0.70710677f}},
                      StickCase{"FarBeyondTheReach", {{250.f, 0.f}}, 90.f, {1.f, 0.f}},
                      StickCase{
                          "BackOntoThePressPoint", {{60.f, 0.f}, {0.f, 0.f}}, 180.f, {0.f, 0.f}}),
    CaseName());

struct AngleCase {
  const char* name;
  engine::Vector2 from, to;
  float degrees;
};

class StickAngle : public ::testing::TestWithParam<AngleCase> {};

// For Right the difference is (1, -1), 45 degrees away from screen right, and doubling gives 90.
// For Left it is (-1, -1), 135 degrees away, which gives 270. Doubling turns a range of 0 to 180
// into a full compass circle when from is straight up and to has length 1.
TEST_P(StickAngle, IsTwiceTheAngleOfTheDifferenceFromScreenRight) {
  const AngleCase c = GetParam();
  EXPECT_NEAR(MovementAnalog::AngleBetweenVector2(c.from, c.to), c.degrees, 1e-3f);
}

// A zero direction differs from up by (0, -1), 90 degrees from screen right, so it yields 180.
// That is why a stick dragged back onto its press point heads the cat down the screen. Equal
// points have no difference and yield 0.
INSTANTIATE_TEST_SUITE_P(Cases, StickAngle,
                         ::testing::Values(AngleCase{"Up", {0.f, 1.f}, {0.f, 1.f}, 0.f},
                                           AngleCase{"Right", {0.f, 1.f}, {1.f, 0.f}, 90.f},
                                           AngleCase{"Down", {0.f, 1.f}, {0.f, -1.f}, 180.f},
                                           AngleCase{"Left", {0.f, 1.f}, {-1.f, 0.f}, 270.f},
                                           AngleCase{
                                               "ZeroDirection", {0.f, 1.f}, {0.f, 0.f}, 180.f},
                                           AngleCase{"SamePoints", {3.f, 4.f}, {3.f, 4.f}, 0.f}),
                         CaseName());

}  // namespace
}  // namespace cattest
