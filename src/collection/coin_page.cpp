// The coin page: the offer panels popping in one after another, and the shop's adverts.
#include "audio/audio_manager.h"
#include "collection/cat_manager.h"
#include "collection/shop_manager.h"
#include "core/game_manager.h"
#include "sdk/sdk.h"

namespace {

// How far apart the offer panels pop in.
constexpr double kOfferSeconds = 0.25;

}  // namespace

void ShopManager::OpenCoinPage() {
  // While the page is showing, another call must not start a second reveal over the first.
  if (coinPageUI && coinPageUI->activeSelf()) return;
  if (GameManager* gm = GameManager::instance.get()) {
    // The button stays disabled while the page is open; CloseCoinPage reverts this along with the
    // animation and sprite.
    if (gm->getCoinButton) gm->getCoinButton->interactable = false;
    gm->ToggleCoinButtonAnim(false);
    gm->ChangeCoinButtonSprite(coinButtonSprite);
  }
  if (coinPageUI) coinPageUI->SetActive(true);

  // Looked up before the reveal starts, because CoinPageRevealCorou reads allAccessIAPData to
  // decide on its last panel.
  coinPackIAPData = GetIAPItem(std::string(kCoinPackId));
  starpackIAPData = GetIAPItem(std::string(kStarPackId));
  allAccessIAPData = GetIAPItem(std::string(kAllAccessId));
  auto price = [](const engine::Ref<engine::Text>& text, const IAPItem* item) {
    // A missing label or item leaves the text as it was.
    if (text && item) text->text = item->GetRealMoneyString();
  };
  price(watchAdEarnCoinText, coinPackIAPData);
  price(starPackPriceText, starpackIAPData);
  price(allAccessPriceText, allAccessIAPData);

  StartSequence(CoinPageRevealCorou());
  if (GameManager::instance) GameManager::instance->SetCurrentScene("COINSHOP");
}

// Each wait belongs to the branch that shows a panel, so a skipped offer leaves no gap. With all
// three, the panels appear at about 0, 0.25 and 0.5 s; without the star pack, all access follows
// at 0.25 s.
engine::Sequence ShopManager::CoinPageRevealCorou() {
  // Each offer pops in with a sound.
  const auto pop = [] {
    if (AudioManager::instance) AudioManager::instance->PlayUIPopSFX();
  };
  if (watchAdEarnCoinContainer) watchAdEarnCoinContainer->SetActive(true);
  pop();

  // The star pack is offered while its cat is still locked.
  const Bonkling* starCat =
      CatManager::instance ? CatManager::instance->GetBonklingWithId(std::string(kStarPackCatId)) : nullptr;
  if (starCat && starCat->owned <= 0) {
    co_await engine::Wait(kOfferSeconds);
    if (starPackContainer) starPackContainer->SetActive(true);
    pop();
  } else if (starPackContainer) {
    starPackContainer->SetActive(false);
  }

  const bool hasAllAccess = GameManager::instance && GameManager::instance->GetAllAccess() > 0;
  // All access is hidden once the player has it, and also when its item is missing or has no price
  // text to show.
  if (hasAllAccess || !allAccessIAPData || allAccessIAPData->GetRealMoneyString().empty()) {
    if (allAccessContainer) allAccessContainer->SetActive(false);
    co_return;
  }
  co_await engine::Wait(kOfferSeconds);
  if (allAccessContainer) allAccessContainer->SetActive(true);
  pop();
}

void ShopManager::CloseCoinPage() {
  // OpenCoinPage doesn't hide the panels itself, so they are switched off here; otherwise the next
  // opening would show them before their turn in the reveal.
  for (const auto& panel : {watchAdEarnCoinContainer, starPackContainer, allAccessContainer})
    if (panel) panel->SetActive(false);
  if (GameManager* gm = GameManager::instance.get()) {
    if (gm->getCoinButton) gm->getCoinButton->interactable = true;
    gm->ToggleCoinButtonAnim(true);
    gm->ChangeCoinButtonSprite(nullptr);
    if (gm->dressingRoomCam) gm->dressingRoomCam->SetActive(true);
    if (gm->mainMenuCanvas) gm->mainMenuCanvas->SetEnabled(true);
  }
  if (coinPageUI) coinPageUI->SetActive(false);
  if (GameManager::instance)
    GameManager::instance->SetCurrentScene(IsPageShowing() ? "SKINSHOP" : "MAINMENU");
}

void ShopManager::OnEnable() {
  // The banner waits until the interstitial has closed or failed, so the two aren't requested
  // together; other states are ignored.
  Sdk::showInter([](AdState state) {
    if (state == AdState::CLOSE || state == AdState::ERROR) Sdk::showBanner();
  });
}

void ShopManager::OnDisable() {
  // Both are hidden because the shop can be disabled while either advert is showing.
  Sdk::hideInter();
  Sdk::hideBanner();
}
