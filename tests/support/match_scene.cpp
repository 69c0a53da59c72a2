/*
 * Builds a main scene that is ready to run a match, on top of the roster scene that supplies the
 * managers and cat templates. The arenas, names, colours, flags and ranks from the spec go into
 * the game manager first; then the world objects and the two screens are created and wired to it
 * through the content layer's own functions. The returned MatchScene gives tests direct pointers
 * to the parts they look at.
 */
#include "support/match_scene.h"

#include <memory>

#include "content/cat_template.h"
#include "content/scene_parts.h"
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

// The index is split into two base-4 digits: 5 gives red 0.25 and green 0.25. The colours repeat
// after 16, so index 16 equals index 0.
engine::Color TestCatColor(int index) {
  // Distinct, exactly representable channels so colours compare equal after copying.
  return {static_cast<float>(index % 4) / 4.f, static_cast<float>((index / 4) % 4) / 4.f, 0.5f,
          1.f};
}

namespace {

engine::Sprite TestFlag(int index) {
  auto image = std::make_shared<engine::ImageData>();
  image->name = "Flag" + std::to_string(index);
  image->width = 1;
  image->height = 1;
  // The red byte tells the flags apart: index 2 gives 80. From 7 on the product passes 255 and
  // wraps, so 7 gives 24.
  image->rgba = {static_cast<std::uint8_t>(index * 40), 0, 0, 255};
  return image;
}

}  // namespace

MatchScene BuildMatchScene(engine::Scene& scene, const MatchSceneSpec& spec) {
  MatchScene built;
  std::vector<std::string> ids;
  for (const TemplateSpec& cat : spec.cats) ids.push_back(cat.id);
  // The roster takes only the ids; the rarities are set afterwards by position, which relies on
  // the templates coming back in the order of the ids.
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
  for (const ArenaSpec& arenaSpec : spec.arenas) {
    // A copy, because the spec is const; the scene-wide withMeshes replaces whatever the single
    // arena asked for.
    ArenaSpec withLooks = arenaSpec;
    withLooks.withMeshes = spec.withMeshes;
    built.arenas.push_back(BuildTestArena(scene, withLooks, &surfaceObject.transform()));
    gm.mapsAvailable.push_back(built.arenas.back().map);
  }
  gm.mapSequence = spec.mapSequence;
  built.midPoint = &scene.CreateGameObject("MapMidPoint").transform();
  built.particlePocket = &scene.CreateGameObject("ParticlePocket").transform();

  gm.maxEnemyCount = spec.maxEnemyCount;
  for (int i = 0; i < spec.nameCount; ++i) gm.enemyNames.push_back(TestBotName(i));
  for (int i = 0; i < spec.colorCount; ++i) gm.catColor.push_back(TestCatColor(i));
  for (int i = 0; i < spec.flagCount; ++i) gm.enemyFlag.push_back(TestFlag(i));
  // With the default amounts {0, 2, 5} the rows are RANK_0 with 0, RANK_1 with 100 and RANK_2 with
  // 200, holding 0, 2 and 5 special bots.
  for (std::size_t i = 0; i < spec.specialAmounts.size(); ++i)
    gm.rankDb.emplace_back("RANK_" + std::to_string(i), "Rank " + std::to_string(i),
                           static_cast<int>(i) * 100, spec.specialAmounts[i], nullptr);

  // The camera the roster scene parked follows the player's cat in a match.
  built.cameraFollow = &gm.mainCharacterCam->gameObject().AddComponent<CameraFollow>();
  // Starts switched off, so the parked camera stays put until the follower is enabled.
  built.cameraFollow->SetEnabled(false);
  engine::Transform& bulletPocket = scene.CreateGameObject("BulletPocket").transform();
  content::WireMatchWorld(gm, {.surface = built.surface,
                               .mapMidPoint = built.midPoint,
                               .particlePocket = built.particlePocket,
                               .bulletPocket = &bulletPocket,
                               .cameraFollow = built.cameraFollow});

  // The two screens, as the shipped scene builds them.
  const content::MainMenu menu = content::BuildMainMenu(scene);
  const content::MatchScreen match = content::BuildMatchScreen(scene);
  content::WireMainMenu(gm, menu);
  content::WireMatchScreens(gm, match, roster.overlays);
  built.stick = match.control;
  built.killCountText = match.killCountText;
  built.killFeedText = match.killFeedText;
  return built;
}

}  // namespace testsupport
