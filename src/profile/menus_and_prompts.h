#pragma once
// The main menu and what pops up over it: the quit prompt, the rate prompt, the first-match
// hint, the no-adverts warning, the get-coin button, the growth boost for the next match, the
// main-menu backdrop of the current map, the screen's shape and the in-game notice banners.
#include <string>
#include <vector>

#include "platform/components/render_components.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/render/image_data.h"

namespace engine {
class Animator;
class Button;
class CanvasScaler;
class GameObject;
class Image;
class RawImage;
class Transform;
}  // namespace engine
class NotificationObject;

struct MenusAndPrompts {
  engine::Ref<engine::GameObject> quitGamePanel;
  engine::Ref<engine::Animator> quitAnim;
  std::vector<std::string> quitAnimName;  // [0] open, [1] close

  // The rate prompt, offered after the listed match counts; the last count is its last chance.
  engine::Ref<engine::GameObject> rateUsPanel;
  engine::Ref<engine::Animator> rateAnim;
  std::vector<std::string> rateAnimName;  // [1] close
  std::vector<int> matchPlayedToShowRateApp;
  std::string storePageAddress;  // the game's store page, opened when the player accepts

  // The hint shown before a player's first match; the set-up waits until it is closed.
  engine::Ref<engine::GameObject> newbiePanel;
  engine::Ref<engine::Animator> newbieAnim;
  std::vector<std::string> newbieAnimName;  // [1] close
  bool newbieKnows = false;                 // closed in this run; not saved

  engine::Ref<engine::GameObject> noAdsWarningPanel;

  engine::Ref<engine::Button> getCoinButton;
  engine::Ref<engine::Image> getCoinButtonImage;
  engine::Sprite coinButtonSprite;  // the get-coin button's own picture
  engine::Ref<engine::GameObject> dressingRoomCam;  // shows the main-menu cat on its stage
  bool coinButtonAnimState = true;
  bool growthAdWatched = false;  // the growth boost has been taken for the next match
  float adGrowthSize = 0.f;      // the growth boost, in points
  float androidFOV = 60.f;
  float iOSFOV = 75.f;

  // The main menu's backdrop, which the current map's sky, background, clouds and waves dress.
  engine::Ref<engine::SpriteRenderer> skyRenderer;
  engine::Ref<engine::SpriteRenderer> bgRenderer;
  engine::Ref<engine::MeshRenderer> cloudMR;
  engine::Ref<engine::MeshRenderer> waveMR;

  // The screen's shape: camera i draws into render target i, which raw image i shows; the
  // interface scalers match the screen's height on screens at least as wide as 10:16.
  float currentAspectRatio = 0.f;
  std::vector<engine::Ref<engine::Camera>> cameras;
  std::vector<engine::Ref<engine::RawImage>> rawImages;
  std::vector<engine::RenderTexture> rTs;
  std::vector<engine::Ref<engine::CanvasScaler>> canvases;
  std::vector<float> canvasSceneMatch;  // each scaler's own weight, taken at the first fit
  int fittedScreenWidth = 0;            // the screen the last fit was made for; 0 before it
  int fittedScreenHeight = 0;

  // The notice banners: made from the template under the pocket as they are needed.
  engine::Ref<NotificationObject> notificationTemplate;
  engine::Ref<engine::Transform> notificationPocket;
  std::vector<engine::Ref<NotificationObject>> notificationObjPool;
  std::vector<engine::Ref<NotificationObject>> standByNotification;  // wait for the result screen

  // Screens at least this wide for their height (10:16) match the interface to the height.
  static constexpr float kHeightMatchAspect = 0.625f;

  void VisitFields(engine::FieldVisitor& v);
};

// The operations of this concern that a control or a script may call. `GM` is GameManager,
// which holds this state; `Table` is the automation driver's table of operations.
template <class GM, class Table>
void AddMenusAndPromptsOperations(Table& t) {
  t.Add("ToggleQuitGameUI", &GM::ToggleQuitGameUI);
  t.Add("CloseQuitGameUICorou", &GM::CloseQuitGameUICorou);
  t.Add("ConfirmQuitGame", &GM::ConfirmQuitGame);
  t.Add("CanShowRateApp", &GM::CanShowRateApp);
  t.Add("ToggleRateUsUi", &GM::ToggleRateUsUi);
  t.Add("ConfirmRate", &GM::ConfirmRate);
  t.Add("ToggleNewbiePanel", &GM::ToggleNewbiePanel);
  t.Add("ToggleNoAdsWarning", &GM::ToggleNoAdsWarning);
  t.Add("OnAdGrowthButton", &GM::OnAdGrowthButton);
  t.Add("GetGrowthAdWatched", &GM::GetGrowthAdWatched);
  t.Add("GetAdGrowthSize", &GM::GetAdGrowthSize);
  t.Add("AddNotification", &GM::AddNotification);
  t.Add("ShowStandbyNotification", &GM::ShowStandbyNotification);
  t.Add("UpdateMainMenuBG", &GM::UpdateMainMenuBG);
  t.Add("SetCurrentAspectRatio", &GM::SetCurrentAspectRatio);
  t.Add("GetCurrentAspectRatio", &GM::GetCurrentAspectRatio);
  t.Add("AspectRatioHandling", &GM::AspectRatioHandling);
  t.Add("ChangeCoinButtonSprite", &GM::ChangeCoinButtonSprite);
  t.Add("ToggleCoinButtonAnim", &GM::ToggleCoinButtonAnim);
}
