// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the built game on the headless device in a temporary game directory and collects its
// exit code, standard output, screen log and tones.
#include "game_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_paths.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

constexpr int kHangSeconds = 120;

// A newline at the end of the text adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// A header "=== 12 graphics" gives number 12 and graphics true. Results are appended, so a run
// parsed twice would hold everything double.
void ParseScreenLog(GameRun& run) {
  std::vector<std::string> lines = Lines(run.screenLog);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("tone ", 0) == 0) {
      run.tones.push_back(line);
      continue;
    }
    if (line.rfind("=== ", 0) != 0) continue;
    Snapshot snapshot;
    std::istringstream header(line.substr(4));
    std::string kind;
    header >> snapshot.number >> kind;
    snapshot.graphics = kind == "graphics";
    // The rows are taken by count, not by content, so screen text that begins with "tone " or "===
    // " is not mistaken for a marker. Advancing `i` here keeps the outer loop from seeing them
    // again.
    for (int row = 0; row < 25 && i + 1 < lines.size(); ++row) snapshot.rows.push_back(lines[++i]);
    // A log cut off in the middle of a screen still yields 25 rows, the rest of them empty.
    snapshot.rows.resize(25);
    run.snapshots.push_back(std::move(snapshot));
  }
}

std::vector<std::string> GameEnvironment(unsigned seed, const fs::path& keys,
                                         const fs::path& screenLog,
                                         const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> env = {
      {"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"},
      {"SKYLEAP_VIDEO", "headless"},
      {"SKYLEAP_SEED", std::to_string(seed)},
      {"SKYLEAP_KEYS", keys.string()},
      {"SKYLEAP_SCREENLOG", screenLog.string()},
      // Sanitizer reports get exit codes of their own, apart from the game's.
      {"ASAN_OPTIONS", "exitcode=86:detect_leaks=1"},
      {"UBSAN_OPTIONS", "exitcode=87:print_stacktrace=1:halt_on_error=1"},
      {"LSAN_OPTIONS", "suppressions=" + (fs::path(__FILE__).parent_path() / "lsan.supp").string()},
  };
  // Assignment lets a caller's value replace a default of the same name, and the map keeps each
  // name to one entry.
  for (const auto& [name, value] : extra) env[name] = value;
  std::vector<std::string> strings;
  for (const auto& [name, value] : env) strings.push_back(name + "=" + value);
  return strings;
}

namespace {

std::vector<std::string> ChildEnvironment(const fs::path& root, const RunOptions& options) {
  std::map<std::string, std::string> extra = options.env;
  // Unlike the assignment in GameEnvironment, emplace leaves an existing entry alone, so a
  // SKYLEAP_SNAPSHOTS in options.env wins.
  if (options.pngSnapshots) extra.emplace("SKYLEAP_SNAPSHOTS", (root / "snapshots").string());
  return GameEnvironment(options.seed, root / "keys", root / "screen.log", extra);
}

struct Child {
  pid_t pid = -1;
  int out = -1, err = -1;
};

Child Start(const fs::path& gameDir, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment) {
  int out[2], err[2];
  // The close-on-exec flag drops the original pipe ends at execve. The copies dup2 makes on the
  // standard descriptors do not inherit the flag and stay open for the game.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
  // Both arrays borrow the strings' memory and end in a null pointer, as execve requires. Building
  // them before the fork leaves the child little to do but system calls.
  std::vector<char*> argv, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, STDIN_FILENO);
    // A failed chdir shows as exit code 126 and a failed execve as 127. _exit skips the exit
    // handlers and stream flushing inherited from the test process.
    if (::chdir(gameDir.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The parent has closed its write ends by now; if it kept them, reading would not reach end of
  // file after the game exits.
  return {pid, out[0], err[0]};
}

// Reads both pipes until the child closes them or the time is up; false on a hang.
bool Collect(const Child& child, std::string& out, std::string& err) {
  // One deadline covers the whole run, so a game that keeps printing does not extend its time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
  pollfd fds[2] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  auto closeAll = [&] {
    for (pollfd& fd : fds)
      if (fd.fd >= 0) ::close(fd.fd);
  };
  // Both pipes are drained together, because a child blocked on one full pipe would stall while
  // the parent waited on the other.
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 ||
        (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR)) {
      closeAll();
      return false;
    }
    for (int i = 0; i < 2; ++i) {
      // POLLHUP counts as readable: output may still be waiting after the writer has closed, and
      // only a read of 0 bytes marks the end.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll ignores negative descriptors, so a finished pipe drops out while the other is still
        // read. closeAll skips it for the same value.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

}  // namespace

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool Snapshot::Contains(const std::string& text) const {
  for (const std::string& row : rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

std::string Snapshot::Row(int row) const {
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  return rows[row - 1];
}

const Snapshot& GameRun::Last() const {
  // Static, so that the returned reference stays valid; ADD_FAILURE marks the test failed but does
  // not stop it.
  static const Snapshot kNone;
  if (snapshots.empty()) {
    ADD_FAILURE() << "the run logged no screen";
    return kNone;
  }
  return snapshots.back();
}

// The pointer leads into this run's own snapshots, so the GameRun must outlive it.
const Snapshot* GameRun::Find(const std::string& text) const {
  for (const Snapshot& snapshot : snapshots)
    if (snapshot.Contains(text)) return &snapshot;
  return nullptr;
}

GameDir::GameDir(Contents contents) {
  // mkdtemp overwrites the X's in place, which is why the pattern is a modifiable string and is
  // read back afterwards as the root.
  std::string pattern = (fs::temp_directory_path() / "skyleap-e2e-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  root_ = pattern;
  // The game gets a subdirectory, so the key script and the log beside it do not appear among its
  // files.
  path_ = root_ / "game";
  fs::create_directory(path_);
  if (contents == Contents::kNothing) return;
  for (const auto& entry : fs::directory_iterator(testing_paths::kAssetsDir))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), path_ / entry.path().filename());
}

GameDir::~GameDir() {
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing from the destructor.
  fs::remove_all(root_, ignored);
}

fs::path GameDir::Scratch(const std::string& name) const {
  fs::create_directories(root_ / name);
  return root_ / name;
}

void GameDir::Write(const std::string& name, const std::string& bytes) const {
  WriteFile(path_ / name, bytes);
}
std::string GameDir::Read(const std::string& name) const { return ReadFile(path_ / name); }
bool GameDir::Exists(const std::string& name) const { return fs::exists(path_ / name); }
void GameDir::Remove(const std::string& name) const { fs::remove(path_ / name); }

GameRun GameDir::Run(const std::string& keys, const RunOptions& options) const {
  WriteFile(root_ / "keys", keys);
  // Without this, a run that writes no log would be read as showing the screens of the run before
  // it.
  fs::remove(root_ / "screen.log");
  if (options.pngSnapshots) fs::create_directories(root_ / "snapshots");
  std::vector<std::string> arguments{options.binary.empty() ? testing_paths::kBinary
                                                            : options.binary};
  arguments.insert(arguments.end(), options.args.begin(), options.args.end());
  GameRun run;
  Child child = Start(options.workingDirectory.empty() ? path_ : options.workingDirectory,
                      arguments, ChildEnvironment(root_, options));
  if (child.pid < 0) {
    ADD_FAILURE() << "cannot start " << arguments.front();
    return run;
  }
  bool finished = Collect(child, run.standardOutput, run.standardError);
  // Collect has only closed the pipes after a hang; the process must be killed here or waitpid
  // below could block for good. What was read until then is still returned.
  if (!finished) {
    ::kill(child.pid, SIGKILL);
    ADD_FAILURE() << "the game hung: killed after " << kHangSeconds << " s";
  }
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  // A game killed above by SIGKILL, signal 9, gives 128 + 9 = 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!run.standardError.empty()) std::cerr << "[game stderr]\n" << run.standardError;
  run.screenLog = ReadFile(root_ / "screen.log");
  ParseScreenLog(run);
  return run;
}

std::map<std::string, std::string> DirectoryContents(const fs::path& directory) {
  std::map<std::string, std::string> contents;
  std::error_code error;
  // With the error_code forms a missing directory gives an empty map, and an error on the way ends
  // the walk with what was gathered so far.
  for (fs::recursive_directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string& what = contents[fs::relative(entry->path(), directory).string()];
    // The link test must come first, because is_directory looks through a link at its target.
    if (entry->is_symlink())
      what = "<link to " + fs::read_symlink(entry->path()).string() + ">";
    else
      what = entry->is_directory() ? "<directory>" : ReadFile(entry->path());
  }
  return contents;
}

std::string ConfigFile(const std::vector<std::string>& players, int slowingRate,
                       const std::string& team, int trail, int beep, int testJump, int autoStats,
                       int animation) {
  std::string text;
  // One value a line, in this order, which differs from the parameters': the slowing rate comes
  // last. With the defaults and two players the file reads 0, 0, 0, 0, 0, 20, Team Hobrik, 2, then
  // the two names.
  for (int value : {trail, beep, testJump, autoStats, animation, slowingRate})
    text += std::to_string(value) + "\r\n";
  text += team + "\r\n" + std::to_string(players.size()) + "\r\n";
  for (const std::string& player : players) text += player + "\r\n";
  return text;
}

Replayed ReplayHeadless(const std::filesystem::path& recording) {
  const GameDir dir;
  const fs::path kept = dir.Path().parent_path() / "replayed";
  fs::create_directory(kept);
  // Read before the run, to be compared with the same files after it.
  const std::string topTen = dir.Read("topten.hob"), config = dir.Read("config.hob");
  RunOptions options;
  options.args = {"--replay", recording.string()};
  options.env["SKYLEAP_REPLAY_FILES"] = kept.string();
  Replayed replayed;
  replayed.run = dir.Run("", options);
  // The bytes are copied out now because `dir` deletes its whole tree, `kept` included, when this
  // function returns.
  for (const char* name : {"topten.hob", "config.hob"})
    if (fs::exists(kept / name)) replayed.dataFiles[name] = ReadFile(kept / name);
  replayed.playersFilesUntouched =
      dir.Read("topten.hob") == topTen && dir.Read("config.hob") == config;
  return replayed;
}

}  // namespace e2e
