#pragma once
// The shop: the cat page, where every roster cat stands as a figure in a row that the player
// swipes through with one finger (the cat in the spotlight is drawn larger and its buttons say
// what can be done with it), and the coin page with the offers obtained through adverts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cat/bonkling.h"
#include "collection/iap_item.h"
#include "platform/components/media_components.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class ShopManager final : public engine::Behaviour {
  ENGINE_COMPONENT(ShopManager)

 public:
  // The way the finger moves while it drags the row.
  enum class DIRECTION { NONE = 0, LEFT = 1, RIGHT = 2 };

  // An offer on a page, hidden once its kind of item is bought.
  struct IAPUIObj {
    engine::Ref<engine::GameObject> obj;
    int iapType = 0;

    static constexpr const char* kTypeName = "IAPUIObj";
    void VisitFields(engine::FieldVisitor& v) {
      v("obj", obj);
      v("iapType", iapType);
    }
  };

  static inline engine::Ref<ShopManager> instance;

  // The figures stand on their own render layer, which only the shop's camera draws.
  static constexpr int kShopLayer = 9;

  // ---- the cat page (scene objects) ----
  engine::Ref<engine::GameObject> shopLayout;
  engine::Ref<engine::Canvas> shopCanvas;
  engine::Ref<engine::Animator> panelAnim;
  std::vector<std::string> panelAnimName;  // [1] the closing animation
  engine::Ref<engine::GameObject> skinPageUI;
  engine::Ref<engine::GameObject> newSkinGO;
  engine::Ref<engine::GameObject> progressBarGO;
  engine::Ref<engine::Transform> lineUpParent;
  engine::Ref<engine::Text> bonklingNameText;
  engine::Ref<engine::Text> unlockDescription;
  engine::Ref<engine::Text> unlockWithCoinCostText;
  engine::Ref<engine::Text> unlockWithIAPCostText;
  engine::Ref<engine::Text> unlockWithPackCostText;
  engine::Ref<engine::Text> unlockProgressText;
  engine::Ref<engine::Button> lockedButton;
  engine::Ref<engine::Button> unlockWithCoinButton;
  engine::Ref<engine::Button> equipThisButton;
  engine::Ref<engine::Button> unlockWithIAPButton;
  engine::Ref<engine::Button> unlockWithPackButton;
  engine::Ref<engine::Image> unlockProgressBar;

  // ---- tuning ----
  int adjacentDistance = 400;
  engine::Vector3 defaultScale{100.f, 100.f, 100.f};
  float highlightedScaleFactor = 3.f;
  int scaleSpeed = 50;
  float swipeThreshold = 0.1f;
  int rotationSpeed = 50;
  float rotateDuration = 1.5f;
  static constexpr int onDragScaleSpeed = 8;
  static constexpr float moveBy = 100.f;

  // ---- the gesture and the spin ----
  bool canSwipe = false;  // the finger is held on the swipe area
  bool canRotate = false;  // a cat has just been bought: the spotlight cat spins
  bool isScreenTouched = false;
  bool isDragging = false;
  bool tooManyFingers = false;
  int touchCount = 0;
  int currentCatIndex = 0;
  int leftCatIndex = 0;
  int middleCatIndex = 0;
  int rightCatIndex = 0;
  int totalCats = 0;
  float swipeDistance = 0.f;
  float normalizedSwipeDistance = 0.f;
  float inlineY = 0.f;
  float inlineZ = 0.f;
  float fingerTimer = 0.f;
  float rotateTimer = 0.f;
  float deceleration = 0.f;
  engine::Vector2 firstTouchPosition{0.f};
  engine::Vector2 lastTouchPosition{0.f};
  DIRECTION dragDirection = DIRECTION::NONE;
  engine::Vector3 spotlightScale{300.f, 300.f, 300.f};
  engine::Ref<Bonkling> spotlightCat;
  std::vector<engine::Ref<Bonkling>> allCatsRef;  // the roster copies
  std::vector<engine::Ref<Bonkling>> shopCat;     // the figures, in roster order
  std::vector<engine::Ref<engine::Transform>> selectableCatArray;  // their placements

  // ---- items and the coin page ----
  std::vector<IAPItem> IAPItems;
  std::vector<IAPUIObj> adsAndPacksUI;
  std::vector<std::string> purchasedIAPId;  // bought this run, in order
  engine::Ref<engine::GameObject> coinPageUI;
  engine::Ref<engine::GameObject> watchAdEarnCoinContainer;
  engine::Ref<engine::GameObject> starPackContainer;
  engine::Ref<engine::GameObject> allAccessContainer;
  engine::Ref<engine::Text> watchAdEarnCoinText;
  engine::Ref<engine::Text> starPackPriceText;
  engine::Ref<engine::Text> allAccessPriceText;
  engine::Ref<engine::GameObject> watchAdEarnCoinAnimObj;
  engine::Sprite coinButtonSprite;  // the get-coin button's picture while the coin page is open
  int watchAdCoinAmount = 25;
  const IAPItem* coinPackIAPData = nullptr;
  const IAPItem* starpackIAPData = nullptr;
  const IAPItem* allAccessIAPData = nullptr;
  const IAPItem* catIAPData = nullptr;

  // ---- pages ----
  void Initialize();
  void OpenShopMenu(int _shopIndex);
  void OnCloseShopMenuButton();
  engine::Sequence CloseShopMenuCorou();
  void CloseSelectedShopMenu(int _shopIndex);
  void UpdateShopCat();
  void UpdateSpotlightCatInfo();
  bool GetCanSwipe() const { return canSwipe; }
  void SetCanSwipe(bool _state) { canSwipe = _state; }
  // The desktop's arrow keys and mouse wheel: one cat to the right (+1) or left (-1), through
  // the same settling as a long swipe.
  void StepCarousel(int _direction);

  // ---- purchases and items ----
  static constexpr std::string_view kInventoryKey = "iapinventory";
  static constexpr std::string_view kCoinPackId = "com.tarnwick.coinst1";
  static constexpr std::string_view kStarPackId = "com.tarnwick.starpack";
  static constexpr std::string_view kAllAccessId = "com.tarnwick.allaccess";
  static constexpr std::string_view kStarPackCatId = "BAL_0";
  void UseThisCat();
  void UnlockThisCatWithCoin();
  void UnlockThisCatWithIAP();
  void UnlockThisCatWithPack(const std::string& _iapId);
  // Asks for a rewarded video and grants the item on SUCC.
  void BuyIAP(const std::string& _iapId);
  void BuyResult(const IAPItem* _shopItem, bool _success, const std::string& _failMsg,
                 const std::function<void()>& _onSavedCB, bool _doScreens);
  // Asks for a rewarded video and pays watchAdCoinAmount coins on SUCC.
  void OnWatchAdToEarnCoin();
  void RestoreIAPLocally();
  void AddIAPToPurchasedList(const std::string& _iapId) { purchasedIAPId.push_back(_iapId); }
  void ToggleIAPUIObject(int _iapType, bool _state);
  const IAPItem* GetIAPItem(const std::string& _iapID) const;
  void SaveData();
  engine::Sequence CoinPackCorou(int _amount);
  engine::Sequence CoinPageRevealCorou();
  // While a rewarded video asked for here is on screen, its buttons ask for no other.
  bool IsWaitingForVideo() const { return waitingForVideo_; }

  void OnEnable() override;
  void OnDisable() override;

  // ---- the carousel, every frame ----
  void Update() override;
  void InitLeftRightCatIndex();
  void UpdateLeftRightItemIndex();
  void SwipeLeft();
  void SwipeRight();
  // Settles a released row on a cat; true once it has settled.
  bool SettleRelease();
  bool IsCatSelectParentSnapped() const;

  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  Bonkling* ShopCatAt(int _index) const;
  void ScaleTowards(Bonkling* _cat, engine::Vector3 _target, float _rate);
  void SetOwnedButtons();
  void FollowTouch();
  bool IsPageShowing() const { return skinPageUI && skinPageUI->activeInHierarchy(); }
  void OpenCoinPage();
  void CloseCoinPage();
  // Tints a shop figure as owned and starts its fade.
  void ShowFigureOwned(Bonkling& _figure);
  // Asks for one rewarded video; `_onSuccess` runs on SUCC.
  void RequestVideo(std::function<void()> _onSuccess);
  bool reversalNoticed_ = false;
  bool waitingForVideo_ = false;
};

// The operations the shop's controls are bound to, and the ones a script may call; `Table` is
// the automation driver's table.
template <class Table>
void AddShopManagerOperations(Table& t) {
  using SM = ShopManager;
  t.Add("Initialize", &SM::Initialize);
  t.Add("OpenShopMenu", &SM::OpenShopMenu);
  t.Add("OnCloseShopMenuButton", &SM::OnCloseShopMenuButton);
  t.Add("CloseShopMenuCorou", &SM::CloseShopMenuCorou);
  t.Add("CloseSelectedShopMenu", &SM::CloseSelectedShopMenu);
  t.Add("UpdateShopCat", &SM::UpdateShopCat);
  t.Add("UpdateSpotlightCatInfo", &SM::UpdateSpotlightCatInfo);
  t.Add("GetCanSwipe", &SM::GetCanSwipe);
  t.Add("SetCanSwipe", &SM::SetCanSwipe);
  t.Add("StepCarousel", &SM::StepCarousel);
  t.Add("UseThisCat", &SM::UseThisCat);
  t.Add("UnlockThisCatWithCoin", &SM::UnlockThisCatWithCoin);
  t.Add("UnlockThisCatWithIAP", &SM::UnlockThisCatWithIAP);
  t.Add("UnlockThisCatWithPack", &SM::UnlockThisCatWithPack);
  t.Add("BuyIAP", &SM::BuyIAP);
  t.Add("OnWatchAdToEarnCoin", &SM::OnWatchAdToEarnCoin);
  t.Add("RestoreIAPLocally", &SM::RestoreIAPLocally);
  t.Add("AddIAPToPurchasedList", &SM::AddIAPToPurchasedList);
  t.Add("ToggleIAPUIObject", &SM::ToggleIAPUIObject);
  t.Add("SaveData", &SM::SaveData);
}
