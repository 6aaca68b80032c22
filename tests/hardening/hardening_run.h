// SPDX-License-Identifier: GPL-2.0-or-later
// What the hardening tests need around the game beyond the ordinary runner: the game run under
// a wrapper command (a file-size limit, a system-call fault, a small disk), a signal sent once a
// given screen is up, the directory's files compared byte for byte, and the data files built
// line by line.
#pragma once
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/game_run.h"

namespace hardening {

// Every file of a directory (names beginning with "." included) with its bytes.
using Files = std::map<std::string, std::string>;
Files FilesIn(const std::filesystem::path& dir);
// The names of the files that are in one but not the other, or differ.
std::vector<std::string> Differences(const Files& a, const Files& b);

// Lines each ended with CR LF.
std::string Crlf(const std::vector<std::string>& lines);

// A topten file in the normalised form: jumper i "Jumper i", place i, score 1000 + i; hill h
// held by "Holder h" with 100 + h metres; team entry i "Team i", place i - 10, score 2000 + i.
std::vector<std::string> TopTenLines();
// The same file as the game rewrites it after loading only its first `kept` lines: names
// beyond read as empty, numbers as 0.
std::vector<std::string> TopTenLinesKept(size_t kept);
// A config file in the normalised form: trail, beep on, test jump off, stats and animation on,
// slowing rate 20, team "Sisu", four players Anna, Bert, Carl, Dora.
std::vector<std::string> ConfigLines();

struct WrappedRun {
  std::string keys;
  unsigned seed = 1;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;  // added to the runner's environment
  // The command line that starts the game: "{game}" stands for the binary with `args` quoted
  // for sh, so {"sh", "-c", "ulimit -f 0; exec {game}"} runs it under a file-size limit; a
  // word "{binary}" is the binary's path, followed by `args`. Empty: the game itself.
  std::vector<std::string> wrapper;
  // When set, `signal` is sent to the process once the screen log holds this text (the
  // program waits on that screen); the run fails if it never does.
  std::string signalAtText;
  int signal = SIGTERM;
  std::chrono::milliseconds signalDelay{0};  // after the text appeared
};

// A plain run that types `keys`.
inline WrappedRun Keys(std::string keys) {
  WrappedRun run;
  run.keys = std::move(keys);
  return run;
}

struct Outcome {
  int exitCode = -1;  // 128 + N for signal N; 86 / 87 for a sanitizer report
  std::string standardOutput;
  std::string standardError;
  std::vector<e2e::Snapshot> snapshots;
  bool signalSent = false;
  bool Shows(const std::string& text) const;  // some snapshot holds it
};

// Runs the game in `dir` (an e2e::GameDir's game directory) on the headless device.
Outcome Run(const e2e::GameDir& dir, const WrappedRun& run);

// The command that runs the binary with arguments, quoted for sh.
std::string QuotedGame(const std::vector<std::string>& args);

// True when `program` is on the PATH.
bool HaveProgram(const std::string& program);

// Makes `run` start the game as a player whom file permissions stop. Run as root (whom they do
// not), the game is started as the user nobody through setpriv, the runner's files beside the
// game directory are opened to it and the game directory's files named in `owned` become its
// own; it plays there as `--dir` names it, since a directory the player cannot write is not
// otherwise taken for a game directory. False, with the reason in `why`, where that cannot be
// done.
bool AsUnprivilegedPlayer(const e2e::GameDir& dir, const std::vector<std::string>& owned,
                          WrappedRun& run, std::string& why);

// Why strace cannot inject faults here ("" when it can): not installed, or ptrace not allowed.
std::string WhyStraceCannotRun();

}  // namespace hardening
