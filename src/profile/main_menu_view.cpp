// How the main menu looks: the backdrop of the map the player is at, the get-coin button's
// picture, and the fit of the views and the interface to the screen's shape.
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/services/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace {

// The render targets the cameras draw into have a depth buffer of this many bits.
constexpr int kRenderTargetDepthBits = 24;

}  // namespace

void GameManager::UpdateMainMenuBG() {
  for (const MapObject& map : mapsAvailable)
    if (map.platform) map.platform->SetActive(false);
  // The record may hold a position past a sequence shortened since; the menu then shows the
  // first map, as the next match will be played on.
  const int progress = mapProgress >= 0 && mapProgress < static_cast<int>(mapSequence.size()) ? mapProgress : 0;
  if (mapSequence.empty()) return;
  const int index = mapSequence[static_cast<std::size_t>(progress)];
  if (index < 0 || index >= static_cast<int>(mapsAvailable.size())) {
    engine::Log::Error("The map sequence names map " + std::to_string(index) +
                       ", which the scene does not have; the menu keeps its backdrop");
    return;
  }
  const MapObject& map = mapsAvailable[static_cast<std::size_t>(index)];
  if (map.platform) map.platform->SetActive(true);
  if (skyRenderer) skyRenderer->sprite = map.skySprite;
  if (bgRenderer) bgRenderer->sprite = map.bgSprite;
  if (cloudMR) cloudMR->sharedMaterial = map.cloudMat;
  if (waveMR) waveMR->sharedMaterial = map.waveMat;
}

void GameManager::SetCurrentAspectRatio() {
  if (mainCharacterCam) currentAspectRatio = mainCharacterCam->aspect();
}

void GameManager::AspectRatioHandling() {
  rTs.resize(cameras.size());
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  fittedScreenWidth = width;
  fittedScreenHeight = height;
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    // The old target is released by no camera drawing into it any more.
    engine::Camera* camera = cameras[i].get();
    if (camera && camera->targetTexture != 0) camera->targetTexture = 0;
    rTs[i] = engine::NewRenderTexture(width, height, kRenderTargetDepthBits);
    if (camera) camera->DrawInto(rTs[i]);
    if (i < rawImages.size() && rawImages[i]) rawImages[i]->renderTarget = rTs[i].id;
  }
  // A window can change shape and come back: the scalers' own weights are kept from the first
  // fit, so a narrow shape after a wide one gets the scene's setting back.
  if (canvasSceneMatch.size() != canvases.size()) {
    canvasSceneMatch.clear();
    for (const auto& scaler : canvases) canvasSceneMatch.push_back(scaler ? scaler->matchWidthOrHeight : 0.f);
  }
  const bool matchHeight = currentAspectRatio >= kHeightMatchAspect;
  for (std::size_t i = 0; i < canvases.size(); ++i)
    if (canvases[i]) canvases[i]->matchWidthOrHeight = matchHeight ? 1.f : canvasSceneMatch[i];
}

void GameManager::ChangeCoinButtonSprite(engine::Sprite _sprite) {
  if (getCoinButtonImage) getCoinButtonImage->sprite = _sprite ? std::move(_sprite) : coinButtonSprite;
}
