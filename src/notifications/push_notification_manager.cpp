/*
 * Schedules local reminders through the notification service. Initialize sets three fixed ones
 * under constant ids, while AddScheduledNotification gives each of its own a number from a running
 * counter. Those are also noted by id with their time and, unless of type NONE, by type, so that a
 * new one replaces the earlier one of its type. Adding one arms a check that Update advances each
 * frame; when due, it cancels the entries whose stored time lies within the minimum delay and
 * disarms itself. One saved value and the push registration id are kept alongside.
 */
#include "notifications/push_notification_manager.h"

#include <algorithm>

#include "core/saved_record.h"
#include "core/singleton.h"
#include "platform/core/time.h"
#include "platform/notifications/notification_service.h"
#include "platform/services/clock.h"
#include "platform/services/log.h"

namespace {

// The position in this table is the enum's numeric value, since both conversions below cast
// between the two. A new type must take the same place in both.
constexpr std::array<std::string_view, 4> kTypeNames = {"NONE", "NEW", "SCHEDULE", "MISSION"};

// Every fixed reminder shows a badge of 1 and names no profile.
constexpr int kReminderBadge = 1;
// What the general facility passes with every reminder it schedules.
constexpr int kGeneralBadge = -1;
constexpr const char* kGeneralProfile = "default";

engine::NotificationService& Service() { return engine::NotificationService::Instance(); }

engine::ScheduledNotification ReminderIn(int seconds, int id, std::string title,
                                         std::string text, int badge) {
  engine::ScheduledNotification reminder;
  reminder.id = id;
  reminder.title = std::move(title);
  reminder.text = std::move(text);
  reminder.badgeNumber = badge;
  reminder.delaySeconds = seconds;
  // The delay counts from this moment, so a reminder should be built just before it is scheduled.
  reminder.scheduledOn = engine::Clock::Now();
  return reminder;
}

// The cast drops the fraction and does not round: 59.9 becomes 59.
int WholeSeconds(float seconds) { return static_cast<int>(seconds); }

}  // namespace

std::string_view NotificationTypeName(NOTIFICATIONTYPE type) {
  // A negative value turns into a very large index, so the single upper bound test catches values
  // off either end.
  const auto index = static_cast<std::size_t>(type);
  return index < kTypeNames.size() ? kTypeNames[index] : std::string_view("UNKNOWN");
}

// The match is exact, including upper case. On failure the caller's type is left as it was, so the
// result must be checked before the type is used.
bool ParseNotificationType(std::string_view name, NOTIFICATIONTYPE& type) {
  const auto found = std::find(kTypeNames.begin(), kTypeNames.end(), name);
  if (found == kTypeNames.end()) return false;
  type = static_cast<NOTIFICATIONTYPE>(found - kTypeNames.begin());
  return true;
}

void PushNotificationManager::Awake() {
  // An object that does not win the claim stops here.
  if (!ClaimSingleton(*this, instance)) return;
  pushProviderName.clear();
  pushRegistrationId.clear();
}

void PushNotificationManager::Start() {
  // The service outlives this object: the handler looks the manager up again on every event.
  Service().onRegistrationId = [self = engine::Ref<PushNotificationManager>(this)](
                                   const std::string& provider, const std::string& id) {
    if (self) self->CBSendRegistrationId(provider, id);
  };
  // The handler is in place before the service starts, so a registration id reported during
  // start-up is not lost.
  Service().Initialize(
      {.handleReceivedNotifications = false, .firstNotificationId = 0, .incrementalIds = false});
  LoadData();
}

void PushNotificationManager::OnDestroy() {
  // Only the registered manager removes the handler; a duplicate being destroyed must not cut off
  // the one that remains.
  if (instance.get() == this) Service().onRegistrationId = nullptr;
}

void PushNotificationManager::Update() {
  // updateAction points to a member function, or is null while no check is armed, in which case a
  // frame costs only this test.
  if (updateAction) (this->*updateAction)();
}

void PushNotificationManager::Initialize() {
  // Scheduling an id that is pending replaces it: a player back before the first reminder
  // was due never sees the last run's.
  Service().Schedule(ReminderIn(firstNotiTime, kFirstReminderId, "Meow..", "Let's Play!",
                                kReminderBadge));
  Service().Schedule(ReminderIn(secondNotiTime, kSecondReminderId, "The Cats want to play!", "",
                                kReminderBadge));
  Service().Schedule(ReminderIn(thirdNotiTime, kThirdReminderId, "Meow..", "Let's Play!",
                                kReminderBadge));
}

void PushNotificationManager::LoadData() {
  const std::optional<std::string> record = saved_record::Load(kNotificationKey);
  if (!record) return;
  const std::vector<std::string> pieces = saved_record::Entries(*record, '|');
  // An empty record gives 0, whereas a missing one returns earlier and keeps the value the field
  // already had.
  iosNotification = pieces.empty() ? 0 : saved_record::Int(pieces[0]);
}

void PushNotificationManager::SaveData() {
  saved_record::Save(kNotificationKey, saved_record::Writer('|').Add(iosNotification).Text());
}

void PushNotificationManager::SetIOSNotification(int _value) {
  iosNotification = _value;
  SaveData();
}

// This setting is not part of the saved record, which holds iosNotification alone.
void PushNotificationManager::SetNotificationsEnabled(bool _val) {
  notificationsEnabled = _val;
  Service().SetLocalNotificationsEnabled(_val);
  Service().SetPushNotificationsEnabled(_val);
}

int PushNotificationManager::AddScheduledNotification(NOTIFICATIONTYPE _notiType,
                                                      int _delaySeconds, bool _checkMinimumTime,
                                                      int _repeatInterval) {
  // Only a delay below the minimum is refused: with a minimum of 60, a delay of 59 returns -1 and
  // 60 goes through. The calls below pass false because the test has already been made.
  if (_checkMinimumTime && notificationMinimumDelay > static_cast<float>(_delaySeconds)) return -1;
  const auto strings =
      std::find_if(notificationStrings.begin(), notificationStrings.end(),
                   [_notiType](const NotificationStrings& s) { return s.notiType == _notiType; });
  // A type without texts is logged but still scheduled, with an empty title and the type's name as
  // its message.
  if (strings == notificationStrings.end()) {
    const std::string name(NotificationTypeName(_notiType));
    engine::Log::Error("Notification string id " + name + " not found");
    return AddScheduledNotification(_notiType, "", name, _delaySeconds, false, _repeatInterval);
  }
  return AddScheduledNotification(_notiType, strings->title, strings->message, _delaySeconds,
                                  false, _repeatInterval);
}

int PushNotificationManager::AddScheduledNotification(NOTIFICATIONTYPE _notiType,
                                                      const std::string& _title,
                                                      const std::string& _message,
                                                      int _delaySeconds, bool _checkMinimumTime,
                                                      int _repeatInterval) {
  if (_checkMinimumTime && notificationMinimumDelay > static_cast<float>(_delaySeconds)) return -1;
  // The number is taken after the delay test, so a refused request uses none up.
  const int id = notificationsCount++;

  engine::ScheduledNotification notification =
      ReminderIn(_delaySeconds, id, _title, _message, kGeneralBadge);
  notification.profile = kGeneralProfile;
  if (_repeatInterval > 0) notification.repeatIntervalSeconds = _repeatInterval;
  Service().Schedule(notification);

  // The new reminder is already scheduled under its own id, so cancelling the earlier one of this
  // type does not affect it.
  if (_notiType != NOTIFICATIONTYPE::NONE) CheckProcessIsSingleNotification(_notiType, id);

  // The time is put on the scale of the running check timer: with the timer at 12.8 and a delay of
  // 100, t is 112.
  const int t = _delaySeconds + WholeSeconds(nextNotificationCheckTimer);
  notificationTimes.emplace(id, static_cast<float>(t));
  // The check moves only to an earlier point, so the nearest reminder decides. With t at 112, a
  // minimum delay of 30 and a check set for 200, it moves to 82; 0 is taken as no check set.
  if (timeToNextCheckStart == 0 ||
      static_cast<float>(t) - notificationMinimumDelay < static_cast<float>(timeToNextCheckStart)) {
    timeToNextCheckStart = t - WholeSeconds(notificationMinimumDelay);
  }
  updateAction = &PushNotificationManager::UpdateCheckRemoveNotifications;
  return id;
}

void PushNotificationManager::CheckProcessIsSingleNotification(NOTIFICATIONTYPE _notiType,
                                                               int _notiId) {
  // The earlier reminder has to leave both the service and notificationTimes, or a later check
  // would cancel an id that is already gone.
  if (const auto pending = singleNotifications.find(_notiType);
      pending != singleNotifications.end()) {
    notificationTimes.erase(pending->second);
    Service().Cancel(pending->second);
  }
  // NONE is not recorded, so reminders without a type do not replace one another and several can
  // be pending.
  if (_notiType != NOTIFICATIONTYPE::NONE) singleNotifications[_notiType] = _notiId;
}

void PushNotificationManager::RemoveScheduledNotification(int _notiId) { Service().Cancel(_notiId); }

void PushNotificationManager::RemoveScheduledNotification(NOTIFICATIONTYPE _notiType) {
  if (_notiType == NOTIFICATIONTYPE::NONE) return;
  if (const auto pending = singleNotifications.find(_notiType);
      pending != singleNotifications.end()) {
    Service().Cancel(pending->second);
    notificationTimes.erase(pending->second);
    // Erasing comes last because it invalidates the iterator that the two lines above read the id
    // from.
    singleNotifications.erase(pending);
  }
}

void PushNotificationManager::CancelAllNotifications() {
  Service().CancelAll();
  notificationTimes.clear();
}

void PushNotificationManager::CBSendRegistrationId(const std::string& providerName,
                                                   const std::string& registrationId) {
  pushProviderName = providerName;
  pushRegistrationId = registrationId;
}

void PushNotificationManager::UpdateCheckRemoveNotifications() {
  nextNotificationCheckTimer += engine::Time::deltaTime();
  if (nextNotificationCheckTimer < static_cast<float>(timeToNextCheckStart)) return;
  // The check disarms itself and resets its timer, so it runs once; the next
  // AddScheduledNotification arms it again.
  updateAction = nullptr;
  nextNotificationCheckTimer = 0.f;
  // The stored times stay as they were: later checks compare the same values.
  const float window = static_cast<float>(WholeSeconds(notificationMinimumDelay));
  // Ids are collected first and erased afterwards, since erasing an entry while the loop stands on
  // it would invalidate the loop's iterator.
  std::vector<int> removals;
  // The limit is in whole seconds and inclusive: a minimum delay of 30.7 gives a window of 30, so
  // a stored time of 30 is removed and 31 stays.
  for (const auto& [id, time] : notificationTimes)
    if (time <= window) removals.push_back(id);
  for (int id : removals) {
    Service().Cancel(id);
    notificationTimes.erase(id);
  }
}

// The lists of pending reminders, the texts and updateAction are not visited. Writing
// timeToNextCheckStart through a visitor moves an armed check but does not arm one.
void PushNotificationManager::VisitFields(engine::FieldVisitor& v) {
  v("nextNotificationCheckTimer", nextNotificationCheckTimer);
  v("timeToNextCheckStart", timeToNextCheckStart);
  v("notificationMinimumDelay", notificationMinimumDelay);
  v("notificationsCount", notificationsCount);
  v("notificationsEnabled", notificationsEnabled);
  v("iosNotification", iosNotification);
  v("firstNotiTime", firstNotiTime);
  v("secondNotiTime", secondNotiTime);
  v("thirdNotiTime", thirdNotiTime);
  v("pushProviderName", pushProviderName);
  v("pushRegistrationId", pushRegistrationId);
}
