// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the built game as a process on the headless device, in a temporary game directory
// filled from assets/, with a key script and a fixed seed; returns what a player would see.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct Snapshot {
  int number = 0;
  bool graphics = false;
  // 25 rows, UTF-8, trailing blanks kept as logged: every row holds all its cells, 80 in a
  // text snapshot and 40 in a graphics one (unrecognised cells are blanks).
  std::vector<std::string> rows;
  bool Contains(const std::string& text) const;
  std::string Row(int row) const;  // 1-based
};

struct RunOptions {
  unsigned seed = 1;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;  // extra environment
  bool pngSnapshots = false;               // SKYLEAP_SNAPSHOTS into GameDir::SnapshotDir()
  std::string binary;                      // the program to run; empty: the one just built
  std::filesystem::path workingDirectory;  // where it starts; empty: the game directory
};

struct GameRun {
  // The game's exit code; 128 + N when signal N killed it. A sanitizer report exits with 86
  // (address) or 87 (undefined behaviour). A run still going after 120 s is killed and the
  // test fails ("the game hung").
  int exitCode = -1;
  std::string standardOutput;
  std::string standardError;        // also echoed to the test's own standard error
  std::string screenLog;            // the raw SKYLEAP_SCREENLOG file
  std::vector<Snapshot> snapshots;  // parsed from it
  std::vector<std::string> tones;   // "tone 2000 Hz 15 ms" lines, in order
  const Snapshot& Last() const;
  // The first snapshot whose screen contains `text`, or nullptr.
  const Snapshot* Find(const std::string& text) const;
};

class GameDir {
 public:
  enum class Contents { kAssets, kNothing };
  // A fresh temporary directory holding a copy of assets/ (or nothing).
  explicit GameDir(Contents contents = Contents::kAssets);
  ~GameDir();  // removes it
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name) const;
  // Runs the game in this directory with `keys` as SKYLEAP_KEYS (the headless key script).
  // The environment is cleared but for PATH and the SKYLEAP_* settings (plus options.env);
  // standard input is /dev/null.
  GameRun Run(const std::string& keys, const RunOptions& options = {}) const;
  // Where the PNG snapshots of a run with pngSnapshots go (snapshot-NNN.png, N as in the log).
  std::filesystem::path SnapshotDir() const { return root_ / "snapshots"; }
  // A directory of the run's own beside the game directory (for HOME, say), made when asked.
  std::filesystem::path Scratch(const std::string& name) const;

 private:
  std::filesystem::path root_;  // holds the game directory, the key script and the log
  std::filesystem::path path_;
};

// The snapshots and tones of run.screenLog, into run.snapshots and run.tones.
void ParseScreenLog(GameRun& run);
// The environment of a game run, as NAME=VALUE: the headless device with this seed, key script
// and screen log, the sanitizers' exit codes and leak suppressions, then `extra` over them.
std::vector<std::string> GameEnvironment(unsigned seed, const std::filesystem::path& keys,
                                         const std::filesystem::path& screenLog,
                                         const std::map<std::string, std::string>& extra = {});

// A whole file's bytes ("" when it cannot be read), and a file written with exactly these.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// Every file under `directory` (names beginning with "." too), by its path inside it, with its
// bytes; a directory as "<directory>", a symbolic link as "<link to TARGET>", never followed.
std::map<std::string, std::string> DirectoryContents(const std::filesystem::path& directory);

// A replay of `recording` (skyleap --replay) on the headless device, in a fresh game directory
// of assets/: what it showed, and in `dataFiles` the data files as it left them.
struct Replayed {
  GameRun run;
  std::map<std::string, std::string> dataFiles;  // name to bytes; a missing file is absent
  bool playersFilesUntouched = false;            // the game directory's own files are as they were
};
Replayed ReplayHeadless(const std::filesystem::path& recording);

// A config.hob in the game's format: flags trail, beep, test jump, auto stats, animation;
// the slowing rate; the team name; the players.
std::string ConfigFile(const std::vector<std::string>& players, int slowingRate = 20,
                       const std::string& team = "Team Hobrik", int trail = 0, int beep = 0,
                       int testJump = 0, int autoStats = 0, int animation = 0);

}  // namespace e2e
