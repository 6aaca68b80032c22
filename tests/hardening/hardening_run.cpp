// SPDX-License-Identifier: GPL-2.0-or-later
// The hardening tests' runner: the game under a wrapper command or hit by a signal on a given
// screen, with the same environment as the ordinary end-to-end runner.
#include "hardening_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "support/test_paths.h"

namespace hardening {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Counted from the start of the run and covering the wrapper too.
constexpr auto kHangLimit = 120s;

// Without a wrapper the game is run directly. In a wrapper, the word {binary} becomes several
// arguments, the game and each of its own, while {game} inside a longer word becomes one quoted
// string. So "sh", "-c", "ulimit -f 1; {game}" remains three arguments, the last of them for the
// shell to split.
std::vector<std::string> CommandLine(const WrappedRun& run) {
  if (run.wrapper.empty()) {
    std::vector<std::string> argv{testing_paths::kBinary};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    return argv;
  }
  std::vector<std::string> argv;
  for (std::string word : run.wrapper) {
    if (word == "{binary}") {
      argv.push_back(testing_paths::kBinary);
      argv.insert(argv.end(), run.args.begin(), run.args.end());
      continue;
    }
    for (size_t at; (at = word.find("{game}")) != std::string::npos;)
      word.replace(at, 6, QuotedGame(run.args));
    argv.push_back(word);
  }
  return argv;
}

// The pointer arrays refer to the strings of argv and env, and they are built before the fork so
// that the child only has system calls left to make. A failed fork comes back as -1, which Run
// checks.
pid_t Start(const fs::path& dir, const std::vector<std::string>& argv,
            const std::vector<std::string>& env, int out, int err) {
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);  // the wrapper and the game form a group that a hang can kill whole
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    const int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, STDIN_FILENO);
    // 126 and 127 follow the shell's convention for a command that could not be run or found.
    // _exit keeps the child from running the test program's exit handlers or flushing its buffers
    // a second time.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// The game itself: the wrapper's last descendant is the process the signal is meant for.
pid_t GameProcess(pid_t started) {
  pid_t current = started;
  // Follows the first child at each level, at most four levels down, and stops at a process
  // without children. Run without a wrapper, the started process is normally the answer itself.
  for (int depth = 0; depth < 4; ++depth) {
    std::ifstream children("/proc/" + std::to_string(current) + "/task/" + std::to_string(current) +
                           "/children");
    pid_t child = 0;
    if (!(children >> child)) break;
    current = child;
  }
  return current;
}

}  // namespace

// Directories get a fixed marker and are not entered, so a snapshot shows that they exist but not
// what is in them.
Files FilesIn(const fs::path& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? e2e::ReadFile(entry.path()) : "<directory>";
  return files;
}

// The first loop finds files changed or gone in b, the second those new in b, so no name is listed
// twice. With a = {x:1, y:2} and b = {x:1, y:3, z:4} the result is y, z.
std::vector<std::string> Differences(const Files& a, const Files& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a)
    if (!b.contains(name) || b.at(name) != bytes) names.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.contains(name)) names.push_back(name);
  return names;
}

// The last line gets its line end as well.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Makes 75 lines: 10 entries of three, 15 of two, 5 of three. TopTenLinesKept computes positions
// from this layout, so the two must change together.
std::vector<std::string> TopTenLines() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 10; ++i)
    for (const std::string& value :
         {"Jumper " + std::to_string(i), std::to_string(i), std::to_string(1000 + i)})
      lines.push_back(value);
  for (int h = 0; h < 15; ++h)
    for (const std::string& value : {"Holder " + std::to_string(h), std::to_string(100 + h)})
      lines.push_back(value);
  for (int i = 11; i <= 15; ++i)
    for (const std::string& value :
         {"Team " + std::to_string(i), std::to_string(i - 10), std::to_string(2000 + i)})
      lines.push_back(value);
  return lines;
}

std::vector<std::string> TopTenLinesKept(size_t kept) {
  std::vector<std::string> lines = TopTenLines();
  for (size_t i = kept; i < lines.size(); ++i) {
    // Name lines: 3i - 2 in the top ten, 31 + 2h in the hill records, 28 + 3i in the teams.
    const size_t line = i + 1;
    const bool name = line <= 30 ? line % 3 == 1 : line <= 60 ? line % 2 == 1 : line % 3 == 1;
    lines[i] = name ? "" : "0";
  }
  return lines;
}

std::vector<std::string> ConfigLines() {
  return {"1", "1", "0", "1", "1", "20", "Sisu", "4", "Anna", "Bert", "Carl", "Dora"};
}

// Any screen of the run counts, not just the last.
bool Outcome::Shows(const std::string& text) const {
  for (const e2e::Snapshot& snapshot : snapshots)
    if (snapshot.Contains(text)) return true;
  return false;
}

// Single quotes keep spaces and dollar signs literal in the shell; the words themselves are
// expected to hold no single quote.
std::string QuotedGame(const std::vector<std::string>& args) {
  std::string command = std::string("'") + testing_paths::kBinary + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  return command;
}

bool HaveProgram(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Prepares `run` for a later call to Run. False means the test cannot be done here, with the
// reason in `why`. The files in `owned` must already exist, and as root any wrapper set earlier is
// replaced.
bool AsUnprivilegedPlayer(const e2e::GameDir& dir, const std::vector<std::string>& owned,
                          WrappedRun& run, std::string& why) {
  // A directory the player cannot write is played in only when named: the tests mean this one.
  run.args.insert(run.args.begin(), {"--dir", dir.Path().string()});
  if (::geteuid() != 0) return true;
  const passwd* nobody = ::getpwnam("nobody");
  if (!HaveProgram("setpriv") || nobody == nullptr) {
    why =
        "running as root, whom permissions do not stop, without setpriv or the user nobody to run "
        "as";
    return false;
  }
  for (const std::string& name : owned)
    if (::chown((dir.Path() / name).c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      why = "cannot give " + name + " to nobody";
      return false;
    }
  fs::permissions(dir.Path().parent_path(), fs::perms::all);  // the key script and the screen log
  // CommandLine expands the final word into the game and its arguments, including the --dir added
  // above. Clearing the groups matters because root's supplementary groups could still grant
  // access.
  run.wrapper = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                 "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "{binary}"};
  return true;
}

// An empty answer means strace works. Being installed is not enough, so a trivial program is
// traced as a trial.
std::string WhyStraceCannotRun() {
  if (!HaveProgram("strace")) return "strace is not installed (scripts/setup.sh --test)";
  if (std::system("strace -qq -o /dev/null true > /dev/null 2>&1") != 0)
    return "strace cannot trace here (ptrace not permitted)";
  return {};
}

// Moves whatever the pipe holds into `sink`; false once it is closed.
static bool Drain(int fd, std::string& sink) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      sink.append(buffer, static_cast<size_t>(got));
      continue;
    }
    // Zero bytes means that every writer has closed the pipe. EAGAIN means it is merely empty for
    // now, and after EINTR the next call picks up the rest.
    return got < 0 && (errno == EAGAIN || errno == EINTR);
  }
}

// Starts the game, then loops over draining its output, checking for its exit, sending the signal
// when due and enforcing the time limit. The key script and screen log lie beside the game
// directory, not in it, so they do not show up in FilesIn.
Outcome Run(const e2e::GameDir& dir, const WrappedRun& run) {
  const fs::path root = dir.Path().parent_path();
  const fs::path log = root / "hardening.log";
  std::ofstream(root / "hardening.keys", std::ios::binary) << run.keys;
  // A log left by an earlier run could already contain signalAtText and set off the signal too
  // soon.
  fs::remove(log);
  // Pipes, not files: a file-size limit on the game must not reach its standard output.
  int out[2], err[2];
  Outcome outcome;
  // Non-blocking reads let Drain return when a pipe is empty. Close-on-exec keeps the original
  // pipe ends out of the game, which has only the copies made by dup2.
  if (::pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(err, O_CLOEXEC | O_NONBLOCK) != 0) {
    ADD_FAILURE() << "no pipes";
    return outcome;
  }
  // The parent's write ends are closed straight afterwards; while they were open, Drain could
  // never see the end of the output.
  const pid_t pid =
      Start(dir.Path(), CommandLine(run),
            e2e::GameEnvironment(run.seed, root / "hardening.keys", log, run.env), out[1], err[1]);
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ADD_FAILURE() << "cannot start the game";
    return outcome;
  }
  bool waitingForText = !run.signalAtText.empty();
  std::optional<std::chrono::steady_clock::time_point> signalAt;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
  for (;;) {
    // Emptied on every pass, because a full pipe would hold up the game's writing.
    Drain(out[0], outcome.standardOutput);
    Drain(err[0], outcome.standardError);
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    const auto now = std::chrono::steady_clock::now();
    if (waitingForText && e2e::ReadFile(log).find(run.signalAtText) != std::string::npos) {
      waitingForText = false;
      signalAt = now + run.signalDelay;
    }
    // With a zero delay this already holds in the pass that found the text. The game's process is
    // looked up only now, when its screen proves that the wrapper has started it, and the reset
    // makes the signal go out once.
    if (signalAt && now >= *signalAt) {
      outcome.signalSent = ::kill(GameProcess(pid), run.signal) == 0;
      signalAt.reset();
    }
    // The negative pid addresses the whole group set up in Start. The wait that follows collects
    // the status, so a killed run is still given an exit code.
    if (now > deadline) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "the game hung: killed";
      break;
    }
    // Sleeps up to 5 ms but wakes early for output, which also sets the pace for checking the log
    // and the clock.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    ::poll(fds, 2, 5);
  }
  if (waitingForText) ADD_FAILURE() << "the screen with \"" << run.signalAtText << "\" never came";
  // Whatever the wrapper's other processes still write; they end with it.
  for (int rounds = 0; rounds < 200 && (Drain(out[0], outcome.standardOutput) |
                                        Drain(err[0], outcome.standardError));
       ++rounds)
    std::this_thread::sleep_for(1ms);
  ::close(out[0]);
  ::close(err[0]);
  // Death by a signal is reported as a shell does it: SIGKILL, 9, gives 137.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!outcome.standardError.empty()) std::cerr << "[game stderr]\n" << outcome.standardError;
  e2e::GameRun logged;
  logged.screenLog = e2e::ReadFile(log);
  e2e::ParseScreenLog(logged);
  outcome.snapshots = std::move(logged.snapshots);
  return outcome;
}

}  // namespace hardening
