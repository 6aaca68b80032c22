// SPDX-License-Identifier: GPL-2.0-or-later
// What a device that shows a replay says of it besides the picture: the "Replay" mark with the
// jump under way and the pace, and whether the viewer holds it.
#pragma once
#include <string>

namespace devices {

struct ReplayView {
  int jump = 0;       // the jump under way, from 1; 0 when the recording keeps no jumps
  int jumps = 0;      // the recording's jumps
  int speed = 1;      // times the recorded pace
  bool held = false;  // the viewer holds the replay (the device says "Paused" its own way)
  bool operator==(const ReplayView&) const = default;
};

// "Replay, jump 3 of 12", "Replay, jump 3 of 12, x4", "Replay" (no jumps kept).
inline std::string ReplayMark(const ReplayView& view) {
  std::string mark = "Replay";
  if (view.jumps > 0)
    mark += ", jump " + std::to_string(view.jump) + " of " + std::to_string(view.jumps);
  if (view.speed > 1) mark += ", x" + std::to_string(view.speed);
  return mark;
}

// A device that shows the replay's mark; the replay tells it each time the mark changes.
class ReplayViewer {
 public:
  virtual void ShowReplay(const ReplayView& view) = 0;

 protected:
  ~ReplayViewer() = default;
};

}  // namespace devices
