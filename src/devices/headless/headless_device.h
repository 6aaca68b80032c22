// SPDX-License-Identifier: GPL-2.0-or-later
// The headless device's settings (SKYLEAP_KEYS or standard input, SKYLEAP_SCREENLOG,
// SKYLEAP_SNAPSHOTS, SKYLEAP_REALTIME) and its construction with explicit settings.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/headless/key_script.h"
#include "pc/device.h"

namespace devices::headless {

struct HeadlessOptions {
  std::string keyScript;  // the script's text, when it is held in memory
  ScriptBytes keySource;  // otherwise the script is read from here as its keys are wanted
  std::string keySourceName = "in memory";      // its file name, or "on standard input"
  std::string screenLog;                        // empty = no log
  std::string snapshotDir;                      // empty = no PNG snapshots
  bool realTime = false;                        // follow the wall clock instead of virtual time
  int64_t startRetrace = 0;                     // the first <wait N> counts from this retrace
  std::vector<std::string>* toneLog = nullptr;  // also receives every tone line, for tests
  // For in-process tests: sees every frame the display shows, and types as the program polls.
  std::function<void(const pc::DisplayState&)> onPresent;
  std::function<void(pc::KeyBuffer&)> onPoll;
};

// The screen log's line for a tone that sounded for `micros` of emulated time.
std::string ToneLine(int hertz, int64_t micros);

// Reads SKYLEAP_KEYS (or standard input when it is no terminal); a key script that cannot be
// opened is a StartFailure.
HeadlessOptions HeadlessOptionsFromEnvironment();
std::unique_ptr<pc::Device> CreateHeadlessDevice(HeadlessOptions options);

}  // namespace devices::headless

namespace devices {

// With the settings of the environment; never fails.
std::unique_ptr<pc::Device> CreateHeadlessDevice();

}  // namespace devices
