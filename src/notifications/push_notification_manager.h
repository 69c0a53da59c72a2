#pragma once
// Brings the player back with local reminders: the three fixed ones that every start moves to
// new times (ids 2, 3 and 4), the saved record "notification", the service's registration id,
// and a general facility that schedules by notification type with at most one pending
// reminder per type and a timed clean-up check.
//
// The ids of the whole game, fixed here: 1 a new cat (the roster, on a first start), 2-4 the
// reminders above, 5 the daily mission's expiry (the missions). The general facility hands out
// ids from 100 upwards, so nothing it schedules can ever replace one of those five.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

enum class NOTIFICATIONTYPE { NONE = 0, NEW = 1, SCHEDULE = 2, MISSION = 3 };

// "NONE", "NEW", "SCHEDULE" or "MISSION".
std::string_view NotificationTypeName(NOTIFICATIONTYPE type);
// The type of a name above; false for any other text.
bool ParseNotificationType(std::string_view name, NOTIFICATIONTYPE& type);

struct NotificationStrings {
  NOTIFICATIONTYPE notiType = NOTIFICATIONTYPE::NONE;
  std::string title;
  std::string message;
};

class PushNotificationManager final : public engine::Behaviour {
  ENGINE_COMPONENT(PushNotificationManager)

 public:
  static inline engine::Ref<PushNotificationManager> instance;
  static constexpr std::string_view kNotificationKey = "notification";

  // The reminders every start schedules, and the first start's new-cat reminder.
  static constexpr int kNewCatReminderId = 1;
  static constexpr int kFirstReminderId = 2;
  static constexpr int kSecondReminderId = 3;
  static constexpr int kThirdReminderId = 4;
  static constexpr int kMissionReminderId = 5;
  static constexpr int kFirstGeneralId = 100;

  std::vector<NotificationStrings> notificationStrings = {
      {NOTIFICATIONTYPE::NEW, "", "Play now to get a new cat!"},
      {NOTIFICATIONTYPE::SCHEDULE, "Meow..", "Let's Play!"},
      {NOTIFICATIONTYPE::MISSION, "New event is on.", "Beat it for a prize!"},
  };
  // The general facility's pending ids and their trigger times (seconds).
  std::map<int, float> notificationTimes;
  // The one pending id of each type.
  std::map<NOTIFICATIONTYPE, int> singleNotifications;
  float nextNotificationCheckTimer = 0.f;
  int timeToNextCheckStart = 0;  // 0: no check planned
  float notificationMinimumDelay = 10.f;
  // Armed with the clean-up check while one is due; run every frame.
  void (PushNotificationManager::*updateAction)() = nullptr;
  int notificationsCount = kFirstGeneralId;
  bool notificationsEnabled = true;
  int iosNotification = 0;
  // Seconds after start-up of the three fixed reminders (scene data).
  int firstNotiTime = 0;
  int secondNotiTime = 0;
  int thirdNotiTime = 0;
  std::string pushProviderName;
  std::string pushRegistrationId;

  // Schedules reminders 2, 3 and 4 from now. Called by the start-up, last of the managers.
  void Initialize();
  void LoadData();
  void SaveData();
  void SetIOSNotification(int _value);
  void SetNotificationsEnabled(bool _val);

  // Schedules a reminder of a type with the type's texts. -1 when the caller asked for the
  // check and the delay is shorter than notificationMinimumDelay; otherwise the new id.
  int AddScheduledNotification(NOTIFICATIONTYPE _notiType, int _delaySeconds,
                               bool _checkMinimumTime, int _repeatInterval);
  // The same with texts of the caller's; a repeat interval above 0 repeats it that often.
  int AddScheduledNotification(NOTIFICATIONTYPE _notiType, const std::string& _title,
                               const std::string& _message, int _delaySeconds,
                               bool _checkMinimumTime, int _repeatInterval);
  // The type's earlier pending reminder is cancelled; `_notiId` becomes its pending one.
  void CheckProcessIsSingleNotification(NOTIFICATIONTYPE _notiType, int _notiId);
  // Cancels the id on the service; the bookkeeping keeps it.
  void RemoveScheduledNotification(int _notiId);
  // Cancels the type's pending reminder and forgets the type.
  void RemoveScheduledNotification(NOTIFICATIONTYPE _notiType);
  void CancelAllNotifications();
  void CBSendRegistrationId(const std::string& providerName, const std::string& registrationId);

  // The clean-up check, run every frame while armed.
  void UpdateCheckRemoveNotifications();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;
};

// The operations a control or a script may call that take and give plain values; those that
// take a notification type are added by the driver, which reads the type's name.
template <class Table>
void AddPushNotificationManagerOperations(Table& t) {
  using PM = PushNotificationManager;
  t.Add("Initialize", &PM::Initialize);
  t.Add("LoadData", &PM::LoadData);
  t.Add("SaveData", &PM::SaveData);
  t.Add("SetIOSNotification", &PM::SetIOSNotification);
  t.Add("SetNotificationsEnabled", &PM::SetNotificationsEnabled);
  t.Add("RemoveScheduledNotification",
        static_cast<void (PM::*)(int)>(&PM::RemoveScheduledNotification));
  t.Add("CancelAllNotifications", &PM::CancelAllNotifications);
  t.Add("CBSendRegistrationId", &PM::CBSendRegistrationId);
}
