#include "support/match_scene.h"

#include <memory>

#include "content/cat_template.h"
#include "platform/components/media_components.h"
#include "platform/components/render_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "support/roster_scene.h"

namespace testsupport {

std::string TestBotName(int index) {
  return "Bot" + std::to_string(index);
}

engine::Color TestCatColor(int index) {
  // Distinct, exactly representable channels so colours compare equal after copying.
  return {static_cast<float>(index % 4) / 4.f, static_cast<float>((index / 4) % 4) / 4.f, 0.5f,
          1.f};
}

namespace {

engine::GameObject& Panel(engine::Scene& scene, std::string name, engine::Transform* parent,
                          bool active) {
  engine::GameObject& panel = scene.CreateGameObject(std::move(name), parent);
  panel.SetActive(active);
  return panel;
}

engine::Sprite TestFlag(int index) {
  auto image = std::make_shared<engine::ImageData>();
  image->name = "Flag" + std::to_string(index);
  image->width = 1;
  image->height = 1;
  image->rgba = {static_cast<std::uint8_t>(index * 40), 0, 0, 255};
  return image;
}

}  // namespace

MatchScene BuildMatchScene(engine::Scene& scene, const MatchSceneSpec& spec) {
  MatchScene built;
  std::vector<std::string> ids;
  for (const TemplateSpec& cat : spec.cats) ids.push_back(cat.id);
  RosterScene roster = BuildRosterScene(scene, ids);
  for (std::size_t i = 0; i < spec.cats.size(); ++i)
    roster.templates[i]->rarity = spec.cats[i].rarity;
  built.gameManager = roster.gameManager;
  built.catManager = roster.catManager;
  built.templates = roster.templates;
  GameManager& gm = *roster.gameManager;

  // The arenas stand under the one navigation surface the match rebuilds for its map.
  engine::GameObject& surfaceObject = scene.CreateGameObject("MatchSurface");
  built.surface = &surfaceObject.AddComponent<engine::NavMeshSurface>();
  gm.matchSurface = built.surface;
  for (const ArenaSpec& arenaSpec : spec.arenas) {
    ArenaSpec withLooks = arenaSpec;
    withLooks.withMeshes = spec.withMeshes;
    built.arenas.push_back(BuildTestArena(scene, withLooks, &surfaceObject.transform()));
    gm.mapsAvailable.push_back(built.arenas.back().map);
  }
  gm.mapSequence = spec.mapSequence;
  built.midPoint = &scene.CreateGameObject("MapMidPoint").transform();
  gm.mapMidPoint = built.midPoint;
  built.particlePocket = &scene.CreateGameObject("ParticlePocket").transform();
  gm.particlePocket = built.particlePocket;

  gm.maxEnemyCount = spec.maxEnemyCount;
  for (int i = 0; i < spec.nameCount; ++i) gm.enemyNames.push_back(TestBotName(i));
  for (int i = 0; i < spec.colorCount; ++i) gm.catColor.push_back(TestCatColor(i));
  for (int i = 0; i < spec.flagCount; ++i) gm.enemyFlag.push_back(TestFlag(i));
  for (std::size_t i = 0; i < spec.specialAmounts.size(); ++i)
    gm.rankDb.emplace_back("RANK_" + std::to_string(i), "Rank " + std::to_string(i),
                           static_cast<int>(i) * 100, spec.specialAmounts[i], nullptr);

  // The match camera, parked and switched off until a match begins.
  engine::GameObject& cameraObject = Panel(scene, "MatchCamera", nullptr, false);
  gm.mainCharacterCam = &cameraObject.AddComponent<engine::Camera>();
  built.cameraFollow = &cameraObject.AddComponent<CameraFollow>();
  built.cameraFollow->SetEnabled(false);
  gm.camFollowScriptRef = built.cameraFollow;

  // The two screens.
  engine::GameObject& menuCanvas = scene.CreateGameObject("MainMenuCanvas");
  gm.mainMenuCanvas = &menuCanvas.AddComponent<engine::Canvas>();
  engine::GameObject& coinButton = Panel(scene, "GetCoinButton", &menuCanvas.transform(), true);
  gm.getCoinButton = &coinButton.AddComponent<engine::Button>();

  engine::GameObject& matchCanvas = scene.CreateGameObject("MatchCanvas");
  auto& canvas = matchCanvas.AddComponent<engine::Canvas>();
  canvas.SetEnabled(false);
  gm.matchCanvas = &canvas;
  engine::GameObject& transition = Panel(scene, "TransitionPanel", &matchCanvas.transform(), false);
  gm.transitionPanel = &transition;
  gm.transitionAnim = &transition.AddComponent<engine::Animator>();
  gm.transitionAnimName = {"TransitionIn", "TransitionOut"};
  gm.countdownPanel = &Panel(scene, "CountdownPanel", &matchCanvas.transform(), false);
  engine::GameObject& tutorial = Panel(scene, "TutorialPanel", &matchCanvas.transform(), false);
  gm.tutorialPanel = &tutorial;
  gm.tutorialAnim = &tutorial.AddComponent<engine::Animator>();
  gm.tutorialAnimName = {"HintIn", "HintOut"};
  engine::GameObject& killCount = Panel(scene, "KillCount", &matchCanvas.transform(), false);
  gm.killCountObj = &killCount;
  engine::GameObject& killCountLabel = Panel(scene, "Text", &killCount.transform(), true);
  built.killCountText = &killCountLabel.AddComponent<engine::Text>();
  gm.killCountText = built.killCountText;
  engine::GameObject& killFeed = Panel(scene, "KillFeed", &matchCanvas.transform(), false);
  built.killFeedText = &killFeed.AddComponent<engine::Text>();
  gm.killFeedText = built.killFeedText;
  engine::GameObject& stick = Panel(scene, "Stick", &matchCanvas.transform(), false);
  built.stick = &stick.AddComponent<MovementAnalog>();
  gm.controlRef = built.stick;
  return built;
}

}  // namespace testsupport
