/*
 * Answers text commands against a running game. Execute skips blank and comment lines, splits the
 * rest into words, finds the command in a table built once and runs its handler on the shared
 * State. The constructor installs the log sink before it starts the game, and the destructor ends
 * the game before it puts the previous sink back, so log lines from both ends are still caught.
 */
#include "app/drive/driver.h"

#include <algorithm>

#include "app/drive/driver_state.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"

namespace app::drive {

namespace {

const std::vector<CommandSpec>& Commands() {
  static const std::vector<CommandSpec> commands = [] {
    std::vector<CommandSpec> all;
    AddFrameCommands(all);
    AddSceneCommands(all);
    AddServiceCommands(all);
    // Runs only once the table is complete, so the list includes help and quit themselves.
    all.push_back({"help", "help", 0, 0, [](Driver::State&, const Command&) {
                     std::string usages;
                     for (const CommandSpec& c : Commands()) {
                       if (!usages.empty()) usages += " | ";
                       usages += c.usage;
                     }
                     return Ok(usages);
                   }});
    all.push_back({"quit", "quit", 0, 0, [](Driver::State& s, const Command&) {
                     // Only sets the flag, so this command still gets its answer; the game itself
                     // ends in the destructor.
                     s.finished = true;
                     return Ok();
                   }});
    return all;
  }();
  return commands;
}

const CommandSpec* FindCommand(std::string_view name) {
  for (const CommandSpec& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
// count as control bytes.
bool IsControl(char c) {
  return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
}

// Every answer is one line, whatever a value held: a control byte that a handler let through
// unescaped is escaped here, in the protocol's forms.
std::string OneLine(std::string answer) {
  if (std::none_of(answer.begin(), answer.end(), IsControl)) return answer;
  std::string out;
  // Only control bytes go through EscapeLine, so what a handler has already escaped is not escaped
  // twice.
  for (char c : answer) out += IsControl(c) ? EscapeLine(std::string_view(&c, 1)) : std::string(1, c);
  return out;
}

}  // namespace

void Driver::State::StartGame() {
  engine::Application::ClearQuitRequest();
  OpenSession(options.session);
  LoadMainScene(host->StartScene(), /*withMeshes=*/true, "Main", host->playsSound());
}

void Driver::State::EndGame() {
  fingers.clear();
  host->EndScene();
  CloseSession();
  // A game launched again starts in front, whatever the last one was told.
  engine::Application::RaisePause(false);
}

bool Driver::State::GameEnded() const {
  return host->closeRequested() || engine::Application::quitRequested();
}

// Meaningful only once GameEnded() is true: with neither cause present it would still name the
// window.
std::string Driver::State::EndReason() const {
  return engine::Application::quitRequested() ? "the game has quit" : "the window was closed";
}

// The check after the loop catches a game that ends during its last frame: RunFrames(3) then
// returns false though all three ran. A count of 0 runs nothing and just reports the state.
bool Driver::State::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    if (GameEnded()) return false;
    host->RunFrame();
  }
  return !GameEnded();
}

Driver::Driver(DriverOptions options) : Driver(std::move(options), MakeHeadlessHost()) {}

Driver::Driver(DriverOptions options, std::unique_ptr<GameHost> host)
    : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
  state_->host = std::move(host);
  State* state = state_.get();
  // The sink holds a plain pointer to the State, so the destructor has to replace it before state_
  // is destroyed.
  state_->previousSink =
      engine::Log::SetSink([state](engine::LogLevel level, std::string_view text) {
        std::string line = level == engine::LogLevel::kError ? "[error] " : "[info] ";
        line += text;
        if (state->options.echoLogToStderr) engine::Log::WriteToStderr(level, text);
        const std::lock_guard lock(state->logMutex);
        // At the limit the oldest line makes room for the new one, and the counter records the
        // loss under the same lock.
        if (state->logLines.size() >= kMaxLogLines) {
          state->logLines.erase(state->logLines.begin());
          ++state->droppedLogLines;
        }
        state->logLines.push_back(std::move(line));
      });
  state_->StartGame();
}

Driver::~Driver() {
  state_->EndGame();
  engine::Log::SetSink(std::move(state_->previousSink));
  if (!state_->options.session.dataDirectory.empty()) engine::Application::SetDataDirectory({});
  if (state_->clockSetByDriver) engine::Clock::UseSystem();
}

void Driver::Idle() {
  state_->host->Idle();
}

bool Driver::finished() const {
  return state_->finished || state_->GameEnded();
}

engine::Scene& Driver::scene() {
  return state_->scene();
}

std::optional<std::string> Driver::Execute(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == '#') return std::nullopt;
  if (finished()) return Error("the game has quit");
  Command command{line, {}};
  std::string error;
  if (!SplitWords(line, &command.words, &error)) return Error(error);
  const CommandSpec* spec = FindCommand(command[0]);
  if (!spec) return Error("unknown command " + command[0] + " (help lists them)");
  const int args = static_cast<int>(command.size()) - 1;
  // A negative maxArgs means no upper limit. "help me" has 1 argument against a maximum of 0, so
  // it gets the usage text.
  if (args < spec->minArgs || (spec->maxArgs >= 0 && args > spec->maxArgs))
    return Error(std::string("usage: ") + spec->usage);
  return OneLine(spec->handler(*state_, command));
}

}  // namespace app::drive
