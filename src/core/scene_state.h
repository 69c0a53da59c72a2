#pragma once
// Which screen is in front and the start-up that leads to the main menu: the state the back
// key and several managers consult.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace engine {
class Camera;
class GameObject;
class VideoPlayer;
}  // namespace engine

struct SceneState {
  std::string currentScene;  // "MAINMENU", "MATCH", "SKINSHOP", ...; empty until start-up ends
  bool gameLoaded = false;   // the start-up sequence has finished
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::Camera> mainCharacterCam;  // the match camera
  int buildNumber = 1;  // shown after the version on the settings panel

  void VisitFields(engine::FieldVisitor& v);
};

// The operations of this concern that a control or a script may call. `GM` is GameManager,
// which holds this state; `Table` is the automation driver's table of operations.
template <class GM, class Table>
void AddSceneStateOperations(Table& t) {
  t.Add("SetCurrentScene", &GM::SetCurrentScene);
  t.Add("LoadGameDataSequence", &GM::LoadGameDataSequence);
  t.Add("GetGameCamera", &GM::GetGameCamera);
  t.Add("GetIsMatchStarted", &GM::GetIsMatchStarted);
  t.Add("GetIsMatchEnded", &GM::GetIsMatchEnded);
}
