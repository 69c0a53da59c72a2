#include <gtest/gtest.h>

#include "platform/core/headless_runner.h"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(WorldConvention, YawTurnsForwardToTheRightAndPitchTipsTheNoseDown) {
  ExpectNear(Euler(0.f, 90.f, 0.f) * kForward, kRight);
  ExpectNear(Euler(90.f, 0.f, 0.f) * kForward, -kUp);
  ExpectNear(Euler(0.f, 0.f, 90.f) * kRight, kUp);
}

TEST(WorldConvention, EulerAnglesRoundTrip) {
  for (Vector3 angles : {Vector3(10.f, 20.f, 30.f), Vector3(0.f, 270.f, 0.f),
                         Vector3(45.f, 180.f, 350.f), Vector3(300.f, 5.f, 0.f)}) {
    const Quaternion q = Euler(angles);
    ExpectNear(Euler(EulerAngles(q)) * kForward, q * kForward);
    ExpectNear(Euler(EulerAngles(q)) * kUp, q * kUp);
  }
  EXPECT_NEAR(EulerAngles(Euler(0.f, -90.f, 0.f)).y, 270.f, 1e-3f);
}

TEST(TransformTree, WorldPoseFollowsParentsAndReparentingKeepsIt) {
  HeadlessRunner runner;
  Scene& scene = runner.scene();
  GameObject& stage = scene.CreateGameObject("stage");
  stage.transform().SetLocalPosition({10.f, 0.f, 0.f});
  stage.transform().SetLocalRotation(Euler(0.f, 90.f, 0.f));
  stage.transform().SetLocalScale(Vector3(2.f));
  GameObject& cat = scene.CreateGameObject("cat", &stage.transform());
  cat.transform().SetLocalPosition({0.f, 0.f, 1.f});
  ExpectNear(cat.transform().position(), {12.f, 0.f, 0.f});
  ExpectNear(cat.transform().forward(), kRight);

  GameObject& pocket = scene.CreateGameObject("pocket");
  cat.transform().SetParent(&pocket.transform(), true);
  ExpectNear(cat.transform().position(), {12.f, 0.f, 0.f});
  ExpectNear(cat.transform().lossyScale(), Vector3(2.f));

  cat.transform().SetPosition({1.f, 2.f, 3.f});
  ExpectNear(cat.transform().localPosition(), {1.f, 2.f, 3.f});
  EXPECT_EQ(scene.FindPath("/pocket/cat"), &cat);
  EXPECT_EQ(scene.FindPath("/stage/cat"), nullptr);
}

TEST(TransformTree, LookAtFacesTheTarget) {
  HeadlessRunner runner;
  GameObject& cam = runner.scene().CreateGameObject("camera");
  cam.transform().SetPosition({0.f, 10.f, -10.f});
  cam.transform().LookAt({0.f, 0.f, 0.f});
  ExpectNear(cam.transform().forward(), glm::normalize(Vector3(0.f, -1.f, 1.f)));
  EXPECT_GT(cam.transform().up().y, 0.f);
}

}  // namespace
}  // namespace engine
