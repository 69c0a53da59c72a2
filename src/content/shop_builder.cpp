// The shop: the cat page with its row of figures drawn by the shop's own camera into a
// picture on the page, the coin page with its offers, the main menu's shop button with its
// new-cat badge, and the shop manager with every field wired.
#include <memory>

#include "behaviours/swipe_button.h"
#include "collection/cat_manager.h"
#include "collection/shop_manager.h"
#include "content/procedural/sprites.h"
#include "content/remembered_pictures.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"
#include "platform/components/render_components.h"

namespace content {

namespace {

using ui::Anchors;
using ui::kCream;
using ui::kInk;
using ui::kOrange;
using ui::kTeal;

// Green marks both the progress fill and the equip button.
constexpr engine::Color kGreen{0.35f, 0.75f, 0.3f, 1.f};
constexpr engine::Color kLockedGrey{0.45f, 0.45f, 0.52f, 1.f};
constexpr engine::Color kPink{0.93f, 0.36f, 0.55f, 1.f};
constexpr engine::Color kPriceGold{1.f, 0.8f, 0.2f, 1.f};

// The render target the shop camera draws into and the cat page shows.
constexpr int kShopRenderTarget = 2;
// Where the row stands: far above the arenas, out of every other camera's view.
constexpr engine::Vector3 kShopStagePosition{0.f, 200.f, 0.f};
// The row works in the shop's own units (400 between cats, figures at scale 100); the stage
// shrinks them to metres.
constexpr float kShopStageScale = 0.004f;
// Size of the figures' picture on the page, canvas units.
constexpr engine::Vector2 kFigureView{720.f, 560.f};

// Gives the page builders below one short way to the shared icon pictures.
engine::SharedImage IconPicture(procedural::IconKind kind) {
  return ui::IconSprite(kind);
}

// A button with a text beside its label that the shop fills in (a price).
engine::Button& PricedButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                             const std::string& label, engine::Color color, engine::Text** price,
                             procedural::IconKind icon) {
  // The button's own label stays empty because the caption and the price take its place: the
  // caption is anchored to the upper half of the 120 high button and the price to the lower half.
  // The price text goes back through the pointer, since its content is not known yet.
  engine::Button& button = ui::MakeButton(scene, parent, name,
                                          Anchors::At({0.5f, 0.5f}, {0.f, -430.f}, {420.f, 120.f}),
                                          "", color, 40);
  ui::MakeImage(scene, button.gameObject(), "Icon", Anchors::At({0.f, 0.5f}, {60.f, 0.f}, {70.f, 70.f}),
                engine::Color::White(), IconPicture(icon));
  ui::MakeText(scene, button.gameObject(), "Caption",
               {{0.f, 0.5f}, {1.f, 1.f}, {40.f, 0.f}, {-100.f, 0.f}, {0.5f, 0.5f}}, label, 38, kCream);
  *price = &ui::MakeText(scene, button.gameObject(), "Price",
                         {{0.f, 0.f}, {1.f, 0.5f}, {40.f, 6.f}, {-100.f, 0.f}, {0.5f, 0.5f}}, "", 30, kCream);
  return button;
}

// Carries the buttons from the two page builders to BuildShop, which attaches their listeners. It
// is for buttons that are not stored in a field of the manager while the pages are built, and it
// is gone when BuildShop returns.
struct Built {
  ShopManager* shop = nullptr;
  engine::Button* backButton = nullptr;
  engine::Button* coinsButton = nullptr;
  engine::Button* watchAdButton = nullptr;
  engine::Button* coinPackButton = nullptr;
  engine::Button* starPackButton = nullptr;
  engine::Button* allAccessButton = nullptr;
  engine::Button* coinPageClose = nullptr;
};

// Fills the manager's cat page fields and leaves the back and coins buttons in built. No listener
// is attached here. The page itself is still active on return; BuildShop switches it off.
void BuildCatPage(engine::Scene& scene, engine::GameObject& canvas, ShopManager& shop, Built& built) {
  engine::Image& page = ui::MakeImage(scene, canvas, "SkinPage", Anchors::Fill(), kInk);
  shop.skinPageUI = &page.gameObject();
  shop.panelAnim = &page.gameObject().AddComponent<engine::Animator>();
  // The first state opens the page and the second closes it. The opening state is called Show
  // here, unlike the Open of kOpenClose, so the shared pair cannot stand in for this one.
  shop.panelAnimName = {"Show", "Close"};
  engine::GameObject& p = page.gameObject();

  ui::MakeText(scene, p, "Title", Anchors::At({0.5f, 1.f}, {0.f, -90.f}, {500.f, 90.f}), "CATS", 64, kCream);
  built.backButton = &ui::MakeButton(scene, p, "BackButton",
                                     Anchors::At({0.f, 1.f}, {110.f, -90.f}, {170.f, 80.f}), "BACK", kTeal, 32);
  built.coinsButton = &ui::MakeButton(scene, p, "CoinsButton",
                                      Anchors::At({1.f, 1.f}, {-120.f, -90.f}, {190.f, 80.f}), "+ COINS", kPriceGold, 30);

  // The figures' picture, and over it the area the finger swipes on.
  auto& view = ui::MakeElement(scene, p, "FigureView", Anchors::At({0.5f, 0.5f}, {0.f, 150.f}, kFigureView))
                   .AddComponent<engine::RawImage>();
  // This number has to equal the shop camera's targetTexture, or the page shows some other
  // picture. The camera's target size is taken from the same kFigureView as this rectangle, so the
  // figures are not stretched.
  view.renderTarget = kShopRenderTarget;
  view.raycastTarget = false;
  // Fully transparent, yet still a raycast target, so it catches the finger without hiding the
  // figures. It has the same centre and size as the view, which gives up its own raycasts; move or
  // resize both together.
  engine::Image& swipe = ui::MakeImage(scene, p, "SwipeArea", Anchors::At({0.5f, 0.5f}, {0.f, 150.f}, kFigureView),
                                       engine::Color{1.f, 1.f, 1.f, 0.f});
  swipe.gameObject().AddComponent<SwipeButton>();

  engine::Image& badge = ui::MakeImage(scene, p, "NewSkin", Anchors::At({0.5f, 0.5f}, {150.f, 360.f}, {150.f, 64.f}),
                                       kPink, ui::PanelSprite());
  // The badge overlaps the upper part of the swipe area, so it must not take the touches meant for
  // swiping.
  badge.raycastTarget = false;
  ui::MakeText(scene, badge.gameObject(), "Label", Anchors::Fill(), "NEW!", 34, kCream);
  badge.gameObject().SetActive(false);
  shop.newSkinGO = &badge.gameObject();

  shop.bonklingNameText = &ui::MakeText(scene, p, "CatName", Anchors::At({0.5f, 0.5f}, {0.f, -170.f}, {640.f, 70.f}),
                                        "", 54, kCream);
  shop.unlockDescription = &ui::MakeText(scene, p, "UnlockDescription",
                                         Anchors::At({0.5f, 0.5f}, {0.f, -240.f}, {620.f, 80.f}), "", 28, kCream);

  engine::Image& bar = ui::MakeImage(scene, p, "ProgressBar", Anchors::At({0.5f, 0.5f}, {0.f, -320.f}, {460.f, 44.f}),
                                     engine::Color{0.f, 0.f, 0.f, 0.45f}, ui::PanelSprite());
  // The fill is stretched over the bar and 8 smaller each way, which leaves a rim of 4 on every
  // side: 452 by 36 inside 460 by 44.
  engine::Image& fill = ui::MakeImage(scene, bar.gameObject(), "Fill",
                                      {{0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {-8.f, -8.f}, {0.5f, 0.5f}}, kGreen);
  fill.type = engine::Image::Type::kFilled;
  fill.fillMethod = engine::Image::FillMethod::kHorizontal;
  // Starts empty, so no progress shows before the shop has set a value for the cat in the
  // spotlight.
  fill.fillAmount = 0.f;
  shop.unlockProgressBar = &fill;
  shop.unlockProgressText = &ui::MakeText(scene, bar.gameObject(), "Amount", Anchors::Fill(), "", 30, kCream);
  // The manager gets the outer bar as well as the fill, so hiding this one object takes the fill
  // and the amount text with it.
  shop.progressBarGO = &bar.gameObject();

  // One of these stands under the spotlight cat.
  engine::Button& locked = ui::MakeButton(scene, p, "LockedButton",
                                          Anchors::At({0.5f, 0.5f}, {0.f, -430.f}, {420.f, 120.f}), "LOCKED", kLockedGrey, 44);
  // The button only states that the cat is locked: it cannot be pressed, and it is given no
  // listener in BuildShop.
  locked.interactable = false;
  ui::MakeImage(scene, locked.gameObject(), "Icon", Anchors::At({0.f, 0.5f}, {60.f, 0.f}, {64.f, 64.f}),
                engine::Color::White(), IconPicture(procedural::IconKind::kLock));
  shop.lockedButton = &locked;
  shop.equipThisButton = &ui::MakeButton(scene, p, "EquipButton",
                                         Anchors::At({0.5f, 0.5f}, {0.f, -430.f}, {420.f, 120.f}), "EQUIP", kGreen, 48);
  // One variable serves three calls, and each call overwrites it. The pointer therefore has to be
  // stored in its own field before the next button is built, or several fields would end up with
  // the same text.
  engine::Text* price = nullptr;
  shop.unlockWithCoinButton = &PricedButton(scene, p, "CoinButton", "BUY", kOrange, &price, procedural::IconKind::kCoin);
  shop.unlockWithCoinCostText = price;
  shop.unlockWithIAPButton = &PricedButton(scene, p, "IAPButton", "GET", kPink, &price, procedural::IconKind::kVideo);
  shop.unlockWithIAPCostText = price;
  shop.unlockWithPackButton = &PricedButton(scene, p, "PackButton", "GET PACK", kPink, &price, procedural::IconKind::kVideo);
  shop.unlockWithPackCostText = price;
  // All five share one place and size, so two active at once would cover each other; they start
  // hidden until the shop picks one. The get calls turn the manager's fields into plain pointers,
  // because the elements of a braced list in a loop must have one type and &locked is already a
  // plain pointer.
  for (engine::Button* b : {&locked, shop.equipThisButton.get(), shop.unlockWithCoinButton.get(),
                            shop.unlockWithIAPButton.get(), shop.unlockWithPackButton.get()})
    b->gameObject().SetActive(false);
}

// One offer of the coin page: a panel with a name, a line of text, a price and its button.
engine::GameObject& Offer(engine::Scene& scene, engine::GameObject& page, const std::string& name, float y,
                          const std::string& title, const std::string& info, engine::Text** price,
                          engine::Button** button, const std::string& buttonLabel, procedural::IconKind icon) {
  // Offers are 230 high and stand at 280, 20 and -240, so 260 apart with 30 between them. A taller
  // panel needs new values of y at the calls.
  engine::Image& panel = ui::MakeImage(scene, page, name, Anchors::At({0.5f, 0.5f}, {0.f, y}, {600.f, 230.f}),
                                       kCream, ui::PanelSprite());
  panel.gameObject().AddComponent<engine::Animator>().Play("Pop");
  engine::GameObject& o = panel.gameObject();
  ui::MakeImage(scene, o, "Icon", Anchors::At({0.f, 0.5f}, {90.f, 10.f}, {120.f, 120.f}), engine::Color::White(),
                IconPicture(icon));
  ui::MakeText(scene, o, "Title", Anchors::At({0.5f, 1.f}, {60.f, -45.f}, {420.f, 60.f}), title, 40, kInk);
  ui::MakeText(scene, o, "Info", Anchors::At({0.5f, 0.5f}, {60.f, 5.f}, {420.f, 50.f}), info, 26, kInk);
  *button = &ui::MakeButton(scene, o, "Button", Anchors::At({0.5f, 0.f}, {30.f, 52.f}, {260.f, 76.f}), buttonLabel,
                            kOrange, 32);
  *price = &ui::MakeText(scene, o, "Price", Anchors::At({0.f, 0.f}, {90.f, 40.f}, {160.f, 40.f}), "", 26, kInk);
  // The button and the price are already handed back at this point and stay usable while the offer
  // is hidden. Each offer is switched on by itself, apart from the page that holds it.
  o.SetActive(false);
  return o;
}

// Has to run after the cat page is built: the coin page goes on the same canvas and lies over it,
// darkening it to 30 percent. The offers' buttons go back in built, their panels and price texts
// into the manager.
void BuildCoinPage(engine::Scene& scene, engine::GameObject& canvas, ShopManager& shop, Built& built) {
  engine::Image& page = ui::MakeImage(scene, canvas, "CoinPage", Anchors::Fill(), engine::Color{0.f, 0.f, 0.f, 0.7f});
  engine::GameObject& p = page.gameObject();
  shop.coinPageUI = &p;
  // The page's own title band covers the cat page's title and buttons.
  ui::MakeImage(scene, p, "TitleBand", Anchors::At({0.5f, 1.f}, {0.f, -90.f}, {720.f, 180.f}), kInk).raycastTarget = false;
  ui::MakeText(scene, p, "Title", Anchors::At({0.5f, 1.f}, {0.f, -90.f}, {500.f, 90.f}), "GET COINS", 64, kPriceGold);
  built.coinPageClose = &ui::MakeButton(scene, p, "CloseButton", Anchors::At({1.f, 1.f}, {-90.f, -90.f}, {110.f, 90.f}),
                                        "X", kPink, 44);

  // As on the cat page, this is reused for each offer and has to be copied to its field before the
  // next call.
  engine::Text* price = nullptr;
  engine::GameObject& coins = Offer(scene, p, "WatchAdEarnCoin", 280.f, "Free coins", "Watch an advert for coins",
                                    &price, &built.watchAdButton, "WATCH +25", procedural::IconKind::kCoin);
  // The whole panel is registered, so the STACK button added to it below appears and disappears
  // together with the free coins. The two buttons just fit side by side: from the panel's middle
  // the first ends at 160 and the second starts at 165.
  shop.watchAdEarnCoinContainer = &coins;
  shop.watchAdEarnCoinText = price;
  // The coin stack is the coin panel's bigger offer: an advert for a pile of coins.
  built.coinPackButton = &ui::MakeButton(scene, coins, "CoinPackButton",
                                         Anchors::At({1.f, 0.f}, {-75.f, 52.f}, {120.f, 76.f}), "STACK", kTeal, 26);
  shop.starPackContainer = &Offer(scene, p, "StarPack", 20.f, "Star Pack", "Stardust, and no more breaks",
                                  &price, &built.starPackButton, "GET", procedural::IconKind::kTrophy);
  shop.starPackPriceText = price;
  shop.allAccessContainer = &Offer(scene, p, "AllAccess", -240.f, "All Access", "Every cat, now and later",
                                   &price, &built.allAccessButton, "GET", procedural::IconKind::kShopBag);
  shop.allAccessPriceText = price;

  engine::Image& coinBurst = ui::MakeImage(scene, p, "EarnCoinAnim", Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {260.f, 260.f}),
                                           engine::Color::White(), IconPicture(procedural::IconKind::kCoin));
  // The burst sits in the middle of the page, over the Star Pack offer, so while it plays it must
  // let touches through.
  coinBurst.raycastTarget = false;
  coinBurst.gameObject().AddComponent<engine::Animator>().Play("Pop");
  coinBurst.gameObject().SetActive(false);
  shop.watchAdEarnCoinAnimObj = &coinBurst.gameObject();
  // Switched off here, so the cat page can open without the coin page on top.
  p.SetActive(false);
}

// The shop's camera and the anchor of the row, on a stage of their own.
void BuildShopStage(engine::Scene& scene, ShopManager& shop) {
  // The row and the camera are both children of this object. Position and scale are set once here,
  // and the manager can place cats in the row in its own units: 400 between two cats becomes 1.6
  // metres, and a figure at scale 100 comes out at 0.4.
  engine::GameObject& layout = scene.CreateGameObject("ShopLayout");
  layout.transform().SetPosition(kShopStagePosition);
  layout.transform().SetLocalScale(engine::Vector3(kShopStageScale));
  engine::GameObject& row = scene.CreateGameObject("LineUpParent", &layout.transform());
  shop.lineUpParent = &row.transform();

  engine::GameObject& cameraObject = scene.CreateGameObject("ShopCamera");
  // Attached without keeping its world placement; the local position and scale and the direction
  // are all set explicitly below.
  cameraObject.transform().SetParent(&layout.transform(), false);
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.fieldOfView = 34.f;
  // Sends the camera's picture to the target that the cat page's view reads, so it does not go to
  // the screen.
  camera.targetTexture = kShopRenderTarget;
  camera.targetSize = kFigureView;
  camera.backgroundColor = {0.24f, 0.19f, 0.4f, 1.f};
  // In front of the spotlight cat, which stands at (0, 0, -250) turned to face the camera.
  cameraObject.transform().SetLocalPosition({0.f, 130.f, -1280.f});
  // Cancels the stage's shrinking: 250 times 0.004 is 1, so the camera itself has a world scale of
  // 1 while its local position is still in shop units.
  cameraObject.transform().SetLocalScale(engine::Vector3(1.f / kShopStageScale));
  // Must follow the position, since the direction is worked out from where the camera stands. The
  // offset is in metres: the spotlight cat's -250 times 0.004 is the -1 used here, and the camera
  // is at 0.52 and -5.12, so it looks slightly down over a distance of about 4.1. A change of the
  // stage scale means changing these figures too.
  cameraObject.transform().LookAt(layout.transform().position() + engine::Vector3(0.f, 0.42f, -1.f));
  cameraObject.layer = ShopManager::kShopLayer;
  // Switching the layout off stops the camera as well as hiding the row, so nothing is drawn into
  // the target while the shop is closed. To show figures the shop has to turn this on besides the
  // canvas and the page.
  layout.SetActive(false);
  shop.shopLayout = &layout;
}

}  // namespace

// The main menu has to be built first, because menu.canvas is used without a null check. The steps
// inside depend on each other too: the manager exists before the pages fill its fields, and the
// pages exist before their buttons get listeners.
ShopScreens BuildShop(engine::Scene& scene, const ContentData& data, const MainMenu& menu) {
  ShopScreens screens;
  engine::GameObject& managerObject = scene.CreateGameObject("ShopManager");
  ShopManager& shop = managerObject.AddComponent<ShopManager>();
  shop.rotateDuration = data.tuning.rotateDuration;
  shop.IAPItems = data.items;

  engine::GameObject& canvasObject = ui::MakeCanvas(scene, "ShopCanvas", 30);
  shop.shopCanvas = canvasObject.GetComponent<engine::Canvas>();
  Built built;
  BuildCatPage(scene, canvasObject, shop, built);
  BuildCoinPage(scene, canvasObject, shop, built);
  // The page object and the canvas component are switched off separately, so both have to be
  // turned on again before the cat page can be seen. The canvas object itself stays active.
  shop.skinPageUI->SetActive(false);
  shop.shopCanvas->SetEnabled(false);
  BuildShopStage(scene, shop);
  shop.coinButtonSprite = IconPicture(procedural::IconKind::kShopBag);

  // The offers that go once their kind is bought.
  shop.adsAndPacksUI = {{shop.starPackContainer, 2}, {shop.allAccessContainer, 3},
                        {&built.starPackButton->gameObject(), 2}, {&built.allAccessButton->gameObject(), 3}};

  built.backButton->onClick.AddPersistentListener(shop, "ShopManager.OnCloseShopMenuButton",
                                                  &ShopManager::OnCloseShopMenuButton);
  // OpenShopMenu takes the page as an argument, which a click does not supply, so a lambda fixes
  // it: 1 is the coin page and 0, used by the main menu's button, the cat page. The lambda
  // captures nothing and works on the manager it is handed.
  built.coinsButton->onClick.AddPersistentListener<ShopManager>(
      shop, "ShopManager.OpenShopMenu(1)", [](ShopManager& s) { s.OpenShopMenu(1); });
  // Closes only the coin page; the back button uses a different handler, the one for leaving the
  // shop.
  built.coinPageClose->onClick.AddPersistentListener<ShopManager>(
      shop, "ShopManager.CloseSelectedShopMenu(1)", [](ShopManager& s) { s.CloseSelectedShopMenu(1); });
  shop.equipThisButton->onClick.AddPersistentListener(shop, "ShopManager.UseThisCat", &ShopManager::UseThisCat);
  shop.unlockWithCoinButton->onClick.AddPersistentListener(shop, "ShopManager.UnlockThisCatWithCoin",
                                                           &ShopManager::UnlockThisCatWithCoin);
  shop.unlockWithIAPButton->onClick.AddPersistentListener(shop, "ShopManager.UnlockThisCatWithIAP",
                                                          &ShopManager::UnlockThisCatWithIAP);
  shop.unlockWithPackButton->onClick.AddPersistentListener<ShopManager>(
      shop, "ShopManager.UnlockThisCatWithPack()", [](ShopManager& s) { s.UnlockThisCatWithPack(""); });
  built.watchAdButton->onClick.AddPersistentListener(shop, "ShopManager.OnWatchAdToEarnCoin",
                                                     &ShopManager::OnWatchAdToEarnCoin);
  // The id that is bought comes from the manager's constant, turned into a string for the call.
  // The text before it is just the listener's name and is written out separately, so a changed
  // constant does not update it.
  built.coinPackButton->onClick.AddPersistentListener<ShopManager>(
      shop, "ShopManager.BuyIAP(com.tarnwick.coinst1)",
      [](ShopManager& s) { s.BuyIAP(std::string(ShopManager::kCoinPackId)); });
  built.starPackButton->onClick.AddPersistentListener<ShopManager>(
      shop, "ShopManager.BuyIAP(com.tarnwick.starpack)",
      [](ShopManager& s) { s.BuyIAP(std::string(ShopManager::kStarPackId)); });
  built.allAccessButton->onClick.AddPersistentListener<ShopManager>(
      shop, "ShopManager.BuyIAP(com.tarnwick.allaccess)",
      [](ShopManager& s) { s.BuyIAP(std::string(ShopManager::kAllAccessId)); });

  // The main menu's way into the shop, with the badge for cats not yet seen.
  engine::GameObject& menuCanvas = menu.canvas->gameObject();
  // The label is empty because the icon and the caption below fill the button. It is a child of
  // the menu's canvas, so it shows and hides with the menu and not with the shop.
  engine::Button& open = ui::MakeButton(scene, menuCanvas, "ShopButton",
                                        Anchors::At({1.f, 0.f}, {-120.f, 230.f}, {190.f, 150.f}), "", kPink, 30);
  ui::MakeImage(scene, open.gameObject(), "Icon", Anchors::At({0.5f, 0.5f}, {0.f, 16.f}, {80.f, 80.f}),
                engine::Color::White(), IconPicture(procedural::IconKind::kShopBag));
  ui::MakeText(scene, open.gameObject(), "Caption", Anchors::At({0.5f, 0.f}, {0.f, 26.f}, {180.f, 40.f}), "CATS", 30,
               kCream);
  open.onClick.AddPersistentListener<ShopManager>(shop, "ShopManager.OpenShopMenu(0)",
                                                  [](ShopManager& s) { s.OpenShopMenu(0); });
  // Called without the second argument, so the button does not hold still for another panel.
  AddButtonPopper(open);
  // The centre lies 10 inside the button's upper right corner and the radius is 24, so the badge
  // sticks out 14 beyond both edges.
  engine::Image& alert = ui::MakeImage(scene, open.gameObject(), "NewCatBadge",
                                       Anchors::At({1.f, 1.f}, {-10.f, -10.f}, {48.f, 48.f}), kPriceGold, ui::CircleSprite());
  alert.raycastTarget = false;
  ui::MakeText(scene, alert.gameObject(), "Mark", Anchors::Fill(), "!", 34, kInk);
  // Hidden until there is a cat to announce. The object is returned in screens because it is the
  // cat manager, through WireCatAlerts, that is handed the badge.
  alert.gameObject().SetActive(false);

  screens.shop = &shop;
  screens.shopButton = &open;
  screens.newCatBadge = &alert.gameObject();
  return screens;
}

}  // namespace content
