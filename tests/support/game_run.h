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
  std::vector<std::string> rows;  // 25 rows, UTF-8, trailing blanks kept as logged
  bool Contains(const std::string& text) const;
  std::string Row(int row) const;  // 1-based
};

struct RunOptions {
  unsigned seed = 1;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;  // extra environment
  bool pngSnapshots = false;                // SKYLEAP_SNAPSHOTS into <dir>/snapshots
};

struct GameRun {
  int exitCode = -1;
  std::string standardOutput;
  std::string screenLog;             // the raw SKYLEAP_SCREENLOG file
  std::vector<Snapshot> snapshots;   // parsed from it
  std::vector<std::string> tones;    // "tone 2000 Hz 15 ms" lines, in order
  const Snapshot& Last() const;
  // The first snapshot whose screen contains `text`, or nullptr.
  const Snapshot* Find(const std::string& text) const;
};

class GameDir {
 public:
  GameDir();   // a fresh temporary directory holding a copy of assets/
  ~GameDir();  // removes it
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name) const;
  // Runs the game in this directory with `keys` as SKYLEAP_KEYS (the headless key script).
  GameRun Run(const std::string& keys, const RunOptions& options = {}) const;

 private:
  std::filesystem::path path_;
};

// A config.hob in the game's format: flags trail, beep, test jump, auto stats, animation;
// the slowing rate; the team name; the players.
std::string ConfigFile(const std::vector<std::string>& players, int slowingRate = 20,
                       const std::string& team = "Team Hobrik", int trail = 0, int beep = 0,
                       int testJump = 0, int autoStats = 0, int animation = 0);

}  // namespace e2e
