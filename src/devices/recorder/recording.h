// SPDX-License-Identifier: GPL-2.0-or-later
// A recorded session as plain text: what the emulated PC started with (command line, seed,
// clock, free memory, the two data files, the pictures and driver it found) and every point
// where its input departed from nothing happening: keys typed, a Ctrl-Break, a sleep that ended
// elsewhere than at its step. Written line by line as the session goes; read whole, within
// bounds, by the replay.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pc/device.h"

namespace devices::recorder {

// Version 2 added the game's version, the players and a checkpoint after each jump; a
// recording of version 1 still replays, unchecked.
inline constexpr int kFormatVersion = 2;
inline constexpr int kOldestFormatVersion = 1;
inline constexpr std::string_view kMagic = "skyleap-recording";
// Bounds of what a replay reads: a whole cup takes a few KB.
inline constexpr size_t kLongestRecording = 64 * 1024 * 1024;
inline constexpr size_t kLargestDataFile = 16 * 1024 * 1024;
inline constexpr size_t kMostKeysAtOnePoint = 4096;
// Microseconds: 3,000 years, well within what the emulated clock's retrace arithmetic holds
// (it multiplies a time by the frame rate).
inline constexpr int64_t kLatestTime = int64_t{100'000'000'000'000'000};
static_assert(kLatestTime < (INT64_MAX - 2 * 1000000) / 70);

// 64-bit FNV-1a: tells a picture or a final screen from another.
class Fingerprinter {
 public:
  void Add(std::string_view bytes) {
    for (unsigned char c : bytes) hash_ = (hash_ ^ c) * 1099511628211ULL;
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ULL;
};
uint64_t Fingerprint(std::string_view bytes);

struct DataFile {
  std::string name;
  std::optional<std::string> content;  // none: the file was missing
};

struct AssetFile {
  std::string name;
  std::optional<uint64_t> size, fingerprint;  // none: the file was missing
};

// One point where the device was asked for input: the emulated time then and its number among
// the points at that same time. A sleep that ended elsewhere than at its step says where.
struct InputPoint {
  int64_t time = 0;
  uint32_t ordinal = 0;
  std::optional<int64_t> sleepEnd;
  std::vector<uint16_t> keys;  // KeyBuffer codes, in the order typed
  bool ctrlBreak = false;
  bool operator==(const InputPoint&) const = default;
};

struct SessionEnd {
  int exitCode = 0;
  uint64_t finalScreen = 0;                        // Fingerprint of the final text screen's cells
  std::vector<std::optional<uint64_t>> dataFiles;  // Fingerprint per data file, none: missing
  bool operator==(const SessionEnd&) const = default;
};

struct Recording {
  int formatVersion = kFormatVersion;
  std::string gameVersion;             // "" in version 1
  std::vector<std::string> players;    // the names config.hob held at the start
  std::vector<std::string> arguments;  // the game's command line, [0] the program's name
  unsigned seed = 0;
  std::optional<size_t> memoryLimit;
  int64_t timeOfDayMicros = 0;
  std::vector<DataFile> dataFiles;
  std::vector<AssetFile> assets;
  std::vector<InputPoint> points;
  std::vector<pc::JumpOutcome> jumps;  // in the order judged
  std::optional<SessionEnd> end;       // none: the session was cut short
};

// The lines of a recording up to its first input point.
std::string HeaderText(const Recording& recording);
std::string PointLine(const InputPoint& point);
std::string EndLine(const SessionEnd& end);
std::string JumpLine(const pc::JumpOutcome& jump);

// The recording in `text`, or why it is none: "is not a Skyleap recording", "is truncated ...".
std::variant<Recording, std::string> ReadRecording(std::string_view text);

}  // namespace devices::recorder
