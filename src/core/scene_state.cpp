/*
 * Passes the screen and start-up fields to a visitor, each under its own name and in the order of
 * their declaration.
 */
#include "core/scene_state.h"

#include "platform/components/media_components.h"
#include "platform/components/render_components.h"
#include "platform/core/game_object.h"

void SceneState::VisitFields(engine::FieldVisitor& v) {
  v("currentScene", currentScene);
  v("gameLoaded", gameLoaded);
  v("loadingPanel", loadingPanel);
  v("videoPlayer", videoPlayer);
  v("mainCharacterCam", mainCharacterCam);
  v("buildNumber", buildNumber);
}
