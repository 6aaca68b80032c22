// SPDX-License-Identifier: GPL-2.0-or-later
// The devices that sit between the emulated PC and the one that shows it: the recording device
// that writes each input point, and the replay device that types them back and checks each jump.
#pragma once
#include <memory>
#include <string>

#include "devices/recorder/recording.h"
#include "pc/device.h"

namespace devices::recorder {

class RecordingFile;

// Passes everything to `shown` and writes every input point at which something happened.
std::unique_ptr<pc::Device> RecordingDevice(std::unique_ptr<pc::Device> shown,
                                            std::shared_ptr<RecordingFile> file);

// How a replay went, filled in by its device.
struct ReplayReport {
  std::string departure;  // where the replay went another way than the recording ("": nowhere)
  bool stoppedByPlayer = false;  // the window closed, Ctrl-C, or Esc three times within a second
  size_t jumpsJudged = 0;
};

// Types the recorded input at its points, in virtual time, and checks each jump against the
// recorded one; a `shown` device that follows the wall clock is kept at the recorded pace (or
// the viewer's: hold, faster, on to the next jump), its own keys swallowed but for the way to
// stop. What comes before the jump numbered `firstShownJump` plays unseen, at once.
std::unique_ptr<pc::Device> ReplayDevice(std::unique_ptr<pc::Device> shown, Recording recording,
                                         std::shared_ptr<ReplayReport> report,
                                         int firstShownJump = 1);
// Points in tenths as the game shows them: "23.1", ".5", "-.5".
std::string PointsText(int tenths);
// What differs between a recorded jump and the replayed one ("" when nothing does).
std::string JumpDifference(const pc::JumpOutcome& recorded, const pc::JumpOutcome& replayed);

}  // namespace devices::recorder
