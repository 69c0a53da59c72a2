#pragma once
// What the scene supplies to a match: the bot count, the maps and the order they are played
// in, the names, colours and flags of the cats, and the objects and panels match set-up drives.
#include <string>
#include <vector>

#include "core/map_object.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/image_data.h"

namespace engine {
class Animator;
class Canvas;
class GameObject;
class NavMeshSurface;
class Text;
class Transform;
}  // namespace engine

class CameraFollow;
class MovementAnalog;

struct MatchConfig {
  int maxEnemyCount = 0;                  // bots per match; a match has maxEnemyCount + 1 cats
  std::vector<MapObject> mapsAvailable;   // by map index
  std::vector<int> mapSequence;           // map indices in the order they are played
  std::vector<std::string> enemyNames;    // needs maxEnemyCount + 1 entries
  std::vector<engine::Color> catColor;    // needs maxEnemyCount + 1 entries
  std::vector<engine::Sprite> enemyFlag;  // needs one entry
  engine::Ref<engine::NavMeshSurface> matchSurface;
  engine::Ref<engine::Transform> mapMidPoint;     // every cat faces it when placed
  engine::Ref<engine::Transform> particlePocket;  // parent of the splash effects
  engine::Ref<engine::GameObject> splashTemplate;
  engine::Ref<MovementAnalog> controlRef;
  engine::Ref<CameraFollow> camFollowScriptRef;
  engine::Ref<engine::Canvas> mainMenuCanvas;
  engine::Ref<engine::Canvas> matchCanvas;
  engine::Ref<engine::GameObject> transitionPanel;
  engine::Ref<engine::GameObject> countdownPanel;
  engine::Ref<engine::GameObject> tutorialPanel;
  engine::Ref<engine::Animator> transitionAnim;
  std::vector<std::string> transitionAnimName;
  engine::Ref<engine::Animator> tutorialAnim;
  std::vector<std::string> tutorialAnimName;
  engine::Ref<engine::GameObject> killCountObj;
  engine::Ref<engine::Text> killCountText;
  engine::Ref<engine::Text> killFeedText;
  engine::Ref<engine::Transform> bulletPocket;

  void VisitFields(engine::FieldVisitor& v);
};

// The operations of this concern that a control or a script may call. `GM` is GameManager,
// which holds this state; `Table` is the automation driver's table of operations.
template <class GM, class Table>
void AddMatchConfigOperations(Table& t) {
  t.Add("GetMapSequence", &GM::GetMapSequence);
  t.Add("GetAvailableMapCount", &GM::GetAvailableMapCount);
  t.Add("GetBulletPocket", &GM::GetBulletPocket);
}
