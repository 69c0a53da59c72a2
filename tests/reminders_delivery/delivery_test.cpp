// `ringpaw reminders` as the systemd timer runs it, against a private session bus of its own
// (dbus-daemon) with a stand-in notification daemon that records what it is sent: a due
// reminder is shown once with its title and text, a future or cancelled one never, a repeating
// one again after its interval (the schedule is moved in the store, nobody sleeps), and with no
// bus or no daemon the run fails with one line and every reminder stays pending.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/notifications/notification_store.h"
#include "platform/notifications/stored_notification_service.h"
#include "platform/services/player_prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::NotificationStore;
using engine::StoredNotification;

// A file that can't be opened gives an empty string, not an error. StartServer and Shown rely on
// this when the record file doesn't exist yet.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The final line break adds no empty entry, so a file holding "ready" and a line break gives
// exactly one line.
std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(Slurp(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whole seconds since the epoch, the unit the tests use for triggerUtc, so now - 60 means due for
// a minute.
std::int64_t NowUtc() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A child process with the given environment; stdout and stderr go to files (or a pipe).
pid_t Spawn(std::vector<std::string> words, std::vector<std::string> env, const fs::path& out,
            const fs::path& err, int stdoutPipe = -1) {
  // Both arrays point into the strings of `words` and `env`. These are taken by value so that they
  // are writable and stay alive until the spawn call has returned. Each array must end with a null
  // pointer.
  std::vector<char*> argv, envp;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // With a pipe the child's stdout becomes a copy of its write end and `out` isn't used, which is
  // why StartBus can pass an empty path for it.
  if (stdoutPipe >= 0)
    posix_spawn_file_actions_adddup2(&actions, stdoutPipe, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = -1;
  // argv[0] must be a path, since posix_spawn doesn't search PATH. On failure the result is set to
  // -1, the value callers test with `> 0`.
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// The exit status, or -1 when it had to be killed after `seconds`.
int Wait(pid_t child, double seconds) {
  // Polls every 10 ms, because waitpid has no timeout of its own. The steady clock keeps the limit
  // right if the system time is changed during the run.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(child, SIGKILL);
      // Collects the killed child, so that it doesn't remain as a zombie.
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child ended by a signal has no exit status and also gives -1, so a crash can't be mistaken
  // for exit code 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Stop(pid_t& child) {
  // The guard matters because kill() with pid -1 would signal every process the user may signal,
  // and with 0 the test's own process group. It also makes stopping something that was never
  // started a no-op.
  if (child <= 0) return;
  kill(child, SIGTERM);
  if (Wait(child, 5) == -1) kill(child, SIGKILL);
  child = -1;
}

// With the default repeatSeconds of 0 the reminder is shown once and doesn't come back; the
// delivery fields keep their defaults.
StoredNotification Reminder(int id, std::int64_t triggerUtc, std::string title,
                            std::string body = "", std::int64_t repeatSeconds = 0) {
  StoredNotification n;
  n.id = id;
  n.triggerUtc = triggerUtc;
  n.repeatSeconds = repeatSeconds;
  n.title = std::move(title);
  n.body = std::move(body);
  return n;
}

// What one `ringpaw reminders` run left behind. An exitCode of -1 means the process didn't start,
// ran out of time or died from a signal.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Gives each test its own folder under /tmp for the saved data, the bus configuration, the record
// and the output files. A delivering test calls StartBus, which sets address_, then StartServer,
// and then runs Reminders with that address. The test prepares and checks reminders through
// Store(), which opens the same data folder that the child process is given.
class RemindersOverTheBus : public ::testing::Test {
 protected:
  RemindersOverTheBus() {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/ringpaw-rem-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    fs::create_directories(Data());
  }
  ~RemindersOverTheBus() override {
    // The server goes before the bus it is connected to, and the folder goes last, when neither
    // still writes into it. The error_code overload keeps a failed removal from throwing out of
    // the destructor.
    Stop(server_);
    Stop(bus_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path Data() const { return folder_ / "data"; }
  fs::path Record() const { return folder_ / "shown.txt"; }

  // A private session bus that activates nothing, so no real daemon can answer in the test's
  // place.
  void StartBus() {
    // The temporary stream is destroyed at the end of this statement, so the configuration is
    // flushed and closed before dbus-daemon reads it.
    std::ofstream(folder_ / "bus.conf")
        << "<busconfig><type>session</type><listen>unix:dir=" << folder_.string()
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
    // dbus-daemon prints its address to descriptor 1, which Spawn connects to this pipe.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    bus_ = Spawn({"/usr/bin/dbus-daemon", "--config-file=" + (folder_ / "bus.conf").string(),
                  "--nofork", "--print-address=1"},
                 {"PATH=/usr/bin:/bin"}, {}, folder_ / "bus.err", pipeFds[1]);
    // The test's own copy of the write end has to be closed. Otherwise a daemon that dies early
    // would not produce an end of file, and the loop below would sit out its full timeout.
    close(pipeFds[1]);
    ASSERT_GT(bus_, 0) << "dbus-daemon (package dbus-daemon) is needed";
    std::string line;
    // The address is read byte by byte up to the line break, waiting at most 10 seconds for each
    // byte. End of file or a timeout ends the loop too, and if nothing came the assertion prints
    // the daemon's error output.
    pollfd readable{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (poll(&readable, 1, 10000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
    close(pipeFds[0]);
    ASSERT_FALSE(line.empty()) << Slurp(folder_ / "bus.err");
    address_ = line;
  }

  // Needs address_, so StartBus must have run. The server writes "ready" only after it owns the
  // notification name, so waiting for that line, up to 1000 times 10 ms, keeps a run from calling
  // a daemon that isn't there yet.
  void StartServer() {
    server_ = Spawn({NOTIFICATION_SERVER, "--record", Record().string(), "--seconds", "120"},
                    {"DBUS_SESSION_BUS_ADDRESS=" + address_}, folder_ / "server.out",
                    folder_ / "server.err");
    ASSERT_GT(server_, 0);
    for (int i = 0; i < 1000 && Lines(Record()).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(Lines(Record()), std::vector<std::string>{"ready"}) << Slurp(folder_ / "server.err");
  }

  Outcome Reminders(std::optional<std::string> address, std::vector<std::string> more = {}) {
    // The environment is built from nothing, so the session bus of whoever runs the tests is never
    // inherited. With no address the variable is left unset, which is a different case from an
    // address where nobody listens.
    std::vector<std::string> env{"HOME=" + folder_.string(), "PATH=/usr/bin:/bin"};
    if (address) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + *address);
    std::vector<std::string> words{RINGPAW_EXECUTABLE, "reminders", "--data-dir", Data().string()};
    words.insert(words.end(), more.begin(), more.end());
    const pid_t child = Spawn(words, env, folder_ / "run.out", folder_ / "run.err");
    Outcome run;
    // The run gets 30 seconds. Its output is read only after it has ended, and the next run
    // overwrites both files.
    run.exitCode = child > 0 ? Wait(child, 30) : -1;
    run.out = Slurp(folder_ / "run.out");
    run.err = Slurp(folder_ / "run.err");
    return run;
  }

  // The record without its "ready" line, so index 0 is the first notification call. It is empty if
  // no server was started.
  std::vector<std::string> Shown() {
    std::vector<std::string> lines = Lines(Record());
    if (!lines.empty() && lines[0] == "ready") lines.erase(lines.begin());
    return lines;
  }

  // Opens the store anew on each call, so `Store()->...` closes it again at the end of the
  // statement. EXPECT is used because ASSERT only works in functions that return void.
  std::unique_ptr<NotificationStore> Store() {
    std::string error;
    auto store = NotificationStore::Open(engine::PlayerPrefs::FileIn(Data()), true, error);
    EXPECT_TRUE(store) << error;
    return store;
  }

  fs::path folder_;
  std::string address_;
  pid_t bus_ = -1;
  pid_t server_ = -1;
};

TEST_F(RemindersOverTheBus, ShowsADueReminderOnceAndNeverAFutureOrCancelledOne) {
  StartBus();
  StartServer();
  const std::int64_t now = NowUtc();
  {
    auto store = Store();
    store->Schedule(Reminder(2, now - 60, "Meow..", "Let's Play!"));
    store->Schedule(Reminder(3, now + 3600, "The Cats want to play!"));
    store->Schedule(Reminder(4, now - 30, "cancelled"));
    store->Cancel(4);
  }
  const Outcome first = Reminders(address_);
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, "Delivered 1 reminder.\n");
  // The fields are the call, the app name, the title, the body and the desktop-entry hint.
  EXPECT_EQ(Shown(), std::vector<std::string>{"Notify\tRingpaw\tMeow..\tLet's Play!\tringpaw"});

  const Outcome again = Reminders(address_);
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "No reminders due.\n");
  EXPECT_EQ(Shown().size(), 1u) << "delivered once";
  auto store = Store();
  // The cancelled reminder is gone, while the delivered one stays in the store with its delivery
  // time. Index 0 is id 2 and index 1 is id 3.
  ASSERT_EQ(store->All().size(), 2u);
  EXPECT_TRUE(store->All()[0].deliveredUtc);
  EXPECT_FALSE(store->All()[1].deliveredUtc) << "the future one waits";
}

TEST_F(RemindersOverTheBus, ARepeatingReminderComesBackAfterItsInterval) {
  StartBus();
  StartServer();
  // Kept in a variable because the exact next trigger time is computed from it further down.
  const std::int64_t now = NowUtc();
  Store()->Schedule(Reminder(101, now - 5, "Meow..", "x", 3600));
  EXPECT_EQ(Reminders(address_).exitCode, 0);
  EXPECT_EQ(Reminders(address_).exitCode, 0);
  EXPECT_EQ(Shown().size(), 1u) << "not again within the interval";

  // An interval passes: the schedule moves back by one interval instead of anyone waiting.
  StoredNotification next = Store()->All().at(0);
  // The next time counts from the old trigger and not from the moment of delivery: now - 5 + 3600,
  // or 3595 seconds after `now`, however long the run took.
  EXPECT_EQ(next.triggerUtc, now - 5 + 3600);
  // This brings the trigger back to now - 5, so the reminder is due again at once.
  next.triggerUtc -= 3600;
  Store()->Schedule(next);
  const Outcome later = Reminders(address_);
  EXPECT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(RemindersOverTheBus, ClosesTheShownRemindersOnceThePlayerIsBack) {
  StartBus();
  StartServer();
  Store()->Schedule(Reminder(2, NowUtc() - 1, "Meow.."));
  ASSERT_EQ(Reminders(address_).exitCode, 0);
  Store()->SetState(NotificationStore::kHideShown, 1);  // the game was started meanwhile
  const Outcome run = Reminders(address_);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1], "Close\t1");
  EXPECT_EQ(Store()->State(NotificationStore::kHideShown, 1), 0);
  // Once closed, the delivered reminder is removed from the store, and the hide request is reset
  // so that it isn't carried out twice.
  EXPECT_TRUE(Store()->All().empty());
}

// Unlike a due reminder, a hide request doesn't need the bus to succeed: the run exits with 0,
// clears the request and drops the delivered entry. The delivery is written into the store by
// hand, as no daemon takes part.
TEST_F(RemindersOverTheBus, AHideRequestWithoutABusOnlyForgetsWhatWasShown) {
  auto store = Store();
  const StoredNotification shown = Reminder(2, NowUtc() - 100, "Meow..");
  store->Schedule(shown);
  store->MarkDelivered(shown, NowUtc() - 50, 3);
  store->SetState(NotificationStore::kHideShown, 1);
  const Outcome run = Reminders(std::nullopt);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "No reminders due.\n");
  EXPECT_EQ(store->State(NotificationStore::kHideShown, 1), 0);
  EXPECT_TRUE(store->All().empty());
}

// One reminder goes through three failures in turn: no address, an address without a listener, and
// a bus without a daemon. It is never scheduled again, so the delivery at the end proves that none
// of the failures used it up.
TEST_F(RemindersOverTheBus, WithoutABusOrADaemonTheRunFailsAndTheRemindersStay) {
  Store()->Schedule(Reminder(2, NowUtc() - 1, "Meow.."));
  const Outcome noAddress = Reminders(std::nullopt);
  EXPECT_EQ(noAddress.exitCode, 1);
  EXPECT_NE(noAddress.err.find("no session bus"), std::string::npos) << noAddress.err;
  EXPECT_NE(noAddress.err.find("1 due reminder stays pending"), std::string::npos);

  // Nothing creates a socket at this path, so the address is well formed but connecting to it
  // fails.
  const Outcome nobodyThere = Reminders("unix:path=" + (folder_ / "no-bus").string());
  EXPECT_EQ(nobodyThere.exitCode, 1);
  EXPECT_NE(nobodyThere.err.find("no session bus"), std::string::npos) << nobodyThere.err;

  StartBus();  // a bus, but no notification daemon on it
  const Outcome noDaemon = Reminders(address_);
  EXPECT_EQ(noDaemon.exitCode, 1);
  EXPECT_NE(noDaemon.err.find("notification service"), std::string::npos) << noDaemon.err;
  // Counting line breaks checks that the failure is reported in exactly one line.
  EXPECT_EQ(std::count(noDaemon.err.begin(), noDaemon.err.end(), '\n'), 1) << "one line";

  ASSERT_EQ(Store()->Due(NowUtc()).size(), 1u) << "still pending";
  StartServer();
  EXPECT_EQ(Reminders(address_).exitCode, 0);
  EXPECT_EQ(Shown().size(), 1u) << "shown once the daemon is there";
}

TEST_F(RemindersOverTheBus, NothingIsShownWhileTheGameRunsOrWithRemindersSwitchedOff) {
  StartBus();
  StartServer();
  auto store = Store();
  store->Schedule(Reminder(2, NowUtc() - 1, "Meow.."));
  // Switching reminders off is not a failure: the run exits with 0 and the reminder stays due.
  store->SetState(NotificationStore::kLocalEnabled, 0);
  const Outcome off = Reminders(address_);
  EXPECT_EQ(off.exitCode, 0);
  EXPECT_NE(off.out.find("switched off"), std::string::npos) << off.out;
  EXPECT_EQ(store->Due(NowUtc()).size(), 1u) << "kept for when they are on again";

  store->SetState(NotificationStore::kLocalEnabled, 1);
  {
    // The mark exists only inside this block, so it covers exactly this one run.
    const engine::GameRunningMark playing(Data());
    const Outcome running = Reminders(address_);
    EXPECT_EQ(running.exitCode, 0);
    EXPECT_NE(running.out.find("The game is running"), std::string::npos) << running.out;
  }
  // Covers both runs above. After the second the reminder is no longer due although it was never
  // shown, in contrast to the switched-off case.
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(store->Due(NowUtc()).empty()) << "the game took it";
}

// The data folder exists but is empty. The run succeeds even without a bus, and it must not create
// the preferences file just by looking for it.
TEST_F(RemindersOverTheBus, AFolderWithoutSavedDataHasNothingToDeliver) {
  const Outcome run = Reminders(std::nullopt);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("no reminders to deliver"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(engine::PlayerPrefs::FileIn(Data())));
}

TEST_F(RemindersOverTheBus, TheGameItselfKeepsItsRemindersForTheTimer) {
  // A very first headless start of the real game (its data folder not made yet), then the list
  // of what it left for the timer.
  fs::remove_all(Data());
  const pid_t game = Spawn({RINGPAW_EXECUTABLE, "--headless", "--seconds", "1", "--data-dir",
                            Data().string()},
                           {"HOME=" + folder_.string(), "PATH=/usr/bin:/bin"},
                           folder_ / "game.out", folder_ / "game.err");
  ASSERT_EQ(Wait(game, 60), 0) << Slurp(folder_ / "game.err");
  // Listing works without a bus address, since it only reads what the game stored.
  const Outcome list = Reminders(std::nullopt, {"--list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  // Looks for each text separately, so the test doesn't depend on the order or the layout of the
  // list.
  for (const char* expected : {"\"Play now to get a new cat!\"", "\"Meow..\" \"Let's Play!\"",
                               "\"The Cats want to play!\"",
                               "\"New event is on.\" \"Beat it for a prize!\"", "Badge 0"})
    EXPECT_NE(list.out.find(expected), std::string::npos) << expected << " in\n" << list.out;
  std::vector<int> ids;
  for (const StoredNotification& n : Store()->All()) ids.push_back(n.id);
  // Exactly five reminders, in id order; a missing, additional or duplicate one fails here.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
