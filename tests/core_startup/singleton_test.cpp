// Every manager is one object for the whole run: a second copy removes itself as it wakes.
// Each new manager joins the list of types below.
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_manager.h"
#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "sdk/ads_controller.h"
#include "sdk/analytics_manager.h"
#include "support/game_fixture.h"

namespace {

// The fixture is instantiated once per manager type, and every test runs on a fixture object of
// its own.
template <class Manager>
class OneManager : public testsupport::GameFixture {};

struct ManagerName {
  template <class Manager>
  static std::string GetName(int) {
    // The type's own name labels its test instances, so a failure shows which manager broke; the
    // index argument is not needed.
    return Manager::kTypeName;
  }
};

using Managers =
    ::testing::Types<GameManager, CatManager, AudioManager, AnalyticsManager, AdsController>;
TYPED_TEST_SUITE(OneManager, Managers, ManagerName);

TYPED_TEST(OneManager, ASecondCopyRemovesItsOwnObjectAndTheFirstStaysRegistered) {
  // The fixture is a base class that depends on the type parameter, so its members are reachable
  // only through this->.
  engine::GameObject& first = this->scene().CreateGameObject("First");
  TypeParam& manager = first.template AddComponent<TypeParam>();
  // The first manager must have registered before the second copy is added, since the copy
  // recognises itself by finding the instance taken.
  this->runner().Step();
  ASSERT_EQ(TypeParam::instance.get(), &manager);

  engine::GameObject& second = this->scene().CreateGameObject("Second");
  // A child of the second object shows that the removal takes the object and its children, not
  // just the component.
  this->scene().CreateGameObject("Bystander", &second.transform());
  second.template AddComponent<TypeParam>();
  this->runner().Step();
  EXPECT_EQ(this->scene().FindPath("/Second"), nullptr) << "the copy's whole object is gone";
  EXPECT_EQ(this->scene().FindPath("/Second/Bystander"), nullptr);
  EXPECT_EQ(TypeParam::instance.get(), &manager);
  EXPECT_NE(this->scene().FindPath("/First"), nullptr);
}

TYPED_TEST(OneManager, TheRegisteredManagerIsKeptWhenAnotherSceneLoads) {
  engine::GameObject& first = this->scene().CreateGameObject("First");
  TypeParam& manager = first.template AddComponent<TypeParam>();
  // An ordinary object serves as the contrast: it has to vanish in the load, otherwise the
  // manager's survival would prove nothing.
  this->scene().CreateGameObject("SceneObject");
  this->runner().Step();
  // The builder is registered under the name first, so that the load below can find it.
  this->scene().RegisterSceneBuilder("Elsewhere",
                                     [](engine::Scene& s) { s.CreateGameObject("Ground"); });
  this->scene().LoadSceneNow("Elsewhere");
  EXPECT_EQ(this->scene().FindPath("/SceneObject"), nullptr) << "the load replaced the scene";
  EXPECT_NE(this->scene().FindPath("/Ground"), nullptr);
  EXPECT_NE(this->scene().FindPath("/First"), nullptr);
  EXPECT_EQ(TypeParam::instance.get(), &manager);
}

}  // namespace
