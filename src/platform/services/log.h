#pragma once
// The engine's log: plain text lines at two levels. Game code only ever writes to it; where the
// lines go (stderr, nowhere, a test's capture) is decided by whoever owns the process.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { kInfo, kError };

// Receives every line. Called on the thread that logged, so a sink must be thread-safe if lines
// can come from more than one thread (the native SDK's callback thread may log).
using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
 public:
  static void Info(std::string_view line) { Write(LogLevel::kInfo, line); }
  static void Error(std::string_view line) { Write(LogLevel::kError, line); }
  static void Write(LogLevel level, std::string_view line);

  // Installs a sink and returns the one it replaces. An empty sink drops every line.
  static LogSink SetSink(LogSink sink);
  static void Silence() { SetSink(nullptr); }
  // The default: "[info] ..." / "[error] ..." on stderr, one line per call.
  static void UseStderr();
  static void WriteToStderr(LogLevel level, std::string_view line);

  struct Line {
    LogLevel level;
    std::string text;
  };

  // Collects every line logged while it lives, then puts the previous sink back.
  // Captures nest (restore in reverse order of creation, as scopes do).
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> Lines() const;
    std::size_t Count(LogLevel level) const;
    // True when a line of that level contains the fragment.
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear();

   private:
    struct State;
    std::shared_ptr<State> state_;
    LogSink previous_;
  };
};

}  // namespace engine
