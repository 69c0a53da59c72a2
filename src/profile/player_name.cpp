// The player's name on the main menu, and what the game does when the application comes back
// from the background.
#include "core/game_manager.h"
#include "missions/daily_mission_manager.h"
#include "platform/notifications/notification_service.h"
#include "platform/services/log.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace {

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void GameManager::SetName() {
  if (!nameInputField) return;
  const std::string& typed = nameInputField->text();
  currentName = typed;
  UpdateNameUI();
  // An emptied name is shown at once but saved only with the next save of the record.
  if (!typed.empty()) SaveData();
}

void GameManager::OnNameInputFieldChange() {
  // While the player types, the field shows the name; the empty icon stands for no name.
  Show(mainMenuName ? &mainMenuName->gameObject() : nullptr, false);
  Show(nameInputFieldEmptyIcon.get(), nameInputField && nameInputField->text().empty());
}

void GameManager::OnConfirmNameChange(std::string _name) {
  currentName = std::move(_name);
  SaveData();
}

void GameManager::UpdateNameUI() {
  if (!mainMenuName) return;
  mainMenuName->text = currentName;
  const bool named = !mainMenuName->text.empty();
  Show(&mainMenuName->gameObject(), named);
  Show(nameInputFieldEmptyIcon.get(), !named);
  mainMenuName->color =
      currentName != kDefaultName ? playerNameColorChanged : playerNameColorDefault;
  // An edit starts from the name shown, so one that changes nothing keeps it: an empty field
  // would otherwise erase the name when the player only taps it and looks away.
  if (nameInputField) nameInputField->SetTextWithoutNotify(currentName);
}

void GameManager::OnApplicationPause(bool pause) {
  // Nothing is saved here: every change was saved when it was made.
  if (!gameLoaded || pause) return;
  engine::Log::Info("UNPAUSED");
  // The mission may have been completed, paid or replaced while the game was away.
  if (DailyMissionManager::instance) DailyMissionManager::instance->UpdateMainMenuDailyUI();
  engine::NotificationService& notifications = engine::NotificationService::Instance();
  notifications.Initialize(
      {.handleReceivedNotifications = true, .firstNotificationId = 0, .incrementalIds = false});
  notifications.SetBadgeNumber(0);
  notifications.HideAllShown();
}
