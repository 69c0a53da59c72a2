/*
 * Builds the whole playable scene in one pass and then connects it. The builders run first and
 * return structs of pointers to what they made; the Wire calls after them pass those pointers and
 * the content's tuning to the managers, so a screen has to exist before the call that takes it.
 * The mesh option goes down to the world, the maps, the backdrop and the cat templates alike.
 */
#include "content/main_scene.h"

#include "cat/camera_follow.h"
#include "collection/cat_manager.h"
#include "content/arena_builder.h"
#include "content/audio_builder.h"
#include "content/collision_layers.h"
#include "content/procedural/arena_meshes.h"
#include "content/scene_parts.h"
#include "core/game_manager.h"
#include "platform/components/media_components.h"
#include "platform/components/nav_components.h"
#include "platform/services/log.h"

namespace content {

namespace {

// Makes one template per cat entry, in content order, all under one parent object. The pointers
// refer to components in the scene, so the vector owns none of them.
std::vector<Bonkling*> BuildCatTemplates(engine::Scene& scene, const ContentData& data,
                                         bool withMeshes) {
  engine::GameObject& parent = scene.CreateGameObject("CatTemplates");
  std::vector<Bonkling*> templates;
  // One ring mesh serves every template; a run without meshes passes null instead.
  const engine::SharedMesh ring = withMeshes ? engine::OnlyDrawn(procedural::BumperRing()) : nullptr;
  for (const CatContent& c : data.cats) {
    // A copy, because the content is const and the mesh choice belongs to this run.
    CatTemplateSpec spec = c.spec;
    spec.withMeshes = withMeshes;
    Bonkling& cat = BuildCatTemplate(scene, spec, &parent.transform(), ring);
    std::string error;
    // Fields that do not apply are logged and the build goes on. The template is still added, so
    // template i keeps matching data.cats[i].
    if (!ApplyCatFields(cat, c, &error)) engine::Log::Error(error);
    templates.push_back(&cat);
  }
  return templates;
}

}  // namespace

void BuildMainScene(engine::Scene& scene, const ContentData& data, const MainSceneOptions& options) {
  // Lives to the end of the function because firstMap may refer to it: with no maps in the
  // content, the world is built from a default MapContent.
  const MapContent fallbackMap;
  const MapContent& firstMap = data.maps.empty() ? fallbackMap : data.maps.front();
  SetUpCollisionLayers(scene);
  World world = BuildWorld(scene, firstMap, options.withMeshes);
  MainMenu menu = BuildMainMenu(scene);
  LevelUpScreen levelUp = BuildLevelUpScreen(scene);
  MatchScreen match = BuildMatchScreen(scene);
  Overlays overlays = BuildOverlays(scene);
  ResultScreen result = BuildResultScreen(scene, match.canvas->gameObject());
  RewardFlight flight = BuildRewardFlight(scene);
  ShopScreens shop = BuildShop(scene, data, menu);
  NoticeBanners notices = BuildNoticeBanners(scene);
  Prompts prompts = BuildPrompts(scene);

  // The maps hang under the match's navigation surface, which is rebuilt for the chosen one.
  auto& surface = world.arenas->gameObject().AddComponent<engine::NavMeshSurface>();
  std::vector<MapObject> maps;
  for (const MapContent& m : data.maps) {
    maps.push_back(BuildArena(scene, m, world.arenas, options.withMeshes).map);
    // Dressed in place while the map is still in this vector, which is moved away below.
    DressMapForMenu(maps.back(), m);
  }
  const MenuBackdrop backdrop = BuildMenuBackdrop(scene, world, options.withMeshes);

  engine::GameObject& catObject = scene.CreateGameObject("CatManager");
  CatManager& cats = catObject.AddComponent<CatManager>();
  WireCatManager(scene, cats, BuildCatTemplates(scene, data, options.withMeshes), *world.stage);
  WireCatAlerts(cats, data.tuning, *shop.newCatBadge);

  auto& follow = world.cameraRig->AddComponent<CameraFollow>();
  follow.defaultOffset = data.tuning.defaultOffset;
  follow.offsetYIncrement = data.tuning.offsetYIncrement;
  follow.offsetZIncrement = data.tuning.offsetZIncrement;
  follow.introOffset = data.tuning.introOffset;

  engine::GameObject& managerObject = scene.CreateGameObject("GameManager");
  auto& video = managerObject.AddComponent<engine::VideoPlayer>();
  video.clipName = "tutorial";
  GameManager& gm = managerObject.AddComponent<GameManager>();
  WireSceneState(gm, overlays, video, *world.camera);
  // Gives the maps away, so nothing after this call may read them.
  WireContentTables(gm, data, std::move(maps));
  WireMatchWorld(gm, {.surface = &surface,
                      .mapMidPoint = world.mapMidPoint,
                      .particlePocket = world.particlePocket,
                      .bulletPocket = world.bulletPocket,
                      .cameraFollow = &follow});
  WireMatchScreens(gm, match, overlays);
  WireMainMenu(gm, menu);
  WireQuitPrompt(gm, overlays);
  WirePrompts(gm, prompts, data);
  WireProfileScreens(gm, data.tuning, menu, levelUp);
  WireResultScreen(gm, data, result, flight, menu, world);
  gm.buildNumber = data.tuning.buildNumber;

  BuildDailyMissions(scene, data.missions, menu);
  AudioManager& audio = BuildAudioManager(
      scene, data.audio, {.withSounds = options.withSounds, .menuCanvas = &menu.canvas->gameObject()});
  BuildAdvertManagers(scene, data);
  BuildPushNotificationManager(scene, data.reminders);
  WireNotices(gm, notices);
  WireShopViews(gm, *world.menuCamera);
  // Built before the two calls below, so that their sweeps over the scene take in this panel too.
  if (options.withCheatPanel) BuildCheatPanel(scene, menu);
  // It takes every interface scaler the scene has.
  WireMainMenuView(gm, scene, backdrop, *world.menuCamera->GetComponent<engine::Camera>(), menu);
  // Last, so that it reaches every button the scene has.
  WireButtonSounds(scene, audio);
}

}  // namespace content
