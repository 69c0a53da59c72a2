#pragma once
// The main menu and what pops up over it: the quit prompt, the get-coin button, the growth
// boost for the next match, the screen's fields of view and the in-game notice banners.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/render/image_data.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace engine
class NotificationObject;

struct MenusAndPrompts {
  engine::Ref<engine::GameObject> quitGamePanel;
  engine::Ref<engine::Animator> quitAnim;
  std::vector<std::string> quitAnimName;  // [0] open, [1] close
  engine::Ref<engine::Button> getCoinButton;
  engine::Ref<engine::Image> getCoinButtonImage;
  engine::Sprite coinButtonSprite;  // the get-coin button's own picture
  engine::Ref<engine::GameObject> dressingRoomCam;  // shows the main-menu cat on its stage
  bool coinButtonAnimState = true;
  bool growthAdWatched = false;  // the growth boost has been taken for the next match
  float adGrowthSize = 0.f;      // the growth boost, in points
  float androidFOV = 60.f;
  float iOSFOV = 75.f;
  // The notice banners: made from the template under the pocket as they are needed.
  engine::Ref<NotificationObject> notificationTemplate;
  engine::Ref<engine::Transform> notificationPocket;
  std::vector<engine::Ref<NotificationObject>> notificationObjPool;
  std::vector<engine::Ref<NotificationObject>> standByNotification;  // wait for the result screen

  void VisitFields(engine::FieldVisitor& v);
};

// The operations of this concern that a control or a script may call. `GM` is GameManager,
// which holds this state; `Table` is the automation driver's table of operations.
template <class GM, class Table>
void AddMenusAndPromptsOperations(Table& t) {
  t.Add("ToggleQuitGameUI", &GM::ToggleQuitGameUI);
  t.Add("CloseQuitGameUICorou", &GM::CloseQuitGameUICorou);
  t.Add("ShowStandbyNotification", &GM::ShowStandbyNotification);
  t.Add("ToggleCoinButtonAnim", &GM::ToggleCoinButtonAnim);
}
