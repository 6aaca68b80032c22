// SPDX-License-Identifier: GPL-2.0-or-later
// What goes to the page: the screen's picture on its canvas (only the rows that changed), the
// cursor the page blinks over it, and the screen's rows as text in the page's text block.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/real_time_input.h"
#include "devices/screen_picture.h"
#include "pc/device.h"

namespace devices::browser {

class Painter {
 public:
  explicit Painter(const RealTimeInput& realTime) : realTime_(realTime) {}

  // The machine presented a screen: a graphics frame is shown at its retrace; text may change
  // many times within one frame and is shown at most once per retrace.
  void Present(const pc::DisplayState& display);
  // A wait begins or the program ends: the screen is shown as it stands, its text included.
  void ShowStill(const pc::DisplayState& display);
  // Text is shown again when it changed, and when blinking cells turned.
  void Refresh();
  // Microseconds from `now` until blinking cells turn; INT64_MAX when nothing blinks.
  int64_t UntilBlinkTurns(int64_t now) const;

 private:
  // The rows of the picture that changed: [first, end).
  struct Rows {
    int first = INT32_MAX, end = 0;
    void Add(int firstRow, int endRow) {
      first = std::min(first, firstRow);
      end = std::max(end, endRow);
    }
  };
  struct Cursor {
    bool visible = false;
    int column = -1, row = -1;
    uint32_t colour = 0;
    bool operator==(const Cursor&) const = default;
  };

  picture::BlinkPhase PhaseNow() const;
  void Show();
  Rows DrawGraphics(const pc::DisplayState& now, bool all);
  Rows DrawText(const pc::DisplayState& now, bool all);
  void ShowText();
  void ShowCursor(const pc::DisplayState& now);

  const RealTimeInput& realTime_;
  picture::ScreenCopy screen_;  // what the machine presented last
  picture::ScreenCopy shown_;   // what the canvas shows
  picture::BlinkPhase shownPhase_;
  Cursor cursor_;  // as the page shows it
  bool shownValid_ = false;
  bool dirty_ = false;
  int64_t lastShown_ = INT64_MIN / 2;
  std::string pageText_;
  picture::Colours colours_{};
  std::vector<uint32_t> text_ = std::vector<uint32_t>(picture::kTextWidth * picture::kTextHeight);
  std::vector<uint32_t> canvas_ = std::vector<uint32_t>(picture::kTextWidth * picture::kTextHeight);
};

}  // namespace devices::browser
