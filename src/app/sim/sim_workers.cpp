/*
 * Plays a numbered batch of matches, in the calling process or on forked children, and gathers the
 * outcomes in index order. Each worker draws indices from a SharedCounter and reports in text
 * lines: "S worker index" when a match begins and "O index ..." with the encoded outcome when it
 * ends. With one worker the lines go straight to the lambda `heard`; otherwise they cross one pipe
 * per child, which the parent polls. The parent reads the pipes first, then waits for the
 * children, and only then releases the shared memory and collects the results.
 */
#include "app/sim/sim_workers.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <thread>

namespace app::sim {

namespace {

// What the workers share: the next match to take, and whether to take no more.
struct SharedCounter {
  // Runs past the match count, since each worker that finds the batch used up has drawn one index
  // too many.
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
};
// An atomic that is not lock-free may use a lock kept in each process's own memory, which would
// not hold back the other processes.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the counter lives in memory shared between processes");

// Strings travel as hexadecimal, so a line never holds a blank or a line break of its own.
std::string Hex(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out = "x";  // never empty, so an empty string is still one word
  for (unsigned char c : text) {
    // High four bits first, then the low four: "A" is 0x41 and travels as "x41".
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Starts at 1 to skip the leading x, so a bare "x" gives back the empty string.
std::string Unhex(const std::string& word) {
  std::string out;
  for (std::size_t i = 1; i + 1 < word.size(); i += 2)
    out += static_cast<char>(std::stoi(word.substr(i, 2), nullptr, 16));
  return out;
}

// Doubles in C's hexadecimal form, so they come back bit for bit.
std::string Exact(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%a", value);
  return buffer;
}

// The order of the fields is a contract with Decode, so a new field has to go in the same position
// in both. The number of errors precedes their pairs, which tells Decode how many to read.
std::string Encode(int index, const MatchOutcome& o) {
  const MatchRecord& r = o.record;
  std::ostringstream line;
  line << "O " << index << ' ' << o.played << ' ' << Hex(o.reason) << ' ' << Hex(r.mapId) << ' '
       << r.cats << ' ' << r.decided << ' ' << r.timedOut << ' ' << r.place << ' '
       << r.playerEliminations << ' ' << r.eliminations << ' ' << r.eliminationsWithoutHitter << ' '
       << Exact(r.matchSeconds) << ' ' << Exact(r.simulatedSeconds) << ' ' << r.frames << ' '
       << r.coin << ' ' << Exact(r.exp) << ' ' << r.rank << ' ' << r.grandPrixCompleted << ' '
       << o.errorLines << ' ' << o.errors.size();
  for (const auto& [text, times] : o.errors) line << ' ' << times << ' ' << Hex(text);
  line << '\n';
  return line.str();
}

// Expects the leading "O" to have been read already. On false the outcome may be partly filled and
// should be dropped.
bool Decode(std::istringstream& in, int* index, MatchOutcome* o) {
  MatchRecord& r = o->record;
  // The floating-point fields are read as words and parsed by strtod and strtof, because stream
  // extraction cannot be relied on for the hexadecimal form.
  std::string reason, mapId, matchSeconds, simulatedSeconds, exp;
  std::size_t distinct = 0;
  in >> *index >> o->played >> reason >> mapId >> r.cats >> r.decided >> r.timedOut >> r.place >>
      r.playerEliminations >> r.eliminations >> r.eliminationsWithoutHitter >> matchSeconds >>
      simulatedSeconds >> r.frames >> r.coin >> exp >> r.rank >> r.grandPrixCompleted >>
      o->errorLines >> distinct;
  if (!in) return false;
  o->reason = Unhex(reason);
  r.mapId = Unhex(mapId);
  r.matchSeconds = std::strtod(matchSeconds.c_str(), nullptr);
  r.simulatedSeconds = std::strtod(simulatedSeconds.c_str(), nullptr);
  r.exp = std::strtof(exp.c_str(), nullptr);
  for (std::size_t i = 0; i < distinct; ++i) {
    int times = 0;
    std::string text;
    in >> times >> text;
    o->errors.emplace_back(Unhex(text), times);
  }
  // A missing or malformed count or word puts the stream in a failed state, so a list of errors
  // cut short is refused here.
  return static_cast<bool>(in);
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    // A pipe may accept only part of the text, so the loop goes on from what was sent; an
    // interrupted call is simply repeated.
    const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// The worker's loop: take an index, play it, report it. `report` sends one line.
template <class Report>
void TakeMatches(SharedCounter& shared, int count, int worker, const PlayOne& play,
                 Report report) {
  // The flag is checked only before an index is drawn, so a match already begun runs to its end
  // and is reported.
  while (!shared.stop.load()) {
    // fetch_add gives each index to one worker only. With 3 matches and 2 workers, 0, 1 and 2 are
    // played, and drawing 3 and 4 ends the two loops.
    const int index = shared.next.fetch_add(1);
    if (index >= count) break;
    // Sent before playing, so that the parent can name the match if the worker dies in it.
    report("S " + std::to_string(worker) + ' ' + std::to_string(index) + '\n');
    const MatchOutcome outcome = play(index);
    if (!outcome.played) shared.stop.store(true);
    report(Encode(index, outcome));
  }
}

// The parent's view of one child. A pid of -1 means it was never started; fd goes back to -1 when
// its pipe is closed, while the pid is kept for waitpid.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;  // read but not yet a whole line
  int playing = -1;
};

// The outcomes by index, up to and including the first match that was not played.
void Collect(std::map<int, MatchOutcome>& byIndex, std::vector<MatchOutcome>* outcomes) {
  outcomes->clear();
  for (auto& [index, outcome] : byIndex) {
    // The map runs in ascending order, so a gap shows as an index ahead of the size: with 0, 1 and
    // 3 present, only 0 and 1 are kept.
    if (index != static_cast<int>(outcomes->size())) break;
    const bool played = outcome.played;
    outcomes->push_back(std::move(outcome));
    if (!played) break;
  }
}

}  // namespace

int DefaultWorkerCount() {
  // The library may return 0 when it cannot tell the number of processors.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

bool PlayOnWorkers(int count, int workers, const std::function<void()>& setUp,
                   const PlayOne& play, std::vector<MatchOutcome>* outcomes, std::string* error,
                   const WorkersProgress& progress) {
  // No more workers than matches: 8 workers for 3 matches become 3. A count of 0 gives one worker,
  // which plays nothing.
  workers = std::max(1, std::min(workers, count));
  std::map<int, MatchOutcome> byIndex;
  std::vector<int> playing(static_cast<std::size_t>(workers), -1);
  int done = 0;

  // Lines from a worker, wherever it runs.
  auto heard = [&](const std::string& line) {
    std::istringstream in(line);
    char kind = 0;
    in >> kind;
    if (kind == 'S') {
      int worker = 0, index = 0;
      in >> worker >> index;
      if (worker >= 0 && worker < workers) playing[static_cast<std::size_t>(worker)] = index;
    } else if (kind == 'O') {
      int index = 0;
      MatchOutcome outcome;
      if (!Decode(in, &index, &outcome)) return false;
      // An "O" line carries no worker number, so the worker is found by the index it was playing.
      for (int& p : playing)
        if (p == index) p = -1;
      byIndex[index] = std::move(outcome);
      ++done;
    } else {
      return false;
    }
    if (progress) progress(playing, done);
    return true;
  };

  // With one worker nothing is forked: setUp and the matches run here, and whatever they change
  // stays in this process.
  if (workers == 1) {
    SharedCounter shared;
    if (setUp) setUp();
    TakeMatches(shared, count, 0, play, [&](const std::string& line) { heard(line); });
    Collect(byIndex, outcomes);
    return true;
  }

  // MAP_SHARED keeps the same memory visible across fork. A private mapping would give each child
  // its own counter, and each would play the whole batch.
  void* memory = ::mmap(nullptr, sizeof(SharedCounter), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    if (error) *error = std::string("cannot share memory with the workers: ") + std::strerror(errno);
    return false;
  }
  // Built before the first fork, so the children all start from the same counter at 0.
  auto* shared = new (memory) SharedCounter;
  std::vector<Worker> pool(static_cast<std::size_t>(workers));
  std::fflush(stdout);  // or a worker would print what this process still holds
  std::fflush(stderr);
  bool ok = true;
  for (int w = 0; w < workers && ok; ++w) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
      if (error) *error = std::string("cannot start a worker: ") + std::strerror(errno);
      // Workers already running finish their current match and take no more; the code below still
      // reads their lines and waits for them.
      shared->stop.store(true);
      ok = false;
      break;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipeFds[0]);
      // Drops the inherited read ends of earlier workers' pipes. While a copy stays open here,
      // those workers would not notice that the parent had closed its own.
      for (int other = 0; other < w; ++other) ::close(pool[static_cast<std::size_t>(other)].fd);
      if (setUp) setUp();
      // After one failed write the later lines are dropped, and exit code 3 tells the parent about
      // it.
      bool writing = true;
      TakeMatches(*shared, count, w, play, [&](const std::string& line) {
        writing = writing && WriteAll(pipeFds[1], line);
      });
      ::close(pipeFds[1]);
      // _exit does not flush stdio and skips the exit handlers and static destructors inherited
      // from the parent, so the output is flushed by hand.
      std::fflush(stdout);
      ::_exit(writing ? 0 : 3);
    }
    ::close(pipeFds[1]);
    // The parent's write end has to be closed by now: while it were open, reading would never
    // reach end of file, and later children would inherit it.
    if (pid < 0) {
      ::close(pipeFds[0]);
      if (error) *error = std::string("cannot start a worker: ") + std::strerror(errno);
      shared->stop.store(true);
      ok = false;
      break;
    }
    pool[static_cast<std::size_t>(w)] = {pid, pipeFds[0], {}, -1};
  }

  // Read every worker's lines until all have closed their pipes.
  std::vector<pollfd> watched;
  for (;;) {
    // Built anew each round, so a pipe closed in the last one is no longer polled.
    watched.clear();
    for (const Worker& worker : pool)
      if (worker.fd >= 0) watched.push_back({worker.fd, POLLIN, 0});
    if (watched.empty()) break;
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (const pollfd& p : watched) {
      // A hang-up sets revents too, even without data; the read then returns 0 and the pipe is
      // closed below.
      if (p.revents == 0) continue;
      Worker* worker = nullptr;
      for (Worker& candidate : pool)
        if (candidate.fd == p.fd) worker = &candidate;
      char buffer[4096];
      const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(worker->fd);
        worker->fd = -1;
        continue;
      }
      worker->pending.append(buffer, static_cast<std::size_t>(n));
      // A read can end in the middle of a line: after "S 0 1\nO 1 " the first line is handled and
      // "O 1 " waits for the rest.
      for (std::size_t end; (end = worker->pending.find('\n')) != std::string::npos;) {
        const std::string line = worker->pending.substr(0, end);
        worker->pending.erase(0, end + 1);
        // Only the first bad line is reported, but reading goes on, so the workers do not block on
        // a full pipe.
        if (!heard(line) && ok) {
          if (error) *error = "a worker sent a line that makes no sense: " + line;
          ok = false;
        }
      }
    }
  }
  for (std::size_t w = 0; w < pool.size(); ++w) {
    // Slots that were never filled still hold -1, and waitpid would take that as any child.
    if (pool[w].pid <= 0) continue;
    int status = 0;
    while (::waitpid(pool[w].pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!clean && ok) {
      // Only an "O" line clears this entry, so it still names the match that was cut off. Index 4
      // is reported as match 5.
      const int stoppedAt = playing[w];
      std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                            : "exit code " + std::to_string(WEXITSTATUS(status));
      if (error)
        *error = "a worker stopped with " + how +
                 (stoppedAt >= 0 ? " while playing match " + std::to_string(stoppedAt + 1) : "");
      ok = false;
    }
  }
  // An object made by placement new needs its destructor called by hand before the memory goes.
  shared->~SharedCounter();
  ::munmap(memory, sizeof(SharedCounter));
  // Also done after a failure, so the caller gets the unbroken leading part of the outcomes along
  // with false.
  Collect(byIndex, outcomes);
  // Every match asked for is there unless one was not played or a worker failed.
  if (ok && static_cast<int>(outcomes->size()) < count &&
      (outcomes->empty() || outcomes->back().played)) {
    if (error) *error = "the workers left matches unplayed";
    ok = false;
  }
  return ok;
}

}  // namespace app::sim
