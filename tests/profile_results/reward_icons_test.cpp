// The flying reward icons: the curve they fly on, the side it bends to, where they land, the
// pool that lends them out, and the completion that runs when the icons of a launch arrive.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "platform/ui/rect_transform.h"
#include "profile/flying_rewards.h"
#include "support/road_home.h"

namespace {

using testsupport::RoadHomeTest;

// Checks the curve first as a plain function, then the icons that the GameManager lends from its
// pool. The fixture waits for the game to load but starts no match; a test launches icons with
// SpawnRewardUi, finds the active ones through Flying() and lets time run. A launch takes a kind
// (0 for coins, 1 for experience), a number of icons, a callback run for each arriving icon and
// one run once for the whole launch.
struct BezierCase {
  float time;
  engine::Vector3 expected;
};

// The weights are (1-t)², 2t(1-t) and t². At 0.5 the point is (15, -10); at 1.1 they are 0.01,
// -0.22 and 1.21, which gives (46.2, 4.4), beyond the end at x = 40.
TEST(FlyingRewardCurve, IsTheQuadraticBezierThroughItsControlPoint) {
  const engine::Vector3 start{0.f, 0.f, 0.f}, mid{10.f, -20.f, 0.f}, end{40.f, 0.f, 0.f};
  const BezierCase cases[] = {
      {0.f, start},
      {1.f, end},
      {0.5f, 0.25f * start + 0.5f * mid + 0.25f * end},
      {0.25f, 0.5625f * start + 0.375f * mid + 0.0625f * end},
      // Not clamped: a last frame a little late flies a little past the end.
      {1.1f, 0.01f * start - 0.22f * mid + 1.21f * end},
  };
  for (const BezierCase& c : cases) {
    const engine::Vector3 point = FlyingRewards::GetPointOnBezierCurve(start, mid, end, c.time);
    EXPECT_LT(glm::distance(point, c.expected), 1e-4f) << "t = " << c.time;
  }
}

class RewardIcons : public RoadHomeTest {
 protected:
  void SetUp() override {
    // The instance is tested first because gm() needs it. A failed ASSERT in SetUp keeps the test
    // body from running.
    ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().gameLoaded; }, 10.0));
  }
  // The pool keeps its icons when they land, so these pointers can still be read after the flight.
  std::vector<FlyingRewards*> Flying() {
    std::vector<FlyingRewards*> flying;
    for (const auto& icon : gm().flyingRewardPool)
      if (icon && icon->gameObject().activeInHierarchy()) flying.push_back(icon.get());
    return flying;
  }
};

TEST_F(RewardIcons, StartUpPoolsOneHiddenIconPerBot) {
  ASSERT_EQ(gm().flyingRewardPool.size(), static_cast<std::size_t>(gm().maxEnemyCount));
  for (const auto& icon : gm().flyingRewardPool) {
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_EQ(icon->transform().parent(), gm().flyingRewardPocket.get());
  }
}

TEST_F(RewardIcons, CoinsBendRightAndExperienceLeftEachOnItsOwnCurve) {
  gm().SpawnRewardUi(0, 3, nullptr, nullptr);
  gm().SpawnRewardUi(1, 3, nullptr, nullptr);
  const std::vector<FlyingRewards*> flying = Flying();
  ASSERT_EQ(flying.size(), 6u);
  // Worked out with no frame run since the launch, because the targets are compared exactly below.
  const engine::Vector2 coinTarget = gm().SwitchToRectSpace(*gm().coinBGRT, *gm().coinDestination);
  const engine::Vector2 expTarget = gm().SwitchToRectSpace(*gm().expBGRT, *gm().expDestination);
  std::set<float> forces;
  int coins = 0;
  for (FlyingRewards* icon : flying) {
    const bool coin = icon->thisRewardImage->sprite == gm().rewardTypeSprite.at(0);
    coins += coin ? 1 : 0;
    EXPECT_EQ(icon->randomCurve, coin ? 0 : 1);
    EXPECT_EQ(icon->targetPos, coin ? coinTarget : expTarget);
    // The bend is judged against the midpoint of the straight path: its side by x, its drop by y.
    const engine::Vector2 middle = (icon->initPos + icon->targetPos) * 0.5f;
    const engine::Vector2 control = icon->ControlPoint();
    EXPECT_EQ(control.x > middle.x, coin) << "coins to the right, experience to the left";
    EXPECT_LT(control.y, middle.y) << "the control point lies below the straight path";
    EXPECT_GE(icon->curveForce, 50.f);
    EXPECT_LE(icon->curveForce, 100.f);
    EXPECT_GE(icon->curveoffset, 10.f);
    EXPECT_LE(icon->curveoffset, 100.f);
    EXPECT_GE(icon->randomForceAppliedToVector, 200.f);
    EXPECT_LE(icon->randomForceAppliedToVector, 500.f);
    EXPECT_FLOAT_EQ(icon->lerpDuration, 0.75f);
    // Equal draws would collapse in the set and leave fewer than six.
    forces.insert(icon->randomForceAppliedToVector);
  }
  EXPECT_EQ(coins, 3);
  EXPECT_EQ(forces.size(), 6u) << "every icon draws its own curve";
}

TEST_F(RewardIcons, AnOrientationOtherThanLeftOrRightPicksAnyOfTheFourSides) {
  FlyingRewards& icon = *gm().GetPooledFlyingReward()->GetComponent<FlyingRewards>();
  std::set<int> sides;
  // With even draws, the chance that 64 of them miss one of the four sides is about 4 in 100
  // million.
  for (int i = 0; i < 64; ++i) {
    icon.Initialize({0.f, 0.f}, {0.f, 0.f}, 0.75f, nullptr, nullptr, 7);
    sides.insert(icon.randomCurve);
  }
  EXPECT_EQ(sides, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(RewardIcons, IconsLandOnTheirCounterAndFreeThemselves) {
  int arrived = 0;
  gm().SpawnRewardUi(0, 3, [&] { ++arrived; }, nullptr);
  const std::vector<FlyingRewards*> flying = Flying();
  ASSERT_EQ(flying.size(), 3u);
  const engine::Vector3 counter = gm().coinBGRT->transform().position();
  // The flight lasts 0.75 s; two more frames make sure that the arrival has been handled.
  RunFor(0.75 + 2.0 / 60.0);
  EXPECT_EQ(arrived, 3);
  EXPECT_TRUE(Flying().empty());
  for (FlyingRewards* icon : flying) {
    // The last frame may carry an icon a little past its target; a frame's flight at most.
    const engine::Vector3 at = icon->transform().position();
    EXPECT_LT(glm::distance(engine::Vector2(at), engine::Vector2(counter)), 40.f);
  }
}

struct LaunchCase {
  int icons;
};

class Launch : public RewardIcons, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(Launch, TheCompletionRunsWhenTheIconsArriveAndThePoolGrowsAsNeeded) {
  const int icons = GetParam().icons;
  double completedAt = -1.0;
  const double launched = Now();
  gm().SpawnRewardUi(0, icons, nullptr, [&] { completedAt = Now() - launched; });
  EXPECT_EQ(static_cast<int>(Flying().size()), icons);
  const std::size_t pooled = gm().flyingRewardPool.size();
  // The pool grows only when the launch outnumbers it: 0 icons leave it at its start-up size, and
  // 10 raise it to 10 if it held fewer.
  EXPECT_EQ(pooled, static_cast<std::size_t>(std::max(icons, gm().maxEnemyCount)));
  RunFor(1.0);
  // This holds for 0 icons too, so the completion follows the flight time and does not depend on
  // an icon arriving.
  EXPECT_GE(completedAt, 0.75 - 1e-6);
  EXPECT_LE(completedAt, 0.75 + 1.0 / 60.0 + 1e-6);
  EXPECT_TRUE(Flying().empty());
  // Free again: a second launch of the same size borrows the same icons.
  gm().SpawnRewardUi(1, icons, nullptr, nullptr);
  // An unchanged size shows that landed icons went back, and that coin icons can serve for
  // experience.
  EXPECT_EQ(gm().flyingRewardPool.size(), pooled);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Launch,
                         ::testing::Values(LaunchCase{0}, LaunchCase{3}, LaunchCase{10}),
                         [](const ::testing::TestParamInfo<LaunchCase>& launch) {
                           // Gives names such as 3Icons; googletest accepts only letters, digits
                           // and underscores here.
                           return std::to_string(launch.param.icons) + "Icons";
                         });

// Whoever waits on the completion must not be left hanging, even when the kind has nowhere to fly
// to.
TEST_F(RewardIcons, AKindWithoutACounterLaunchesNoIconButStillCompletes) {
  bool completed = false;
  gm().SpawnRewardUi(2, 3, nullptr, [&] { completed = true; });
  EXPECT_TRUE(Flying().empty());
  RunFor(0.8);
  EXPECT_TRUE(completed);
}

}  // namespace
