// ringpaw: the game and its tools in one executable.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/drive/drive_main.h"
#include "app/headless_play.h"
#include "app/reminders_command.h"
#include "app/sim/sim.h"
#include "platform/services/application.h"
#ifdef RINGPAW_HAS_DESKTOP
#include "app/desktop_play.h"
#endif

namespace {

#ifdef RINGPAW_HAS_DESKTOP
// Only asks whether either variable is in the environment, for X11 or for Wayland; no connection
// to a display is tried here.
bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }
#endif

}  // namespace

// Binds each option to the local variable it fills, parses once, then hands over to one runner
// whose return value becomes the exit code. The locals must outlive the parse, because CLI11 keeps
// references to them and writes through them while it parses.
int main(int argc, char** argv) {
  CLI::App cli{"Ringpaw: cats on bumper rings knock each other off a floating map."};
  // Zero is allowed, so a bare ringpaw plays; naming two subcommands is refused.
  cli.require_subcommand(0, 1);
  cli.set_version_flag("--version", "ringpaw " + std::string(engine::Application::version()));

  // Stays empty unless a seed is given, which keeps a run without a seed apart from a run with
  // seed 0.
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  bool headless = false;
  bool autoStart = false;
  std::vector<std::string> screenshots;
  double headlessSeconds = 2.0;
  // Zero means that no timing was asked for: the check on --frame-stats accepts only values above
  // zero.
  int frameStats = 0;
  double frameStatsAfter = 0.0;
  std::string adverts = "none";
  bool noAnalytics = false;
  bool cheats = false;
  // The advert channel, analytics and the testers' panel, for play and drive alike.
  auto addServiceOptions = [&adverts, &noAnalytics, &cheats](CLI::App& c) {
    c.add_option("--ads", adverts,
                 "none (default: rewarded actions are granted at once) or demo (a desktop stand-in "
                 "for the publisher's SDK that shows its own adverts)")
        ->check(CLI::IsMember({"none", "demo"}));
    c.add_flag("--no-analytics", noAnalytics, "Record no analytics events");
    c.add_flag("--cheats", cheats,
               "The testers' panel: a DEV button on the main menu and F1 (maps, coins, cats, "
               "clearing all data, A/S/D for game speed)");
  };
  auto* play = cli.add_subcommand("play", "Play the game (the default)");
  // The same variables are bound on the top level and on play, so "ringpaw --headless" and
  // "ringpaw play --headless" come out alike. An option meant for both spellings belongs inside
  // this loop.
  for (CLI::App* c : {&cli, play}) {
    app::AddSeedOption(*c, seed, "Seed for a reproducible run");
    c->add_option("--data-dir", dataDir, "Where saved data lives (default: ~/.local/share/ringpaw)");
    c->add_flag("--headless", headless, "Run without a window");
    c->add_flag("--auto-start", autoStart, "Press the start button once the main menu is up");
    c->add_option("--screenshot", screenshots,
                  "SECONDS:FILE.png - write a screenshot then (repeatable); exits after the last")
        ->check(app::ScreenshotArgument());
    c->add_option("--seconds", headlessSeconds, "Headless: game seconds to run after start-up")
        ->check(app::FiniteNumber())
        ->check(CLI::NonNegativeNumber);
    c->add_option("--frame-stats", frameStats,
                  "N - play N frames, print their timing in one line and exit")
        ->check(CLI::PositiveNumber);
    c->add_option("--frame-stats-after", frameStatsAfter,
                  "SECONDS - start counting frames this long after the window opens")
        ->check(app::FiniteNumber())
        ->check(CLI::NonNegativeNumber);
    addServiceOptions(*c);
  }
  bool driveWindow = false;
  auto* drive = cli.add_subcommand(
      "drive", "Automation driver: one command per line on stdin, one answer per line on stdout");
  drive->add_flag("--window", driveWindow, "Play in the desktop window (needed for screenshots)");
  // A subcommand parses its own options, so the shared ones are registered again here. They can
  // fill the same variables as play's because only one subcommand can be chosen.
  app::AddSeedOption(*drive, seed, "Seed for a reproducible run");
  drive->add_option("--data-dir", dataDir,
                    "Where saved data lives (default: ~/.local/share/ringpaw)");
  addServiceOptions(*drive);
  app::sim::SimOptions simOptions;
  auto* sim =
      cli.add_subcommand("sim", "Play whole matches headless with an autopilot and sum them up");
  app::sim::AddSimOptions(*sim, simOptions);
  app::RemindersOptions remindersOptions;
  CLI::App* reminders = app::AddRemindersCommand(cli, remindersOptions);
  // A value ends the run with that exit code; an empty result lets it go on. The subcommand tests
  // and the option variables below mean something only after this call.
  if (const std::optional<int> exitCode = app::ParseCommandLine(cli, argc, argv)) return *exitCode;
  // A CLI::App converts to true when it was named on the command line. play is not tested, since
  // it and a bare command both run on to the end of this function.
  if (*sim) return app::sim::RunSim(simOptions);
  if (*reminders) return app::RunReminders(remindersOptions);

  if (*drive) {
    app::drive::DriveOptions options;
    options.session.seed = seed;
    options.session.dataDirectory = dataDir;
    // IsMember lets through just none and demo, so whatever is not demo can be taken as none.
    options.session.adverts = adverts == "demo" ? app::AdvertChannel::kDemo : app::AdvertChannel::kNone;
    options.session.analytics = !noAnalytics;
    options.session.cheats = cheats;
    options.window = driveWindow;
    return app::drive::RunDrive(options);
  }

  app::SessionOptions session;
  session.seed = seed;
  session.dataDirectory = dataDir;
  session.adverts = adverts == "demo" ? app::AdvertChannel::kDemo : app::AdvertChannel::kNone;
  session.analytics = !noAnalytics;
  session.cheats = cheats;

#ifdef RINGPAW_HAS_DESKTOP
  // Has to come before the front end is chosen: without a display the code below would go on to a
  // headless run, which is handed no frame count. With --frame-stats 300 --headless, for example,
  // this line is printed and the exit code is 2.
  if (frameStats > 0 && (headless || !HasDisplay())) {
    std::fprintf(stderr, "ringpaw: --frame-stats times the window's frames and needs a display\n");
    return 2;
  }
  if (!headless && HasDisplay()) {
    app::DesktopOptions desktop;
    desktop.session = session;
    desktop.autoStart = autoStart;
    desktop.frameStats = frameStats;
    desktop.frameStatsAfter = frameStatsAfter;
    // Splits each text into its time and its file, so 3:menu.png is due at 3 seconds; the order of
    // the command line is kept.
    for (const std::string& s : screenshots) {
      app::Screenshot shot;
      std::string file;
      app::ParseScreenshot(s, &shot.atSeconds, &file);  // checked when the line was parsed
      shot.file = file;
      desktop.screenshots.push_back(shot);
    }
    return app::RunDesktop(desktop);
  }
  // A windowed run has already returned, so without --headless only a missing display leads here.
  if (!headless) std::printf("No display found: running the game headless.\n");
#else
  if (!headless) std::printf("This build has no desktop front end: running the game headless.\n");
#endif
  return app::RunHeadless(session, headlessSeconds);
}
