// SPDX-License-Identifier: GPL-2.0-or-later
// The hill set-up: the current hill's numbers into the jump state, its K-point line on the
// picture and its sky colour in palette entry 0.
#include "jump/hill_setup.h"

#include "gfx/draw.h"
#include "jump/screen_geometry.h"
#include "pc/vga.h"
#include "state/competition_state.h"
#include "state/hills.h"

namespace jump {

namespace {

void CopyHillParameters(const HillParameters& hill) {
  state.kValue = hill.kValue;
  state.speed = hill.speed;
  state.gravityFactor = hill.gravityFactor;
  state.distanceFactor = hill.distanceFactor;
  state.edgeOffsetX = hill.edgeOffsetX;
  state.edgeOffsetY = hill.edgeOffsetY;
  state.readyX = hill.readyX;
  state.readyY = hill.readyY;
  // Hills 1, 6 and 9 lengthen the in-run, and nothing shortens it again. The start position of
  // this jump has already been taken, so the longer in-run shows from the next jump on, on
  // whatever hill, until the program ends. That is the game as it has always played.
  if (hill.setsStartExtension) state.startExtension = kLongerInRun;
  state.skyColour = {0, hill.skyRed, hill.skyGreen, hill.skyBlue};
}

void SendSkyColour() {
  pc::vga::PortOut(pc::vga::kDacWriteIndex, state.skyColour[0]);
  for (int i = 1; i <= 3; ++i) pc::vga::PortOut(pc::vga::kDacData, state.skyColour[i]);
}

}  // namespace

void SetUpHill() {
  const int hill = competition::state.currentHill;
  if (hill >= 0 && hill < static_cast<int>(kHillParameters.size())) {
    const HillParameters& row = kHillParameters[hill];
    CopyHillParameters(row);
    // The K-point line is part of the ground: the flight ends on it as on the slope.
    gfx::ThickLine(row.kLineX1, row.kLineY1, row.kLineX2, row.kLineY2, 2, kKLineColour);
  }
  SendSkyColour();
}

}  // namespace jump
