// SPDX-License-Identifier: GPL-2.0-or-later
// The window's speaker: a quiet square wave at the tone's frequency, without clicks.
#include <gtest/gtest.h>

#include <vector>

#include "devices/window/window_sound.h"

namespace {

using namespace devices::window;

// Counts neighbours where one is above zero and the other is not. Fewer than two samples give 0.
int SignChanges(const std::vector<int16_t>& samples) {
  int changes = 0;
  for (size_t i = 1; i < samples.size(); ++i) changes += (samples[i] > 0) != (samples[i - 1] > 0);
  return changes;
}

// At 44100 samples a second the buffer is one second long, so 440 hertz should give 880 changes.
// The tolerance of 2 allows for the buffer's ends.
TEST(SquareWave, OneSecondHoldsTwoSignChangesPerCycle) {
  for (int hertz : {100, 440, 2000}) {
    std::vector<int16_t> samples(44100);
    double phase = 0;
    FillSquareWave(samples.data(), 44100, hertz, 44100, phase);
    EXPECT_NEAR(SignChanges(samples), 2 * hertz, 2) << hertz;
    for (int16_t s : samples) ASSERT_TRUE(s == kAmplitude || s == -kAmplitude);
  }
}

// The samples start at 77 so that any left unwritten would show.
TEST(SquareWave, SilenceIsZero) {
  std::vector<int16_t> samples(256, 77);
  double phase = 0.3;
  FillSquareWave(samples.data(), 256, 0, 44100, phase);
  for (int16_t s : samples) EXPECT_EQ(s, 0);
}

// 337 samples of 733 hertz at 48000 are about 5.15 cycles, so the join falls inside a cycle. The
// second call must go on from the phase the first one left.
TEST(SquareWave, ThePhaseCarriesOverSoThatBuffersJoinSeamlessly) {
  std::vector<int16_t> whole(1000), pieces(1000);
  double phase = 0;
  FillSquareWave(whole.data(), 1000, 733, 48000, phase);
  phase = 0;
  FillSquareWave(pieces.data(), 337, 733, 48000, phase);
  FillSquareWave(pieces.data() + 337, 663, 733, 48000, phase);
  EXPECT_EQ(whole, pieces);
}

TEST(SquareWave, IsQuiet) { EXPECT_LE(kAmplitude, 32767 / 8); }

}  // namespace
