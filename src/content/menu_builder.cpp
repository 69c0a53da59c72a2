// The main menu, the loading screen, the quit prompt and the screen transition.
#include <memory>

#include "behaviours/splash_scene_manager.h"
#include "content/main_scene.h"
#include "content/procedural/sprites.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"

namespace content {

namespace {

using ui::Anchors;

constexpr engine::Color kInk{0.16f, 0.12f, 0.28f, 1.f};
constexpr engine::Color kCream{1.f, 0.97f, 0.9f, 1.f};
constexpr engine::Color kOrange{1.f, 0.55f, 0.15f, 1.f};
constexpr engine::Color kTeal{0.16f, 0.72f, 0.68f, 1.f};

engine::SharedImage IconSprite(procedural::IconKind kind) {
  return std::make_shared<const engine::ImageData>(procedural::Icon(kind, 96));
}

// A pill with an icon and a number, as the counters at the top of the menu.
engine::Text& Counter(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                      engine::Vector2 anchor, engine::Vector2 position, procedural::IconKind icon) {
  engine::Image& pill = ui::MakeImage(scene, parent, name, Anchors::At(anchor, position, {220.f, 72.f}),
                                      engine::Color{0.f, 0.f, 0.f, 0.35f}, ui::PanelSprite());
  ui::MakeImage(scene, pill.gameObject(), "Icon", Anchors::At({0.f, 0.5f}, {36.f, 0.f}, {60.f, 60.f}),
                engine::Color::White(), IconSprite(icon));
  return ui::MakeText(scene, pill.gameObject(), "Amount",
                      {{0.f, 0.f}, {1.f, 1.f}, {30.f, 0.f}, {-80.f, 0.f}, {0.5f, 0.5f}}, "0", 36,
                      kCream, engine::TextAnchor::kMiddleCenter);
}

}  // namespace

MainMenu BuildMainMenu(engine::Scene& scene) {
  MainMenu menu;
  engine::GameObject& canvas = ui::MakeCanvas(scene, "MainMenuCanvas", 0);
  menu.canvas = canvas.GetComponent<engine::Canvas>();

  ui::MakeText(scene, canvas, "Title", Anchors::At({0.5f, 1.f}, {0.f, -230.f}, {640.f, 140.f}),
               "<color=#FFB347>RING</color>PAW", 110, kCream);
  ui::MakeText(scene, canvas, "Tagline", Anchors::At({0.5f, 1.f}, {0.f, -320.f}, {640.f, 60.f}),
               "Bump them off the map!", 34, kCream);
  menu.nameText = &ui::MakeText(scene, canvas, "PlayerName",
                                Anchors::At({0.5f, 1.f}, {0.f, -390.f}, {500.f, 60.f}), "Player", 44,
                                kCream);

  menu.coinText = &Counter(scene, canvas, "CoinCounter", {0.f, 1.f}, {140.f, -60.f},
                           procedural::IconKind::kCoin);
  menu.levelText = &Counter(scene, canvas, "LevelCounter", {1.f, 1.f}, {-140.f, -60.f},
                            procedural::IconKind::kExperienceStar);
  menu.coinButton = &ui::MakeButton(scene, canvas, "GetCoinButton",
                                    Anchors::At({0.f, 1.f}, {140.f, -150.f}, {200.f, 70.f}),
                                    "+ COINS", kTeal, 30);

  menu.startButton = &ui::MakeButton(scene, canvas, "StartButton",
                                     Anchors::At({0.5f, 0.f}, {0.f, 230.f}, {420.f, 150.f}),
                                     "PLAY", kOrange, 64);
  menu.startButton->gameObject().AddComponent<engine::Animator>();
  return menu;
}

Overlays BuildOverlays(engine::Scene& scene) {
  Overlays o;
  // The loading screen sits above everything while the game starts.
  engine::GameObject& loading = ui::MakeCanvas(scene, "LoadingPanel", 100);
  ui::MakeImage(scene, loading, "Backdrop", Anchors::Fill(), kInk);
  ui::MakeText(scene, loading, "Title", Anchors::At({0.5f, 0.5f}, {0.f, 80.f}, {640.f, 140.f}),
               "<color=#FFB347>RING</color>PAW", 110, kCream);
  ui::MakeText(scene, loading, "Loading", Anchors::At({0.5f, 0.5f}, {0.f, -60.f}, {640.f, 60.f}),
               "Loading... 加载中", 36, kCream);
  loading.SetActive(false);
  o.loadingPanel = &loading;

  engine::GameObject& quit = ui::MakeCanvas(scene, "QuitGamePanel", 50);
  ui::MakeImage(scene, quit, "Dim", Anchors::Fill(), engine::Color{0.f, 0.f, 0.f, 0.55f});
  engine::Image& box = ui::MakeImage(scene, quit, "Dialog",
                                     Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {560.f, 380.f}), kCream,
                                     ui::PanelSprite());
  o.quitAnim = &box.gameObject().AddComponent<engine::Animator>();
  ui::MakeText(scene, box.gameObject(), "Question", Anchors::At({0.5f, 1.f}, {0.f, -110.f}, {500.f, 120.f}),
               "Leave the arena already?", 42, kInk);
  o.quitYes = &ui::MakeButton(scene, box.gameObject(), "YesButton",
                              Anchors::At({0.5f, 0.f}, {-130.f, 90.f}, {220.f, 100.f}), "YES", kOrange);
  o.quitNo = &ui::MakeButton(scene, box.gameObject(), "NoButton",
                             Anchors::At({0.5f, 0.f}, {130.f, 90.f}, {220.f, 100.f}), "NO", kTeal);
  quit.SetActive(false);
  o.quitGamePanel = &quit;

  engine::GameObject& transition = ui::MakeCanvas(scene, "TransitionPanel", 80);
  engine::Image& curtain = ui::MakeImage(scene, transition, "Curtain", Anchors::Fill(), kInk);
  curtain.raycastTarget = false;
  o.transitionAnim = &curtain.gameObject().AddComponent<engine::Animator>();
  transition.SetActive(false);
  o.transitionPanel = &transition;
  return o;
}

void BuildSplashScene(engine::Scene& scene, const std::string& nextScene, float seconds) {
  engine::GameObject& canvas = ui::MakeCanvas(scene, "SplashCanvas", 0);
  ui::MakeImage(scene, canvas, "Backdrop", Anchors::Fill(), kInk);
  ui::MakeImage(scene, canvas, "Paw", Anchors::At({0.5f, 0.5f}, {0.f, 140.f}, {200.f, 200.f}),
                kOrange, IconSprite(procedural::IconKind::kCoin));
  ui::MakeText(scene, canvas, "Title", Anchors::At({0.5f, 0.5f}, {0.f, -40.f}, {640.f, 140.f}),
               "<color=#FFB347>RING</color>PAW", 110, kCream);
  ui::MakeText(scene, canvas, "Studio", Anchors::At({0.5f, 0.f}, {0.f, 120.f}, {640.f, 60.f}),
               "a small cat studio", 30, kCream);
  auto& splash = canvas.AddComponent<SplashSceneManager>();
  splash.nextScene = nextScene;
  splash.delay = seconds;
  canvas.AddComponent<engine::Animator>().Play("Show");
}

}  // namespace content
