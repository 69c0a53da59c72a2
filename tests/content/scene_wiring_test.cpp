// The shipped main scene, built from data/content.json, hands every manager all the objects
// and panels the game reaches through it: a reference left empty would only show as a control
// that does nothing, or a step that is quietly skipped, somewhere in a match.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "behaviours/button_popper.h"
#include "behaviours/look_at_camera.h"
#include "behaviours/rotate.h"
#include "cat/bonkling.h"
#include "cat/camera_follow.h"
#include "collection/cat_manager.h"
#include "collection/shop_manager.h"
#include "content/content_data.h"
#include "content/content_location.h"
#include "content/main_scene.h"
#include "core/game_manager.h"
#include "missions/daily_mission_manager.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"
#include "platform/ui/selectable.h"

namespace {

// Names every reference of a field list that points at nothing, records' included
// ("mapsAvailable[1].mapModel"), and every empty list of references.
class EmptyReferences final : public engine::FieldVisitorBase {
 public:
  explicit EmptyReferences(std::string prefix = {}) : prefix_(std::move(prefix)) {}
  std::vector<std::string> empty;

  void FieldRef(const char* name, engine::RefBase& ref, const engine::RefTypeInfo&) override {
    if (!ref.object()) empty.push_back(prefix_ + name);
  }
  void FieldRefList(const char* name, engine::RefListAccess& list) override {
    if (list.size() == 0) empty.push_back(prefix_ + name + "[]");
    for (std::size_t i = 0; i < list.size(); ++i)
      if (!list.at(i).object()) empty.push_back(prefix_ + name + "[" + std::to_string(i) + "]");
  }
  void FieldRecordList(const char* name, engine::RecordListAccess& list) override {
    for (std::size_t i = 0; i < list.size(); ++i) {
      EmptyReferences element(prefix_ + name + "[" + std::to_string(i) + "].");
      list.VisitElement(i, element);
      empty.insert(empty.end(), element.empty.begin(), element.empty.end());
    }
  }

 private:
  std::string prefix_;
};

std::set<std::string> EmptyReferencesOf(engine::Component& component,
                                        const std::set<std::string>& leftToTheGame) {
  EmptyReferences visitor;
  component.VisitFields(visitor);
  std::set<std::string> missing;
  for (const std::string& name : visitor.empty)
    if (!leftToTheGame.contains(name)) missing.insert(name);
  return missing;
}

// The panels the shipped scene does not have yet, named so the gap shows here and nowhere
// else. The test fails as soon as the scene supplies one of them, so the list never outlives it.
const std::set<std::string> kNotInTheShippedSceneYet = {
    "interstitialAdPanel",  // a between-match panel: the clean-up hides it, nothing shows it
};

void ExpectOnlyTheKnownGaps(const std::set<std::string>& missing) {
  for (const std::string& name : missing)
    EXPECT_TRUE(kNotInTheShippedSceneYet.contains(name)) << name << " is not handed over";
}

// Built once: every test only reads the scene.
class ShippedMainScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Log::Silence();
    std::string error;
    auto data = content::LoadContent(content::BuiltInContentPath(), &error);
    ASSERT_TRUE(data.has_value()) << error;
    scene_ = new engine::Scene;
    content::BuildMainScene(*scene_, *data, {.withMeshes = false});
  }
  static void TearDownTestSuite() {
    delete scene_;
    scene_ = nullptr;
    engine::Log::UseStderr();
  }
  void SetUp() override { ASSERT_NE(scene_, nullptr); }

  static engine::Scene& Scene() { return *scene_; }
  template <class T>
  static T& Only() {
    T* found = scene_->FindObjectOfType<T>(/*includeInactive=*/true);
    EXPECT_NE(found, nullptr) << T::kTypeName;
    return *found;
  }

 private:
  static engine::Scene* scene_;
};

engine::Scene* ShippedMainScene::scene_ = nullptr;

TEST_F(ShippedMainScene, HandsTheGameManagerEveryObjectAndPanel) {
  // What the game itself fills in as it runs: the player's cat, the cats and spawn points of
  // a match, the finishing order, the chosen map's splash and the pools, which start empty.
  std::set<std::string> leftToTheGame = {
      "mainCharacterBonklingRef", "inMatchSpawnPoint[]", "inMatchBonkling[]",
      "arrangedResultBonkling[]", "splashTemplate",      "splashGOPool[]",
      "flyingRewardPool[]",       "notificationObjPool[]", "standByNotification[]"};
  // The shipped maps put no decoration of their own on the main-menu stage.
  const GameManager& gm = Only<GameManager>();
  for (std::size_t i = 0; i < gm.mapsAvailable.size(); ++i)
    leftToTheGame.insert("mapsAvailable[" + std::to_string(i) + "].platform");
  const std::set<std::string> missing = EmptyReferencesOf(Only<GameManager>(), leftToTheGame);
  ExpectOnlyTheKnownGaps(missing);
  for (const char* gap : {"interstitialAdPanel"})
    EXPECT_TRUE(missing.contains(gap)) << gap << " is handed over now: take it off the gaps";
}

TEST_F(ShippedMainScene, HandsTheCatManagerItsTemplatesAndAnchors) {
  const std::set<std::string> leftToTheGame = {"allBonklingsDummy[]", "mainMenuCat",
                                               "bonklingPool[]"};
  const std::set<std::string> missing = EmptyReferencesOf(Only<CatManager>(), leftToTheGame);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  EXPECT_FALSE(Only<CatManager>().allBonklings.empty());
}

TEST_F(ShippedMainScene, HandsTheShopEveryPageObjectAndTheItemsOfTheCoinPage) {
  // The row, the spotlight and the coin page's items are the shop's own, made at start-up.
  const std::set<std::string> leftToTheGame = {"spotlightCat", "allCatsRef[]", "shopCat[]",
                                               "selectableCatArray[]"};
  const ShopManager& shop = Only<ShopManager>();
  const std::set<std::string> missing = EmptyReferencesOf(Only<ShopManager>(), leftToTheGame);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  EXPECT_FALSE(shop.adsAndPacksUI.empty());
  for (const char* id : {"com.tarnwick.coinst1", "com.tarnwick.starpack", "com.tarnwick.allaccess"})
    EXPECT_NE(shop.GetIAPItem(id), nullptr) << id;
  EXPECT_EQ(shop.panelAnimName.size(), 2u);
}

TEST_F(ShippedMainScene, HandsTheDailyMissionsTheirPanelPrizeBoxAndDailyButton) {
  const DailyMissionManager& dm = Only<DailyMissionManager>();
  const std::set<std::string> missing = EmptyReferencesOf(Only<DailyMissionManager>(), {});
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  EXPECT_GE(dm.allDailyMission.size(), 5u) << "entry 4 is a first start's mission";
  EXPECT_EQ(dm.prizeBoxAnimName.size(), 4u);
  EXPECT_EQ(dm.openDailyUIAnimName.size(), 2u);
  EXPECT_NE(dm.coinButtonSprite, nullptr);
  EXPECT_GT(dm.coinRewardAmount, 0);
}

TEST_F(ShippedMainScene, EveryButtonClicksWithASoundExceptTheOneWhoseHandlerSoundsItself) {
  std::size_t buttons = 0;
  for (engine::GameObject* root : Scene().rootObjects()) {
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true)) {
      ++buttons;
      const std::vector<std::string> bindings = button->onClick.persistentBindings();
      const auto sounds = std::count_if(bindings.begin(), bindings.end(), [](const std::string& b) {
        return b.rfind("AudioManager.Play", 0) == 0;
      });
      const bool buysACat = button == Only<ShopManager>().unlockWithCoinButton.get();
      EXPECT_EQ(sounds, buysACat ? 0 : 1) << button->gameObject().name;
    }
  }
  EXPECT_GT(buttons, 20u);
}

TEST_F(ShippedMainScene, TheListsTheMatchReadsHaveAnEntryPerCat) {
  GameManager& gm = Only<GameManager>();
  const auto cats = static_cast<std::size_t>(gm.maxEnemyCount + 1);
  EXPECT_GE(gm.enemyNames.size(), cats);
  EXPECT_GE(gm.catColor.size(), cats);
  EXPECT_FALSE(gm.enemyFlag.empty());
  EXPECT_FALSE(gm.mapsAvailable.empty());
  EXPECT_FALSE(gm.rankDb.empty());
  for (const MapObject& map : gm.mapsAvailable)
    EXPECT_GE(map.availableSpawnPos.size(), cats) << map.id;
  for (const auto& names : {gm.quitAnimName, gm.transitionAnimName, gm.tutorialAnimName})
    EXPECT_EQ(names.size(), 2u) << "an opening and a closing state";
}

TEST_F(ShippedMainScene, TheMenuButtonsPopAndTheCoinButtonGivesWayToTheDailyPanel) {
  struct Expected {
    const char* path;
    bool outsideForce;
  };
  for (const Expected& e : {Expected{"/MainMenuCanvas/StartButton", false},
                            Expected{"/MainMenuCanvas/GetCoinButton", true},
                            Expected{"/MainMenuCanvas/ShopButton", false},
                            Expected{"/MainMenuCanvas/DailyButton", false}}) {
    engine::GameObject* button = Scene().FindPath(e.path);
    ASSERT_NE(button, nullptr) << e.path;
    const auto* popper = button->GetComponent<ButtonPopper>();
    ASSERT_NE(popper, nullptr) << e.path;
    EXPECT_EQ(popper->animator.get(), button->GetComponent<engine::Animator>()) << e.path;
    EXPECT_NE(popper->animator.get(), nullptr) << e.path;
    EXPECT_EQ(popper->outsideForce, e.outsideForce) << e.path;
  }
}

TEST_F(ShippedMainScene, EveryCatsLabelFacesTheCameraAndItsMarkerRingSpins) {
  const CatManager& cats = Only<CatManager>();
  ASSERT_FALSE(cats.allBonklings.empty());
  for (const auto& ref : cats.allBonklings) {
    const Bonkling& cat = *ref;
    ASSERT_TRUE(cat.floatingUI) << cat.id;
    EXPECT_NE(cat.floatingUI->GetComponent<LookAtCamera>(), nullptr) << cat.id;
    ASSERT_TRUE(cat.mainCharacterRing) << cat.id;
    EXPECT_NE(cat.mainCharacterRing->gameObject().GetComponent<Rotate>(), nullptr) << cat.id;
  }
}

}  // namespace
