// SPDX-License-Identifier: GPL-2.0-or-later
// One jump kept as pictures: the device between the PC and the one that shows it follows the
// graphics screens the game opens (one for each human jump) and the jumps judged on them, and
// keeps the chosen jump as an animated GIF and/or as PNG frames, at the game's 320x200 and colours.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "pc/device.h"

namespace devices::capture {

struct JumpCaptureOptions {
  int jump = 1;                       // the N-th jump judged in the session, from 1
  std::optional<std::string> gif;     // --gif FILE
  std::optional<std::string> pngDir;  // --png DIR: frame-NNNNN.png, NNNNN the retrace
};

// What the capture found when the session ended.
struct JumpCaptureReport {
  int jumpsSeen = 0;      // jumps judged
  bool captured = false;  // the chosen jump was reached and written whole
  bool writeFailed = false;
};

// Passes everything to `shown` and keeps the chosen jump as `options` ask.
std::unique_ptr<pc::Device> JumpCaptureDevice(std::unique_ptr<pc::Device> shown,
                                              JumpCaptureOptions options,
                                              std::shared_ptr<JumpCaptureReport> report);

}  // namespace devices::capture
