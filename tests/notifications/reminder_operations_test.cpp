// The notification manager's operations as a script calls them: types by name, results and
// the bookkeeping as text, and a clear refusal for a type that does not exist.
#include <gtest/gtest.h>

#include "app/drive/operations.h"
#include "content/scene_parts.h"
#include "notifications/push_notification_manager.h"
#include "support/game_fixture.h"

namespace {

using app::drive::OperationOutcome;
using app::drive::OperationTable;

// Base classes and members are built before this class's constructor body runs, so the manager
// declared at the bottom is already in the scene when the frame is stepped. Moving the step into
// an earlier place would run that frame without the manager.
class ReminderOperations : public testsupport::GameFixture {
 protected:
  ReminderOperations() { runner().Step(); }

  // Goes through the operation table for each call, so a misspelt operation name comes back as a
  // failed outcome with its name in the text and not as a crash.
  OperationOutcome Call(const char* name, std::vector<std::string> args) {
    const OperationTable::Entry* entry =
        OperationTable::Game().Find(PushNotificationManager::kTypeName, name);
    if (!entry) return OperationOutcome::Failed(std::string("no operation ") + name);
    return entry->call(manager, args);
  }

  PushNotificationManager& manager = content::BuildPushNotificationManager(
      scene(), {.firstNotiTime = 100, .secondNotiTime = 200, .thirdNotiTime = 300});
};

TEST_F(ReminderOperations, ScheduleByTypeNameAndReadTheBookkeeping) {
  EXPECT_EQ(Call("AddScheduledNotification", {"MISSION", "60", "true", "0"}).text, "100");
  // The second MISSION reminder is turned away with -1 and uses up no id: the next accepted call
  // gets 101, not 102.
  EXPECT_EQ(Call("AddScheduledNotification", {"MISSION", "9", "true", "0"}).text, "-1");
  EXPECT_EQ(Call("AddScheduledNotificationWithTexts", {"NONE", "Hi", "there", "30", "false", "0"})
                .text,
            "101");
  // Each entry is id:seconds. The refused call with 9 seconds leaves no trace here.
  EXPECT_EQ(Call("notificationTimes", {}).text, "[100:60, 101:30]");
  // Only the call that passed "true" is recorded by type; the NONE reminder passed "false" and is
  // absent.
  EXPECT_EQ(Call("singleNotifications", {}).text, "[MISSION:100]");

  EXPECT_TRUE(Call("RemoveScheduledNotificationOfType", {"MISSION"}).ok);
  EXPECT_EQ(Call("singleNotifications", {}).text, "[]");
  EXPECT_TRUE(Call("SetIOSNotification", {"2"}).ok);
  EXPECT_EQ(manager.iosNotification, 2);
}

TEST_F(ReminderOperations, RefuseATypeThatDoesNotExistOrWrongArguments) {
  const OperationOutcome unknown = Call("AddScheduledNotification", {"GOLD", "60", "true", "0"});
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.text.find("GOLD is not a notification type"), std::string::npos);
  // Here the argument is at fault: "soon" stands where the other calls pass a number of seconds.
  EXPECT_FALSE(Call("AddScheduledNotification", {"NEW", "soon", "true", "0"}).ok);
  EXPECT_FALSE(Call("CheckProcessIsSingleNotification", {"NEW"}).ok);
  // Looked at after all three refusals, so a call that scheduled first and complained afterwards
  // would be caught.
  EXPECT_TRUE(notifications().pending.empty()) << "nothing scheduled by a refused call";
}

}  // namespace
