// SPDX-License-Identifier: GPL-2.0-or-later
// The sessions that record and replay (`skyleap --record FILE`, `skyleap --replay FILE`): the
// recording's file and header, the replay in a scratch copy of its files, and its description.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/recorder/recording.h"
#include "pc/device.h"
#include "pc/machine.h"

namespace devices::recorder {

// The recording's file, each line written through at once: a session cut short by a crash or a
// signal still leaves every input point before the cut.
class RecordingFile {
 public:
  explicit RecordingFile(const std::string& path);  // StartFailure when it cannot be created
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;
  void Write(const std::string& lines);

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

// Everything a session needs from outside to be played again, taken at its start.
class Recorder {
 public:
  // Creates `path` and writes the header: `settings` get their seed and clock fixed.
  Recorder(const std::string& path, pc::MachineSettings& settings);
  std::unique_ptr<pc::Device> Watch(std::unique_ptr<pc::Device> shown);
  // The closing line: exit code, final screen and the data files as the session left them.
  void Finish(const pc::MachineEnd& end);

 private:
  std::shared_ptr<RecordingFile> file_;
};

// The exit code of a replay that went another way than its recording.
inline constexpr int kReplayDepartedExitCode = 250;

// The device a replay is shown on, given its recording once read; nullptr when none can show
// it (having said why). It may refuse the recording with a StartFailure.
using ShownDevice = std::function<std::unique_ptr<pc::Device>(const Recording& recording)>;

// How a replay plays besides its recording.
struct ReplayOptions {
  ShownDevice shown;       // the device it is shown on; empty: the chosen one
  int firstShownJump = 1;  // what comes before this jump plays at once, unseen and unheard
  std::optional<std::string> installedData;  // the installed files, where its pictures may be too
};

// Plays the recording at `path` back in a scratch copy of its game directory, as `options`
// say; returns the exit code. A file that is no readable recording is a StartFailure.
int ReplaySession(const std::string& path, pc::GameEntry entry, const ReplayOptions& options = {});

// Why `recording` cannot be played ("" when it can): files that are not the game's own.
std::string Unplayable(const Recording& recording);
// What the recorded session started with besides its files.
pc::MachineSettings SettingsOf(const Recording& recording);
// What differs between the recorded end and the replayed one ("" when nothing does).
std::string Difference(const SessionEnd& recorded, const SessionEnd& replayed);

// The recording at `path` described on standard output without playing it: the game's version,
// the players, and each jump (round, hill, player, metres, points). A file that is no readable
// recording is a StartFailure.
void DescribeRecording(const std::string& path);
// The description, as DescribeRecording prints it.
std::string Description(const Recording& recording);

// The data files and the pictures and driver a session reads, by name.
std::vector<std::string> DataFileNames();
std::vector<std::string> AssetNames();
SessionEnd EndOf(const pc::MachineEnd& end);

}  // namespace devices::recorder
