// What the shop's buttons buy: a cat for coins, and the items obtained by watching a rewarded
// video (single cats, packs, all access, no interstitials, coins), with the record of the
// items bought in this run.
#include "audio/audio_manager.h"
#include "collection/cat_manager.h"
#include "collection/shop_manager.h"
#include "core/game_manager.h"
#include "core/saved_record.h"
#include "platform/services/log.h"
#include "sdk/analytics_manager.h"
#include "sdk/sdk.h"

namespace {

// The values of iapType that BuyResult, RestoreIAPLocally and ToggleIAPUIObject tell apart; they
// must match the numbers in the scene data.
constexpr int kSingleCat = 0;
constexpr int kRemoveInterstitials = 1;
constexpr int kCatPack = 2;
constexpr int kAllAccess = 3;
constexpr int kCoinPack = 4;
constexpr int kAnalyticsCoinsForAdvert = 4;  // "AD_25GOLD"

void SetButtonActive(const engine::Ref<engine::Button>& button, bool state) {
  if (button) button->gameObject().SetActive(state);
}

}  // namespace

// Returns the first item with this id, or null. The pointer leads into IAPItems and lasts only as
// long as that vector is left unchanged.
const IAPItem* ShopManager::GetIAPItem(const std::string& _iapID) const {
  for (const IAPItem& item : IAPItems)
    if (item.id == _iapID) return &item;
  return nullptr;
}

void ShopManager::UseThisCat() {
  if (!spotlightCat || !CatManager::instance) return;
  CatManager::instance->SetMainMenuCat(spotlightCat->id);
  CatManager::instance->SaveData();
  OnCloseShopMenuButton();
}

// Changes the figure only. Callers set owned on the roster cat themselves, or the next
// UpdateShopCat would copy the old value back over the figure.
void ShopManager::ShowFigureOwned(Bonkling& _figure) {
  _figure.owned = 1;
  if (CatManager::instance) _figure.ChangeMaterialColor(CatManager::instance->activeCatMatColor);
  _figure.EnableMaterialLerp();
}

void ShopManager::UnlockThisCatWithCoin() {
  GameManager* gm = GameManager::instance.get();
  if (!spotlightCat || !gm) return;
  // Having exactly the price is enough: 100 coins buy a cat that costs 100, while 99 lead to the
  // coin page.
  if (gm->GetCurrentCoin() < spotlightCat->cost) {
    engine::Log::Info("NOT ENOUGH COINS!");
    if (AudioManager::instance) AudioManager::instance->PlayButtonSFX();
    OpenShopMenu(1);
    return;
  }
  // Starts the spin in Update, which ignores the finger until it ends, so the spotlight stays on
  // the bought cat.
  canRotate = true;
  if (AudioManager::instance) AudioManager::instance->PlayBuyCatSFX();
  gm->UseCoin(spotlightCat->cost);
  ShowFigureOwned(*spotlightCat);
  if (CatManager* cats = CatManager::instance.get()) {
    // The figure is a copy, so the roster cat needs the flag as well, and needs it before the save
    // that follows.
    if (Bonkling* copy = cats->GetBonklingWithId(spotlightCat->id)) copy->owned = 1;
    cats->SaveData();
  }
  SetOwnedButtons();
}

void ShopManager::UnlockThisCatWithIAP() {
  if (!spotlightCat) return;
  if (const IAPItem* item = GetIAPItem(spotlightCat->iapID)) BuyIAP(item->id);
}

void ShopManager::UnlockThisCatWithPack(const std::string& _iapId) {
  std::string id = _iapId;
  // An empty id means the item of the cat in the spotlight; a given id is used as it is.
  if (id.empty() && spotlightCat) id = spotlightCat->iapID;
  if (const IAPItem* item = GetIAPItem(id)) BuyIAP(item->id);
}

// Runs _onSuccess only when the video ends with SUCC; any other ending just frees the buttons
// again.
void ShopManager::RequestVideo(std::function<void()> _onSuccess) {
  if (waitingForVideo_) return;  // one advert at a time
  waitingForVideo_ = true;
  // The callback may come after the shop is gone, so it checks this reference before touching the
  // shop. That also covers the callers' lambdas, which capture a bare this.
  engine::Ref<ShopManager> self = this;
  Sdk::showVideo([self, onSuccess = std::move(_onSuccess)](AdState state) {
    if (!self) return;
    if (state == AdState::SHOW || state == AdState::CLICK) return;  // still on screen
    // Cleared before the reward is granted, so that onSuccess could itself ask for another video.
    self->waitingForVideo_ = false;
    if (state == AdState::SUCC) onSuccess();
  });
}

void ShopManager::BuyIAP(const std::string& _iapId) {
  // An id without an item still plays the video; the grant then fails.
  const std::string id = _iapId;
  // The id is captured by value because the caller's string may be gone when the video ends; the
  // item is looked up only then.
  RequestVideo([this, id] { BuyResult(GetIAPItem(id), true, "", nullptr, true); });
}

void ShopManager::OnWatchAdToEarnCoin() {
  RequestVideo([this] {
    if (AnalyticsManager::instance) AnalyticsManager::instance->AdWatchedFor(kAnalyticsCoinsForAdvert);
    StartSequence(CoinPackCorou(watchAdCoinAmount));
  });
}

// Grants an item by its kind, then saves the purchased list and the cats, and calls _onSavedCB
// last. A missing item or a failed purchase returns early, without saving or calling back.
void ShopManager::BuyResult(const IAPItem* _shopItem, bool _success, const std::string& _failMsg,
                            const std::function<void()>& _onSavedCB, bool /*_doScreens*/) {
  if (!_shopItem || !_success) {
    engine::Log::Error("Buying failed: " + _failMsg);
    return;
  }
  const IAPItem& item = *_shopItem;
  CatManager* cats = CatManager::instance.get();
  GameManager* gm = GameManager::instance.get();
  // Decides how new cats are announced: with the cat page open the figures change at once,
  // otherwise the cats go on the alert list.
  const bool pageShowing = IsPageShowing();

  // Every shop figure of the same item as the roster cat shows owned at once.
  auto updateFigures = [&](const Bonkling& copy) {
    for (const auto& figure : shopCat)
      if (figure && figure->iapID == copy.iapID) ShowFigureOwned(*figure);
  };

  switch (item.iapType) {
    case kSingleCat:
      // Unlike packs, a single cat is not put on the purchased list; it is only marked as owned on
      // the roster.
      if (cats)
        for (Bonkling* copy : cats->GetBonklingsWithIAP(item)) copy->owned = 1;
      if (spotlightCat) {
        canRotate = true;
        ShowFigureOwned(*spotlightCat);
        SetOwnedButtons();
      }
      break;
    case kRemoveInterstitials:
      // The id has to be on the list before SaveData below, which writes out that list.
      AddIAPToPurchasedList(item.id);
      if (gm) gm->SetIntAds(1);
      ToggleIAPUIObject(kRemoveInterstitials, false);
      break;
    case kCatPack:
      AddIAPToPurchasedList(item.id);
      if (cats) {
        for (Bonkling* copy : cats->GetBonklingsWithIAP(item)) {
          copy->owned = 1;
          if (pageShowing) {
            updateFigures(*copy);
          } else {
            cats->AddCatToAlert(copy->id);
          }
        }
      }
      if (pageShowing) SetOwnedButtons();
      if (gm) gm->SetIntAds(1);
      ToggleIAPUIObject(kCatPack, false);
      break;
    case kAllAccess:
      AddIAPToPurchasedList(item.id);
      if (cats) {
        for (const auto& copy : cats->GetAllBonklings()) {
          if (!copy) continue;
          copy->owned = 1;
          if (!pageShowing) {
            cats->AddCatToAlert(copy->id);  // every cat, also those owned before
            continue;
          }
          updateFigures(*copy);
          // Comes after updateFigures, because the buttons are chosen from the figure's owned
          // flag, which has only just been set.
          if (spotlightCat && spotlightCat->id == copy->id) UpdateSpotlightCatInfo();
        }
      }
      if (gm) {
        gm->SetIntAds(1);
        gm->SetAllAccess(1);
      }
      ToggleIAPUIObject(kAllAccess, false);
      break;
    case kCoinPack:
      // For a coin pack the multiplier is the number of coins, cut to a whole number: 50.9 pays
      // 50. The sequence pays later, after the saves below have run.
      StartSequence(CoinPackCorou(static_cast<int>(item.multiplier)));
      break;
    default:
      break;
  }
  SaveData();
  if (cats) cats->SaveData();
  if (_onSavedCB) _onSavedCB();
}

engine::Sequence ShopManager::CoinPackCorou(int _amount) {
  co_await engine::Wait(0.5);
  if (watchAdEarnCoinAnimObj) watchAdEarnCoinAnimObj->SetActive(true);
  co_await engine::Wait(0.65);
  if (GameManager::instance) GameManager::instance->EarnCoin(_amount);
  if (watchAdEarnCoinAnimObj) watchAdEarnCoinAnimObj->SetActive(false);
}

// Applies the listed purchases again without adding to the list, so a second run changes nothing
// more. It raises no alerts and leaves the offers on the pages as they are.
void ShopManager::RestoreIAPLocally() {
  CatManager* cats = CatManager::instance.get();
  GameManager* gm = GameManager::instance.get();
  auto ownItemCats = [&](const IAPItem& item) {
    if (cats)
      for (Bonkling* copy : cats->GetBonklingsWithIAP(item)) copy->owned = 1;
  };
  for (const std::string& id : purchasedIAPId) {
    const IAPItem* item = GetIAPItem(id);
    // An id without an item is skipped but stays on the list, so SaveData below still writes it.
    if (!item) continue;
    switch (item->iapType) {
      case kSingleCat:
        ownItemCats(*item);
        break;
      case kRemoveInterstitials:
        if (gm) gm->SetIntAds(1);
        break;
      case kCatPack:
        ownItemCats(*item);
        if (gm) gm->SetIntAds(1);
        break;
      case kAllAccess:
        if (cats)
          for (const auto& copy : cats->GetAllBonklings())
            if (copy) copy->owned = 1;
        if (gm) gm->SetIntAds(1);
        break;
      // A coin pack would also end up here, so restoring pays out no coins.
      default:
        engine::Log::Error("ERROR: THIS IAP DOESNT EXIST!");
        break;
    }
  }
  SaveData();
}

// All access covers every offer, whatever its own kind; type 2, for instance, switches only the
// offers of type 2.
void ShopManager::ToggleIAPUIObject(int _iapType, bool _state) {
  for (const IAPUIObj& offer : adsAndPacksUI)
    if (offer.obj && (_iapType == kAllAccess || offer.iapType == _iapType)) offer.obj->SetActive(_state);
}

// Builds the text anew from the whole list each time, in order of purchase and with duplicates
// kept.
void ShopManager::SaveData() {
  saved_record::Writer inventory(GameManager::spliter_stroke[0]);
  for (const std::string& id : purchasedIAPId) inventory.Add(id);
  saved_record::Save(kInventoryKey, inventory.Text());
}

// Shows the same buttons as the owned case of UpdateSpotlightCatInfo, but leaves the texts, the
// progress bar and the alerts alone.
void ShopManager::SetOwnedButtons() {
  SetButtonActive(unlockWithCoinButton, false);
  SetButtonActive(lockedButton, false);
  SetButtonActive(unlockWithPackButton, false);
  SetButtonActive(unlockWithIAPButton, false);
  SetButtonActive(equipThisButton, true);
}
