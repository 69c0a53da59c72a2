// The match camera: following the player's cat, backing off as it grows, the intro glide.
#include "cat/camera_follow.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "audio/audio_manager.h"
#include "cat/cat_fixture.h"
#include "platform/components/media_components.h"
#include "platform/components/render_components.h"
#include "platform/core/game_object.h"

namespace cattest {
namespace {

using cattest::PrintTo;

const engine::Vector3 kDefaultOffset{0.f, 8.f, -6.f};
constexpr float kOffsetY = 0.5f;
constexpr float kOffsetZ = -0.4f;
const engine::Vector3 kIntroOffset{0.f, 20.f, 10.f};

class MatchCamera : public CatTest {
 protected:
  MatchCamera() {
    engine::GameObject& object = scene().CreateGameObject("MainCharacterCam");
    gameManager->mainCharacterCam = &object.AddComponent<engine::Camera>();
    camera = &object.AddComponent<CameraFollow>();
    camera->defaultOffset = kDefaultOffset;
    camera->offsetYIncrement = kOffsetY;
    camera->offsetZIncrement = kOffsetZ;
    camera->introOffset = kIntroOffset;
    gameManager->camFollowScriptRef = camera;
    camera->SetTarget(&player);
  }

  // The offset expected after a number of growth steps: two steps give (0, 8 + 2 * 0.5, -6 - 2 *
  // 0.4) = (0, 9, -6.8), higher up and further back.
  engine::Vector3 Widened(float steps) const {
    return kDefaultOffset + steps * engine::Vector3(0.f, kOffsetY, kOffsetZ);
  }
  engine::Vector3 CameraPosition() const { return camera->transform().position(); }

  // The initializers of these members run after CatTest's constructor has made the game manager,
  // which AddPlayer needs, and before this class's constructor body, which hands the cat to
  // SetTarget and fills in the camera pointer.
  Bonkling& player = AddPlayer({0.f, 0.f, -10.f});
  CameraFollow* camera = nullptr;
};

struct GrowthCase {
  const char* name;
  int pointsScored;
  bool boosted;
  float adGrowthSize;
  // Without a boost this is the points scored plus one for the growth in progress, so 1 point
  // gives 2 steps. With a boost the whole part of adGrowthSize replaces that one: 1 + 2 = 3 for a
  // size of 2.5.
  float steps;
};

class CameraGrowth : public MatchCamera, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(CameraGrowth, BacksOffOneStepPerPointAsThePlayersCatScores) {
  const GrowthCase c = GetParam();
  gameManager->growthAdWatched = c.boosted;
  gameManager->adGrowthSize = c.adGrowthSize;
  StartMatch();
  EXPECT_EQ(camera->offset, kDefaultOffset);

  gameManager->GivePointToBonklingWithNumber(player.playerNumber, c.pointsScored);
  const engine::Vector3 expected = Widened(c.steps);
  EXPECT_NEAR(glm::length(camera->offset - expected), 0.f, 1e-5f) << "at once";
  // The offset must hold over further frames too, neither drifting nor adding the steps a second
  // time.
  Frames(20);
  EXPECT_NEAR(glm::length(camera->offset - expected), 0.f, 1e-5f);
  // The cat drives on during these frames, so the camera is compared with where the cat is now.
  EXPECT_NEAR(glm::length(CameraPosition() - (player.transform().position() + expected)), 0.f,
              1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraGrowth,
                         ::testing::Values(GrowthCase{"OnePoint", 1, false, 0.f, 2.f},
                                           GrowthCase{"ThreePoints", 3, false, 0.f, 4.f},
                                           // The boost's whole points stand in for the one
                                           // point of the growth in progress.
                                           GrowthCase{"Boosted", 1, true, 2.5f, 3.f}),
                         CaseName());

// Backing off is called directly on a camera whose object is inactive; the call must return
// without touching the offset.
TEST_F(MatchCamera, DoesNotBackOffWhileTheCameraIsOff) {
  camera->gameObject().SetActive(false);
  camera->LerpMainCatCameraPos();
  EXPECT_EQ(camera->offset, kDefaultOffset);
}

TEST_F(MatchCamera, StaysWhereItWasOnceThePlayersCatIsOut) {
  StartMatch();
  Frames(10);
  EXPECT_NEAR(glm::length(CameraPosition() - (player.transform().position() + kDefaultOffset)), 0.f,
              1e-4f);
  player.isEliminated = true;
  const engine::Vector3 left = CameraPosition();
  // Moving the cat after its elimination stands in for its fall. The comparison below is exact
  // because the camera must not move at all, not even by a small smoothing step.
  player.transform().SetPosition({5.f, -2.f, 5.f});
  Frames(10);
  EXPECT_EQ(CameraPosition(), left);
}

TEST_F(MatchCamera, TheAudioListenerStandsOnThePlayersCatWhileTheCameraFollowsIt) {
  engine::GameObject& object = scene().CreateGameObject("AudioManager");
  auto& audio = object.AddComponent<AudioManager>();
  audio.audioListener = &object.AddComponent<engine::AudioListener>();
  // The listener sits on the audio manager's own object, so this transform is also the manager's.
  // It starts at the origin and has to stay there until the match begins.
  const engine::Transform& listener = audio.audioListener->transform();
  Frames(2);
  EXPECT_EQ(listener.position(), engine::Vector3(0.f)) << "no match yet";

  StartMatch();
  Frames(10);
  EXPECT_NEAR(glm::length(listener.position() - player.transform().position()), 0.f, 1e-4f);
  player.isEliminated = true;
  const engine::Vector3 left = listener.position();
  player.transform().SetPosition({5.f, -2.f, 5.f});
  Frames(10);
  EXPECT_EQ(listener.position(), left);
}

// The goal lies (0, -12, -16) from the intro position, a distance of 20. The first step covers 3
// percent of that, 0.6, and the second 3 percent of the remaining 19.4, so the steps shrink as the
// camera nears its place.
TEST_F(MatchCamera, IntroGlidesFromTheIntroPositionAThirtiethOfTheWayEachFrameForFourSeconds) {
  const engine::Vector3 cat = player.transform().position();
  // Standby puts the camera at the intro position and has to come first, because the glide starts
  // from wherever the camera stands.
  camera->IntroLerpStandby();
  EXPECT_EQ(CameraPosition(), cat + kIntroOffset);

  camera->IntroLerp();
  const engine::Vector3 goal = cat + kDefaultOffset;
  engine::Vector3 expected = cat + kIntroOffset + (goal - cat - kIntroOffset) * 0.03f;
  EXPECT_NEAR(glm::length(CameraPosition() - expected), 0.f, 1e-4f) << "the first step at once";
  Frames(1);
  expected += (goal - expected) * 0.03f;
  EXPECT_NEAR(glm::length(CameraPosition() - expected), 0.f, 1e-4f);

  Seconds(4.0);
  // An arbitrary spot away from the goal: a glide still running would pull the camera off it
  // within the two frames.
  const engine::Vector3 parked{1.f, 2.f, 3.f};
  camera->transform().SetPosition(parked);
  Frames(2);
  EXPECT_EQ(CameraPosition(), parked) << "the glide is over";
}

}  // namespace
}  // namespace cattest
