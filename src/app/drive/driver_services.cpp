// The world around the game: saved records, the wall clock, the log and relaunching.
#include <utility>

#include "app/drive/driver_state.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/player_prefs.h"
#include "platform/services/text.h"

namespace app::drive {

namespace {

// A record's value in text, whichever type it was saved as (the store reads another type as
// the default, so a type is the one whose two different defaults both give way).
std::optional<std::string> PrefText(const std::string& key) {
  using engine::PlayerPrefs;
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  if (PlayerPrefs::GetString(key, "a") == PlayerPrefs::GetString(key, "b"))
    return FormatString(PlayerPrefs::GetString(key));
  if (PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1))
    return FormatInt(PlayerPrefs::GetInt(key));
  return FormatFloat(PlayerPrefs::GetFloat(key));
}

// The answer to a change: ok only once it is in the file (or the in-memory store of a run
// without one).
std::string Saved() {
  const std::string& reason = engine::PlayerPrefs::UnsavedReason();
  return reason.empty() ? Ok() : Error("kept in memory, not saved: " + reason);
}

std::string Prefs(Driver::State&, const Command& c) {
  using engine::PlayerPrefs;
  const std::string& what = c[1];
  const bool hasKey = c.size() >= 3;
  const std::string key = hasKey ? c[2] : std::string();
  const auto usage = [](const char* form) { return Error(std::string("usage: prefs ") + form); };

  if (what == "keys") {
    std::vector<std::string> keys;
    for (const std::string& k : PlayerPrefs::Keys()) keys.push_back(FormatListString(k));
    return Ok(FormatList(keys));
  }
  if (what == "delete-all") {
    PlayerPrefs::DeleteAll();
    return Saved();
  }
  if (!hasKey) return usage((what + " KEY").c_str());
  if (what == "get") {
    if (c.size() != 3) return usage("get KEY");
    const std::optional<std::string> value = PrefText(key);
    return value ? Ok(*value) : Error("no saved value " + key);
  }
  if (what == "has")
    return c.size() == 3 ? Ok(FormatBool(PlayerPrefs::HasKey(key))) : usage("has KEY");
  if (what == "delete") {
    if (c.size() != 3) return usage("delete KEY");
    PlayerPrefs::DeleteKey(key);
    return Saved();
  }
  if (what == "set") {
    std::string error;
    const std::optional<std::string> value = ParseString(c.RestAfter(2), &error);
    if (!value) return Error(error);
    PlayerPrefs::SetString(key, *value);
    return Saved();
  }
  if (what == "set-int") {
    const std::optional<int> value = c.size() == 4 ? ParseInt(c[3]) : std::nullopt;
    if (!value) return usage("set-int KEY WHOLE-NUMBER");
    PlayerPrefs::SetInt(key, *value);
    return Saved();
  }
  if (what == "set-float") {
    const std::optional<float> value = c.size() == 4 ? ParseFloat(c[3]) : std::nullopt;
    if (!value) return usage("set-float KEY NUMBER");
    PlayerPrefs::SetFloat(key, *value);
    return Saved();
  }
  return Error("prefs does get, set, set-int, set-float, has, delete, delete-all or keys");
}

std::string ClockCommand(Driver::State& s, const Command& c) {
  using engine::Clock;
  const std::string& what = c[1];
  if (what == "get" && c.size() == 2) return Ok(engine::text::FormatDateTime(Clock::Now()));
  if (what == "system" && c.size() == 2) {
    Clock::UseSystem();
    s.clockSetByDriver = false;
    return Ok();
  }
  if (what == "set") {
    const std::optional<engine::DateTime> time = engine::text::ParseDateTime(c.RestAfter(1));
    if (!time) return Error("clock set wants a local time YYYY-MM-DD HH:MM:SS");
    Clock::Set(*time);
    s.clockSetByDriver = true;
    return Ok();
  }
  if (what == "advance" && c.size() == 3) {
    const std::optional<double> seconds = ParseDouble(c[2]);
    if (!seconds) return Error("clock advance wants seconds (negative goes back)");
    // The running system clock cannot be moved: stop it where it is, then move it.
    if (!Clock::IsSet()) Clock::Set(Clock::Now());
    s.clockSetByDriver = true;
    if (!Clock::Advance(*seconds))
      return Error("clock advance would leave the years 1 to 9999; the clock stays at " +
                   engine::text::FormatDateTime(Clock::Now()));
    return Ok();
  }
  return Error(
      "usage: clock set YYYY-MM-DD HH:MM:SS | clock advance SECONDS | clock get | "
      "clock system");
}

std::string Log(Driver::State& s, const Command&) {
  std::vector<std::string> lines;
  std::size_t dropped = 0;
  {
    const std::lock_guard lock(s.logMutex);
    lines.swap(s.logLines);
    dropped = std::exchange(s.droppedLogLines, 0);
  }
  std::string out;
  if (dropped) out = "(" + std::to_string(dropped) + " earlier lines dropped)";
  for (const std::string& line : lines) {
    if (!out.empty()) out += " | ";
    out += EscapeLine(line);
  }
  return Ok(out);
}

// As the phone sending the game to the background and bringing it back (the desktop game
// reports a minimised or unfocused window the same way).
std::string Pause(Driver::State&, const Command&) {
  engine::Application::RaisePause(true);
  return Ok();
}
std::string Resume(Driver::State&, const Command&) {
  engine::Application::RaisePause(false);
  return Ok();
}

// As the player quitting and launching again: the scene goes, the saved data is closed and
// read back from disk, game time starts at 0. The wall clock, if set, stays as it is.
std::string Restart(Driver::State& s, const Command&) {
  s.EndGame();
  s.StartGame();
  return Ok();
}

}  // namespace

void AddServiceCommands(std::vector<CommandSpec>& commands) {
  commands.insert(
      commands.end(),
      {
          {"prefs", "prefs get|set|set-int|set-float|has|delete|delete-all|keys [KEY [VALUE]]", 1,
           -1, Prefs},
          {"clock",
           "clock set YYYY-MM-DD HH:MM:SS | clock advance SECONDS | clock get | clock system", 1,
           -1, ClockCommand},
          {"log", "log", 0, 0, Log},
          {"pause", "pause", 0, 0, Pause},
          {"resume", "resume", 0, 0, Resume},
          {"restart", "restart", 0, 0, Restart},
      });
}

}  // namespace app::drive
