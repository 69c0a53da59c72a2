// The cat page: its row of figures, opening and closing, and the spotlight cat's texts and
// buttons.
#include "collection/cat_manager.h"
#include "collection/shop_manager.h"
#include "core/game_manager.h"
#include "core/panels.h"
#include "core/singleton.h"
#include "platform/components/render_components.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"

namespace {

using UnlockType = Bonkling::UNLOCKTYPE;

void SetActive(const engine::Ref<engine::GameObject>& object, bool state) {
  if (object) object->SetActive(state);
}

// Switches the button's whole object, so a button that is off is hidden and not merely greyed out.
void SetActive(const engine::Ref<engine::Button>& button, bool state) {
  if (button) button->gameObject().SetActive(state);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

// The menu's own camera and canvas give way to the shop's while the cat page is open.
void ToggleMainMenuView(bool _state) {
  if (!GameManager::instance) return;
  GameManager& gm = *GameManager::instance;
  if (gm.mainMenuCanvas) gm.mainMenuCanvas->SetEnabled(_state);
  if (gm.dressingRoomCam) gm.dressingRoomCam->SetActive(_state);
}

// The layer is set on each object by itself, so the walk goes down through all children; a part
// left out would stay on its old layer, which the shop's camera does not draw.
void PutOnLayer(engine::GameObject& object, int layer) {
  object.layer = layer;
  for (engine::Transform* child : object.transform().children()) PutOnLayer(child->gameObject(), layer);
}

}  // namespace

void ShopManager::Awake() {
  ClaimSingleton(*this, instance);
}

// Builds the row from the roster: one figure per cat, at the same index in allCatsRef, shopCat and
// selectableCatArray. CatManager must have its cats by then, or the row stays empty and totalCats
// is 0.
void ShopManager::Initialize() {
  for (const IAPItem& item : IAPItems)
    engine::Log::Info("Found a purchased NonConsumable: " + item.id);
  engine::Log::Info("NO NEED FOR RESTORE PURCHASE TO SHOW UP");

  // With the default tuning, 100 times 3 gives a spotlight scale of 300 on each axis.
  spotlightScale = defaultScale * highlightedScaleFactor;
  if (lineUpParent) {
    // The carousel moves the row along x only and writes these two values back with every move, so
    // they must be read before the first one.
    inlineY = lineUpParent->localPosition().y;
    inlineZ = lineUpParent->localPosition().z;
  }

  allCatsRef.clear();
  if (CatManager::instance)
    for (const auto& copy : CatManager::instance->GetAllBonklings()) allCatsRef.push_back(copy);
  totalCats = static_cast<int>(allCatsRef.size());
  // Sized in advance with empty slots, so that a missing roster cat leaves a gap and does not
  // shift the indices after it.
  shopCat.assign(allCatsRef.size(), {});
  if (selectableCatArray.size() != allCatsRef.size()) selectableCatArray.resize(allCatsRef.size());

  for (std::size_t i = 0; i < allCatsRef.size(); ++i) {
    if (!allCatsRef[i]) continue;
    // The figure is a copy of its own under lineUpParent: moving the parent moves the whole row,
    // and later changes to the roster cat reach the figure only through UpdateShopCat.
    Bonkling& figure = scene().Instantiate(*allCatsRef[i], lineUpParent.get());
    PutOnLayer(figure.gameObject(), kShopLayer);
    figure.gameObject().SetActive(true);
    if (figure.agent) figure.agent->SetEnabled(false);
    // A figure only stands: no body, no bumpers, no floating name.
    if (figure.rigidbodyRef) figure.rigidbodyRef->isKinematic = true;
    figure.SetBumpersState(false);
    if (figure.floatingUI) figure.floatingUI->SetActive(false);
    if (figure.mainCharacterRing) figure.mainCharacterRing->enabled = false;
    shopCat[i] = &figure;
    engine::Transform& t = figure.transform();
    t.SetLocalScale(defaultScale);
    // Figure i stands at i times adjacentDistance. With 400, figure 2 is at 800 and comes to the
    // middle when the parent is at -800, which SettleRelease turns back into index 2.
    t.SetLocalPosition({static_cast<float>(i) * static_cast<float>(adjacentDistance), 0.f, -250.f});
    // The same angle to which Update returns the cat after its spin.
    t.SetLocalRotation(engine::Euler(0.f, 155.f, 0.f));
    selectableCatArray[i] = &t;
  }
  // Has to follow the loop, since it finds the spotlight cat through selectableCatArray.
  UpdateSpotlightCatInfo();
  if (totalCats == 0) engine::Log::Error("No characters found!");
}

void ShopManager::OpenShopMenu(int _shopIndex) {
  if (shopCanvas) shopCanvas->SetEnabled(true);
  if (_shopIndex == 1) {
    OpenCoinPage();
    return;
  }
  if (_shopIndex != 0) return;

  SetActive(shopLayout, true);
  SetActive(skinPageUI, true);
  if (CatManager::instance) CatManager::instance->ToggleAlertGO(false);
  ToggleMainMenuView(false);

  // The page always opens on the first cat.
  if (lineUpParent) lineUpParent->SetLocalPosition({0.f, inlineY, inlineZ});
  // Drops a release left unsettled when the page was last closed, or Update would go on settling
  // it and move the row off the first cat.
  isScreenTouched = false;
  currentCatIndex = 0;
  UpdateShopCat();
  UpdateSpotlightCatInfo();
  // Sets the size at once; otherwise Update would let the cat grow from its old scale while the
  // page opens.
  if (spotlightCat) spotlightCat->transform().SetLocalScale(spotlightScale);
  if (GameManager::instance) GameManager::instance->SetCurrentScene("SKINSHOP");
}

// Copies progress and ownership from the roster to the figures and tints them to match. The
// spotlight is refreshed last because its buttons and bar read the figure, not the roster cat.
void ShopManager::UpdateShopCat() {
  const CatManager* cats = CatManager::instance.get();
  for (std::size_t i = 0; i < shopCat.size() && i < allCatsRef.size(); ++i) {
    Bonkling* figure = shopCat[i].get();
    const Bonkling* copy = allCatsRef[i].get();
    if (!figure || !copy) continue;
    figure->currentProgress = copy->currentProgress;
    figure->owned = copy->owned;
    if (cats) figure->ChangeMaterialColor(figure->owned > 0 ? cats->activeCatMatColor : cats->disableCatMatColor);
  }
  UpdateSpotlightCatInfo();
}

void ShopManager::OnCloseShopMenuButton() {
  StartSequence(CloseShopMenuCorou());
}

// The menu view returns first, the closing animation plays over the wait, and only then are the
// objects hidden; hiding them earlier would cut the animation off.
engine::Sequence ShopManager::CloseShopMenuCorou() {
  ToggleMainMenuView(true);
  PlayState(panelAnim, panelAnimName, kCloseState);
  co_await engine::Wait(kPanelCloseSeconds);
  CloseSelectedShopMenu(0);
}

void ShopManager::CloseSelectedShopMenu(int _shopIndex) {
  if (_shopIndex == 1) {
    CloseCoinPage();
    return;
  }
  if (_shopIndex != 0) return;
  // A finger still held on the swipe area must not count as held when the page opens again.
  canSwipe = false;
  SetActive(skinPageUI, false);
  SetActive(coinPageUI, false);
  SetActive(shopLayout, false);
  if (shopCanvas) shopCanvas->SetEnabled(false);
  if (CatManager* cats = CatManager::instance.get()) {
    // Cats looked at during this visit were put on standby by UpdateSpotlightCatInfo; they are
    // removed before the count is read, so that the alert reflects what is left.
    cats->RemoveStandbyCatAlert();
    cats->ToggleAlertGO(cats->GetCatAlertCount() > 0);
  }
  if (GameManager::instance) GameManager::instance->SetCurrentScene("MAINMENU");
}

// Finds the figure at currentCatIndex and fills in texts, bar and buttons from it. An index
// outside the row or an empty slot leaves spotlightCat null and the page as it was.
void ShopManager::UpdateSpotlightCatInfo() {
  spotlightCat = nullptr;
  if (currentCatIndex >= 0 && currentCatIndex < static_cast<int>(selectableCatArray.size()) &&
      selectableCatArray[static_cast<std::size_t>(currentCatIndex)])
    spotlightCat = selectableCatArray[static_cast<std::size_t>(currentCatIndex)]
                       ->gameObject()
                       .GetComponent<Bonkling>();
  if (!spotlightCat) return;
  Bonkling& cat = *spotlightCat;

  // Points into IAPItems, so that vector must not grow or shrink while the pointer is in use. It
  // is null for a cat without an item.
  catIAPData = GetIAPItem(cat.iapID);
  if (catIAPData) {
    SetText(unlockWithIAPCostText, catIAPData->GetRealMoneyString());
    SetText(unlockWithPackCostText, catIAPData->GetRealMoneyString());
  }
  SetText(bonklingNameText, cat.catName);
  SetText(unlockDescription, cat.unlockDescription);

  const bool noBar = cat.owned != 0 || cat.unlockType == UnlockType::NONE ||
                     cat.unlockType == UnlockType::COIN || cat.unlockType == UnlockType::IAP;
  SetActive(progressBarGO, !noBar);
  if (!noBar) {
    // The casts avoid integer division: 3 of 4 fills 0.75 of the bar, not 0. A goal of zero shows
    // a full bar.
    if (unlockProgressBar)
      unlockProgressBar->fillAmount =
          cat.maxProgress != 0
              ? static_cast<float>(cat.currentProgress) / static_cast<float>(cat.maxProgress)
              : 1.f;
    SetText(unlockProgressText,
            std::to_string(cat.currentProgress) + " / " + std::to_string(cat.maxProgress));
  }
  SetActive(newSkinGO, false);

  // Buttons: coin, locked, equip, pack, single item.
  auto show = [&](bool coin, bool locked, bool equip, bool pack, bool single) {
    SetActive(unlockWithCoinButton, coin);
    SetActive(lockedButton, locked);
    SetActive(equipThisButton, equip);
    SetActive(unlockWithPackButton, pack);
    SetActive(unlockWithIAPButton, single);
  };
  if (cat.owned != 0) {
    show(false, false, true, false, false);
  } else if (cat.unlockType == UnlockType::COIN) {
    SetText(unlockWithCoinCostText, std::to_string(cat.cost));
    show(true, false, false, false, false);
  } else if (cat.unlockType == UnlockType::IAP) {
    show(false, false, false, true, false);
  } else if (cat.unlockType != UnlockType::NONE) {
    // Reaching the goal is enough for the equip button, even though owned is still 0: at 10 of 10
    // the cat can be equipped, at 9 of 10 it shows as locked.
    const bool reached = cat.currentProgress >= cat.maxProgress;
    show(false, !reached, reached, false, false);
  }  // a locked NONE cat keeps the buttons of the cat before it

  // An offer without a price text cannot be shown.
  if (catIAPData && catIAPData->GetRealMoneyString().empty()) {
    // Must come after the choice above, which would switch the pack button on again.
    SetActive(unlockWithIAPButton, false);
    SetActive(unlockWithPackButton, false);
  }

  if (CatManager* cats = CatManager::instance.get(); cats && cats->CheckForCatIdInAlert(cat.id)) {
    SetActive(newSkinGO, true);
    // The alert is only marked here and goes when the page closes, so the badge still shows if the
    // player swipes away and back.
    cats->StandbyToRemoveCatAlert(cat.id);
  }
}
