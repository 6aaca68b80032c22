// The headless device's settings (SKYLEAP_KEYS or standard input, SKYLEAP_SCREENLOG,
// SKYLEAP_SNAPSHOTS, SKYLEAP_REALTIME) and its construction with explicit settings.
#pragma once
#include <memory>
#include <string>

#include "platform/device.h"
#include "platform/key_script.h"

namespace platform::detail {

struct HeadlessOptions {
  std::string keyScript;    // the script's text
  std::string screenLog;    // empty = no log
  std::string snapshotDir;  // empty = no PNG snapshots
  bool realTime = false;    // follow the wall clock instead of virtual time
  int64_t startRetrace = 0; // the first <wait N> counts from this retrace
};

HeadlessOptions HeadlessOptionsFromEnvironment();
std::unique_ptr<Device> CreateHeadlessDevice(HeadlessOptions options);

}  // namespace platform::detail
