// SPDX-License-Identifier: GPL-2.0-or-later
// The build links every subsystem into the game library.
#include <gtest/gtest.h>

#include "pc/vga.h"

TEST(Build, FrameBufferHasTheWholeWindow) {
  uint8_t* frame = pc::vga::FrameBuffer();
  frame[65535] = 7;
  EXPECT_EQ(frame[65535], 7);
}
