// The main menu's look: the screen's shape and the render targets and interface scaling that
// follow it, the backdrop of the current map, and the get-coin button's picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ui_builder.h"
#include "platform/core/input.h"
#include "support/game_fixture.h"
#include "support/roster_scene.h"
#include "support/table_cases.h"

namespace {

// Gives the manager exactly one camera, one image and one scaler, so each list it works through
// has a single entry to check. Start-up is left to the tests, because some must set the screen's
// size or the map position before it runs.
class MainMenuView : public testsupport::GameFixture {
 protected:
  testsupport::RosterScene built = testsupport::BuildRosterScene(scene());
  GameManager& gm = *built.gameManager;

  MainMenuView() {
    // One camera that draws into a target shown by a full-screen image, and one scaler.
    engine::GameObject& view = scene().CreateGameObject("ViewCamera");
    camera = &view.AddComponent<engine::Camera>();
    engine::GameObject& canvas = content::ui::MakeCanvas(scene(), "MenuCanvas", 0);
    raw = &content::ui::MakeElement(scene(), canvas, "View", content::ui::Anchors::Fill())
               .AddComponent<engine::RawImage>();
    scaler = canvas.GetComponent<engine::CanvasScaler>();
    // Stands for the weight the scene was built with. It has to be set before start-up, because
    // the manager goes back to it when a wide screen turns narrow again.
    scaler->matchWidthOrHeight = 0.5f;
    // Assigning whole lists drops anything the roster scene put there, which keeps the number of
    // targets at one.
    gm.cameras = {camera};
    gm.rawImages = {raw};
    gm.canvases = {scaler};
  }
  // The screen's size is shared by the whole process, so it is put back or the next test would
  // start with this one's shape.
  ~MainMenuView() override { engine::Screen::SetSize(720, 1280); }

  engine::Camera* camera = nullptr;
  engine::RawImage* raw = nullptr;
  engine::CanvasScaler* scaler = nullptr;
};

struct ShapeCase {
  std::string name;
  int width, height;
  float aspect;
  float scalerWeight;  // 0.5 is the scene's own
};

class ScreenShape : public MainMenuView, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ScreenShape, TargetsTakeTheScreensSizeAndWideScreensMatchTheHeight) {
  const ShapeCase& c = GetParam();
  // Set before the first frame, so the shape is taken once and at this size.
  engine::Screen::SetSize(c.width, c.height);
  runner().RunFor(1.0);  // start-up takes the shape first of all

  EXPECT_FLOAT_EQ(gm.GetCurrentAspectRatio(), c.aspect);
  ASSERT_EQ(gm.rTs.size(), 1u);
  // The target is as large as the screen in pixels, not a fixed size scaled up.
  EXPECT_EQ(gm.rTs[0].size, engine::Vector2(static_cast<float>(c.width), static_cast<float>(c.height)));
  EXPECT_EQ(gm.rTs[0].depthBits, 24);
  // Camera, target and image must agree on one id. If the image kept another, it would show a
  // target that nothing draws into.
  EXPECT_EQ(camera->targetTexture, gm.rTs[0].id);
  EXPECT_EQ(camera->targetSize, gm.rTs[0].size);
  EXPECT_EQ(raw->renderTarget, gm.rTs[0].id) << "the image shows what the camera draws";
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.scalerWeight);
}

// The scaler changes over at a width of 0.625 times the height, that value included: 624 by 1000
// gives 0.624 and keeps 0.5, while 625 by 1000 gives 0.625 and takes 1.
INSTANTIATE_TEST_SUITE_P(
    Upright, ScreenShape,
    ::testing::Values(ShapeCase{"Phone9by16", 720, 1280, 0.5625f, 0.5f},
                      ShapeCase{"TallPhone", 720, 1560, 720.f / 1560.f, 0.5f},
                      ShapeCase{"JustUnderTenBySixteen", 624, 1000, 0.624f, 0.5f},
                      ShapeCase{"TenBySixteen", 625, 1000, 0.625f, 1.f},
                      ShapeCase{"Tablet3by4", 900, 1200, 0.75f, 1.f}),
    testsupport::CaseName());

TEST_F(MainMenuView, AScreenThatChangesShapeIsFittedAgainAndEachFitMakesANewTarget) {
  runner().RunFor(1.0);
  // Ids are compared because a new target of the same size would look alike in every other way.
  const int first = gm.rTs.at(0).id;

  engine::Screen::SetSize(900, 1200);
  // One frame is enough: the manager compares the screen with the last fitted shape as frames run.
  runner().Step();
  EXPECT_FLOAT_EQ(gm.GetCurrentAspectRatio(), 0.75f);
  EXPECT_NE(gm.rTs.at(0).id, first) << "the old target is let go";
  EXPECT_EQ(camera->targetTexture, gm.rTs[0].id);
  EXPECT_EQ(camera->targetSize, engine::Vector2(900.f, 1200.f));
  EXPECT_EQ(raw->renderTarget, gm.rTs[0].id);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.f);

  engine::Screen::SetSize(540, 960);
  runner().Step();
  // 540 / 960 = 0.5625 lies under 0.625, so the scene's weight must come back. This fails if the
  // manager forgot it when it wrote 1.
  EXPECT_FLOAT_EQ(gm.GetCurrentAspectRatio(), 0.5625f);
  EXPECT_EQ(camera->targetSize, engine::Vector2(540.f, 960.f));
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f) << "back to the scene's own weight";

  const int settled = gm.rTs[0].id;
  // Thirty frames at an unchanged size. Fitting on each of them would make a new target every
  // time, and the id would differ.
  runner().RunFor(0.5);
  EXPECT_EQ(gm.rTs[0].id, settled) << "an unchanged screen is not fitted again";
}

TEST_F(MainMenuView, WithoutAMatchCameraTheShapeIsNotTaken) {
  gm.mainCharacterCam = nullptr;
  // 0.3 differs from 720 / 1280 = 0.5625, so a ratio taken in spite of the absent camera would
  // show.
  gm.currentAspectRatio = 0.3f;
  gm.SetCurrentAspectRatio();
  EXPECT_FLOAT_EQ(gm.GetCurrentAspectRatio(), 0.3f);
}

// ---- the backdrop of the current map ----

class Backdrop : public MainMenuView {
 protected:
  // Builds three maps whose pictures and materials are separate empty objects. The tests compare
  // pointers, so the contents don't matter, but every map needs its own.
  Backdrop() {
    engine::GameObject& world = scene().CreateGameObject("MenuBackdrop");
    gm.skyRenderer = &scene().CreateGameObject("Sky", &world.transform()).AddComponent<engine::SpriteRenderer>();
    gm.bgRenderer = &scene().CreateGameObject("Hills", &world.transform()).AddComponent<engine::SpriteRenderer>();
    gm.cloudMR = &scene().CreateGameObject("Cloud", &world.transform()).AddComponent<engine::MeshRenderer>();
    gm.waveMR = &scene().CreateGameObject("Waves", &world.transform()).AddComponent<engine::MeshRenderer>();
    for (int i = 0; i < 3; ++i) {
      MapObject map;
      map.id = "map" + std::to_string(i);
      map.platform = &scene().CreateGameObject("Platform" + std::to_string(i));
      map.skySprite = std::make_shared<const engine::ImageData>();
      map.bgSprite = std::make_shared<const engine::ImageData>();
      map.cloudMat = std::make_shared<engine::Material>();
      map.waveMat = std::make_shared<engine::Material>();
      gm.mapsAvailable.push_back(map);
    }
    // Turns the player's position into a map index: position 0 is map 2, position 1 is map 0 and
    // position 2 is map 1. No position equals its map's index, so mixing up the two would fail a
    // test.
    gm.mapSequence = {2, 0, 1};
  }
  // Takes a map's index, not a position in the sequence.
  bool PlatformShown(int i) const { return gm.mapsAvailable[static_cast<std::size_t>(i)].platform->activeSelf(); }
};

TEST_F(Backdrop, ShowsTheSkyBackgroundCloudsWavesAndPlatformOfTheMapThePlayerIsAt) {
  gm.mapProgress = 1;  // the second map of the sequence: map 0
  // Called directly, so the result depends on the position set above and not on start-up.
  gm.UpdateMainMenuBG();
  const MapObject& map = gm.mapsAvailable[0];
  EXPECT_EQ(gm.skyRenderer->sprite, map.skySprite);
  EXPECT_EQ(gm.bgRenderer->sprite, map.bgSprite);
  EXPECT_EQ(gm.cloudMR->sharedMaterial, map.cloudMat);
  EXPECT_EQ(gm.waveMR->sharedMaterial, map.waveMat);
  EXPECT_TRUE(PlatformShown(0));
  EXPECT_FALSE(PlatformShown(1));
  EXPECT_FALSE(PlatformShown(2));

  // Position 2 leads to map 1. The platform of map 0 must be switched off as well, because
  // platforms are separate objects and two could be shown at once.
  gm.mapProgress = 2;
  gm.UpdateMainMenuBG();
  EXPECT_EQ(gm.skyRenderer->sprite, gm.mapsAvailable[1].skySprite);
  EXPECT_FALSE(PlatformShown(0)) << "the last map's platform goes";
  EXPECT_TRUE(PlatformShown(1));
}

TEST_F(Backdrop, APositionPastTheSequenceShowsItsFirstMap) {
  // The sequence has positions 0 to 2, so 7 falls back to position 0, which is map 2.
  gm.mapProgress = 7;
  gm.UpdateMainMenuBG();
  EXPECT_EQ(gm.skyRenderer->sprite, gm.mapsAvailable[2].skySprite);
  EXPECT_TRUE(PlatformShown(2));
}

TEST_F(Backdrop, StartUpDressesTheMenuForTheSavedPosition) {
  // Position 0 is map 2, so start-up must go through the sequence too rather than take map 0.
  gm.mapProgress = 0;
  runner().RunFor(1.0);
  EXPECT_EQ(gm.waveMR->sharedMaterial, gm.mapsAvailable[2].waveMat);
  EXPECT_TRUE(PlatformShown(2));
}

// ---- the get-coin button ----

TEST_F(MainMenuView, TheCoinButtonShowsAScreensPictureAndNoneGivesBackItsOwn) {
  engine::GameObject& canvas = content::ui::MakeCanvas(scene(), "Menu", 0);
  content::MainMenu menu;
  menu.canvas = canvas.GetComponent<engine::Canvas>();
  engine::Button& button = content::ui::MakeButton(scene(), canvas, "GetCoinButton",
                                                   content::ui::Anchors::Fill(), "+", engine::Color::White());
  gm.getCoinButton = &button;
  gm.getCoinButtonImage = button.GetComponent<engine::Image>();
  // The button's own picture is remembered before any change, since it is what passing null
  // restores.
  gm.coinButtonSprite = gm.getCoinButtonImage->sprite;
  // If this were null, the last comparison would hold between two nulls and prove nothing.
  ASSERT_NE(gm.coinButtonSprite, nullptr);
  auto other = std::make_shared<const engine::ImageData>();
  gm.ChangeCoinButtonSprite(other);
  EXPECT_EQ(gm.getCoinButtonImage->sprite, other);
  gm.ChangeCoinButtonSprite(nullptr);
  EXPECT_EQ(gm.getCoinButtonImage->sprite, gm.coinButtonSprite);

  gm.ToggleCoinButtonAnim(false);
  EXPECT_FALSE(gm.coinButtonAnimState);
  gm.ToggleCoinButtonAnim(true);
  EXPECT_TRUE(gm.coinButtonAnimState);
}

}  // namespace
