/*
 * Checks how points turn into a cat's speed, power, mass and size, how the growth is animated, and
 * the particle and tint effects. Both fixtures copy a cat from a roster scene, set its points and
 * call the update methods directly. The size changes over several frames, so the tests let the
 * runner advance before they read the scale.
 */
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/roster_scene.h"

namespace {

// The expected stats follow from the effective points p: speed 2.8 + 0.2p, power 500 + 50p, mass
// and scale 1 + 0.2p. Three points give 3.4, 650, 1.6 and 1.6.
struct StatsCase {
  const char* name;
  int point;
  bool boosted;
  float adGrowthSize;
  float speed, power, mass, scale;
};

class CatStats : public testsupport::GameFixture,
                 public ::testing::WithParamInterface<StatsCase> {
 protected:
  testsupport::RosterScene built = testsupport::BuildRosterScene(scene());
};

TEST_P(CatStats, GrowWithEffectivePoints) {
  const StatsCase c = GetParam();
  GameManager& gm = *built.gameManager;
  gm.growthAdWatched = c.boosted;
  gm.adGrowthSize = c.adGrowthSize;
  Bonkling& cat = scene().Instantiate(*built.templates[0]);
  cat.gameObject().SetActive(true);
  cat.isMainCharacter = true;
  cat.point = c.point;

  cat.UpdateBonklingSize();
  cat.UpdateBonklingCollisionPower();
  cat.UpdateBonklingMass();
  cat.UpdateBonklingSpeed();
  runner().RunFor(0.5);  // the growth animation settles within 0.3 s

  EXPECT_NEAR(cat.agent->speed, c.speed, 1e-4f);
  EXPECT_NEAR(cat.collisionPower, c.power, 1e-3f);
  EXPECT_NEAR(cat.rigidbodyRef->mass, c.mass, 1e-4f);
  EXPECT_NEAR(cat.transform().localScale().x, c.scale, 1e-4f);
  EXPECT_NEAR(cat.transform().localScale().z, c.scale, 1e-4f);
  // The label keeps its on-screen size as the body grows.
  EXPECT_NEAR(cat.floatingUI->transform().localScale().x, 0.01f / c.scale, 1e-6f);
  EXPECT_NEAR(cat.floatingUI->transform().localScale().z, 0.01f, 1e-6f);
}

// In the boosted row p is 1 + 2.5 = 3.5 for speed, power and mass, but 1 + 2 = 3 for the scale.
// Without the ad watched, the same adGrowthSize has no effect and p stays 1.
INSTANTIATE_TEST_SUITE_P(
    Points, CatStats,
    ::testing::Values(StatsCase{"NoPoints", 0, false, 0.f, 2.8f, 500.f, 1.f, 1.f},
                      StatsCase{"ThreePoints", 3, false, 0.f, 3.4f, 650.f, 1.6f, 1.6f},
                      // The boost adds 2.5 points to the stats but only 2 to the scale.
                      StatsCase{"Boosted", 1, true, 2.5f, 3.5f, 675.f, 1.7f, 1.6f},
                      StatsCase{"BoostNotTaken", 1, false, 2.5f, 3.0f, 550.f, 1.2f, 1.2f}),
    [](const auto& testInfo) { return testInfo.param.name; });

class Growth : public testsupport::GameFixture {
 protected:
  testsupport::RosterScene built = testsupport::BuildRosterScene(scene());
  Bonkling& cat = [this]() -> Bonkling& {
    Bonkling& c = scene().Instantiate(*built.templates[0]);
    c.gameObject().SetActive(true);
    return c;
  }();
};

// The peak is the scale of one point more, 1 + 0.2 * 2 = 1.4, and the end is that of the real
// point, 1.2.
TEST_F(Growth, SwellsOnePointBeyondWithinATenthThenSettles) {
  cat.point = 1;  // from 1.0 towards 1.4, then back to 1.2
  cat.UpdateBonklingSize();
  float peak = 0.f;
  for (int frame = 0; frame < 30; ++frame) {
    runner().Step();
    // The peak lasts only briefly, so the scale is sampled after every frame.
    peak = std::max(peak, cat.transform().localScale().x);
  }
  EXPECT_NEAR(peak, 1.4f, 1e-4f);
  EXPECT_NEAR(cat.transform().localScale().x, 1.2f, 1e-4f);
}

TEST_F(Growth, AnEliminatedOrInactiveCatDoesNotGrow) {
  cat.point = 3;
  cat.isEliminated = true;
  cat.UpdateBonklingSize();
  runner().RunFor(0.5);
  EXPECT_EQ(cat.transform().localScale().x, 1.f);

  cat.isEliminated = false;
  cat.gameObject().SetActive(false);
  cat.UpdateBonklingSize();
  // Activated again before the wait, so a growth that was merely put off would show.
  cat.gameObject().SetActive(true);
  runner().RunFor(0.5);
  EXPECT_EQ(cat.transform().localScale().x, 1.f);
}

// The cat's list holds one effect, so -1, 1 and 5 all fall outside it and must be ignored.
TEST_F(Growth, ParticlesOnlyForIndicesThatExist) {
  engine::GameObject& effect = *cat.particleGO[0];
  for (int index : {-1, 1, 5}) {
    cat.ActivateParticle(index, {3.f, 7.f, 4.f});
    EXPECT_FALSE(effect.activeSelf()) << index;
  }
  cat.ActivateParticle(0, {3.f, 7.f, 4.f});
  EXPECT_TRUE(effect.activeSelf());
  // Only x and z come from the given position; the height of 7 is replaced by 0.5.
  EXPECT_EQ(effect.transform().position(), engine::Vector3(3.f, 0.5f, 4.f));
}

TEST_F(Growth, ChangeMaterialColorTintsEveryModelRenderer) {
  const engine::Color red{1.f, 0.f, 0.f, 1.f};
  cat.ChangeMaterialColor(red);
  for (auto& renderer : cat.modelRendererRef) EXPECT_EQ(renderer->EffectiveColor(), red);
  EXPECT_EQ(cat.propBlock.GetColor("_Color"), red);
}

}  // namespace
