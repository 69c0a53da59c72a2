/*
 * Sets up the panel's controls once, in Start, taking the text and the channel from the SDK bridge
 * and sending clicks back to it.
 */
#include "sdk/sdk_ui_manager.h"

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "sdk/sdk.h"

namespace {

// Adds a button when the object has none, so the scene object need not carry one.
engine::Button& ButtonOf(engine::GameObject& object) {
  if (auto* button = object.GetComponent<engine::Button>()) return *button;
  return object.AddComponent<engine::Button>();
}

}  // namespace

void SdkUIManager::showPrivacy() { Sdk::showPrivacy(); }

void SdkUIManager::showMoreGame() { Sdk::showMoreGame(); }

void SdkUIManager::Start() {
  if (kefuTxt) {
    kefuTxt->text = Sdk::getServiceEmail();
    kefuTxt->gameObject().SetActive(Sdk::getChannel() == Channel::OPPO);
  }
  if (moreGame) {
    moreGame->SetActive(Sdk::getChannel() == Channel::OPPO);
    // The listener captures nothing, so it does not depend on this component's lifetime.
    ButtonOf(*moreGame).onClick.AddListener([] { Sdk::showMoreGame(); });
  }
  if (privacyBtn) ButtonOf(*privacyBtn).onClick.AddListener([] { Sdk::showPrivacy(); });
}

void SdkUIManager::VisitFields(engine::FieldVisitor& v) {
  v("kefuTxt", kefuTxt);
  v("moreGame", moreGame);
  v("privacyBtn", privacyBtn);
}
