// SPDX-License-Identifier: GPL-2.0-or-later
// The program's start on the devices' side: picks the device that shows the emulated PC, runs
// the game on it and prints the final text screen.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/start_failure.h"
#include "devices/window/window_device.h"
#include "pc/device.h"
#include "pc/machine.h"

namespace devices {

// The exit code when nothing can show the game (see ChooseDevice).
inline constexpr int kNoDeviceExitCode = 69;
// The exit code when the pictures of --gif or --png cannot be written.
inline constexpr int kPicturesUnwrittenExitCode = 1;

// SKYLEAP_VIDEO names the first device to try; without it the devices are tried in the
// order of the table in program_start.cpp (window, terminal). Each one that cannot be opened
// passes on to the next; the headless device, which always opens, is the last resort. Yet
// when standard input is a terminal without SKYLEAP_KEYS, where headless would read no keys,
// the last resort is nullptr, after a line on standard error saying why neither the window
// nor the terminal can be used and what to do.
// The window opens as `window` asks.
std::unique_ptr<pc::Device> ChooseDevice(const WindowOptions& window = {});

// Says why the program cannot start: `line` on standard error, and in a message box too when
// nobody would read standard error (started from the desktop's menu, a display there).
void SayStartFailure(const std::string& line);

// A session to record or to replay (absolute paths), or neither.
struct RecordOrReplay {
  std::optional<std::string> record;  // --record FILE
  std::optional<std::string> replay;  // --replay FILE
  bool info = false;                  // --info: describe the replay's recording, play nothing
  std::optional<int> jump;            // --jump N: the replay is shown from its N-th jump (1 first)
  std::optional<std::string> gif;     // --gif FILE: that jump as an animated GIF, nothing shown
  std::optional<std::string> png;     // --png DIR: that jump's frames as PNG files, likewise
  std::optional<std::string>
      installedData;  // the installed files, where a replay finds pictures too
};

// Runs `entry` on the chosen device; returns the process exit code after the final text screen
// has been printed on standard output, or kNoDeviceExitCode when there is no device. A key
// script or recording that cannot be used gives one line and kStartFailureExitCode.
int RunOnChosenDevice(int argc, char** argv, pc::GameEntry entry,
                      const RecordOrReplay& recording = {}, const WindowOptions& window = {});

}  // namespace devices
