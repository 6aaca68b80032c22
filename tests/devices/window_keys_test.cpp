// SPDX-License-Identifier: GPL-2.0-or-later
// The window's keyboard: SDL keys and typed text as PC codes, and the PC's key repeat.
#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include "devices/window/window_keys.h"

namespace {

using namespace devices::window;

// Puts the scan code in the high byte and leaves the low byte zero, so an extended key cannot be
// mistaken for a character: Extended(72) is 0x4800, while Return is plain 13.
constexpr uint16_t Extended(int scan) { return static_cast<uint16_t>(scan << 8); }

// The keypad's 8 and 6 are given without Num Lock here, so they must match the Up and Right
// arrows, and Shift must not alter an arrow's code.
TEST(WindowKeys, NamedKeysGiveThePcCodes) {
  const struct {
    SDL_Keycode key;
    uint16_t modifiers;
    uint16_t pc;
  } cases[] = {
      {SDLK_UP, 0, Extended(72)},     {SDLK_DOWN, 0, Extended(80)},
      {SDLK_LEFT, 0, Extended(75)},   {SDLK_RIGHT, 0, Extended(77)},
      {SDLK_HOME, 0, Extended(71)},   {SDLK_END, 0, Extended(79)},
      {SDLK_DELETE, 0, Extended(83)}, {SDLK_F10, 0, Extended(68)},
      {SDLK_F1, 0, Extended(59)},     {SDLK_ESCAPE, 0, 27},
      {SDLK_RETURN, 0, 13},           {SDLK_KP_ENTER, KMOD_NUM, 13},
      {SDLK_BACKSPACE, 0, 8},         {SDLK_KP_8, 0, Extended(72)},
      {SDLK_KP_6, 0, Extended(77)},   {SDLK_UP, KMOD_SHIFT, Extended(72)},
  };
  for (const auto& c : cases) {
    const auto pc = PcKeyOf(c.key, c.modifiers);
    // Stops the test on an empty result, since the next line dereferences it.
    ASSERT_TRUE(pc.has_value()) << SDL_GetKeyName(c.key);
    EXPECT_EQ(*pc, c.pc) << SDL_GetKeyName(c.key);
  }
}

// An empty result means the key gives no code of its own here. Its character is to come from the
// typed text, which PcKeysOfText turns into codes.
TEST(WindowKeys, KeysThatTypeTextLeaveItToTheTextInput) {
  EXPECT_FALSE(PcKeyOf(SDLK_a, 0).has_value());
  EXPECT_FALSE(PcKeyOf(SDLK_8, 0).has_value());
  EXPECT_FALSE(PcKeyOf(SDLK_SPACE, 0).has_value());
  EXPECT_FALSE(PcKeyOf(SDLK_KP_8, KMOD_NUM).has_value());  // Num Lock: the keypad types digits
  EXPECT_FALSE(PcKeyOf(SDLK_F12, 0).has_value());          // the screenshot, not the game's
}

// Both halves are needed: a Ctrl modifier and one of the two keys. SDL has separate bits for left
// and right Ctrl, so the cases use one of each.
TEST(WindowKeys, CtrlBreakAndCtrlCInterrupt) {
  EXPECT_TRUE(IsBreak(SDLK_PAUSE, KMOD_LCTRL));
  EXPECT_TRUE(IsBreak(SDLK_c, KMOD_RCTRL));
  EXPECT_FALSE(IsBreak(SDLK_c, 0));
  EXPECT_FALSE(IsBreak(SDLK_PAUSE, 0));
  EXPECT_FALSE(IsBreak(SDLK_x, KMOD_LCTRL));
}

// Codes are counted per character, not per byte: the four bytes of "a\xC3\xA4Z" give three codes,
// 97, 132 and 90.
TEST(WindowKeys, TypedLettersBecomeCodePage437) {
  const struct {
    const char* utf8;
    std::vector<uint16_t> pc;
  } cases[] = {
      {"a", {97}},
      {"8", {56}},
      {" ", {32}},
      {"\xC3\xA4", {132}},  // ä
      {"\xC3\xB6", {148}},  // ö
      {"\xC3\xA5", {134}},  // å
      {"\xC3\xA9", {130}},  // é
      {"\xC3\xBC", {129}},  // ü
      {"\xC3\x9F", {225}},  // ß
      {"\xC3\x84", {142}},  // Ä
      {"a\xC3\xA4Z", {97, 132, 90}},
      {"\xE2\x82\xAC", {}},  // € has no code page 437 code
      {"\xC3", {}},          // a broken sequence types nothing
  };
  for (const auto& c : cases) EXPECT_EQ(PcKeysOfText(c.utf8), c.pc) << c.utf8;
}

// Due hands over the repeats owed up to the given time and uses them up, so the order and times of
// these calls matter. The press itself is not among them: the first code comes exactly one delay
// after it.
TEST(KeyRepeat, AHeldKeyRepeatsAfterTheDelayAtThePcRate) {
  KeyRepeater repeater;
  // With no key held, the next due time is the largest int64_t, later than any real deadline.
  EXPECT_EQ(repeater.NextDue(), INT64_MAX);
  repeater.Press(7, 'a', 1000);
  EXPECT_TRUE(repeater.Due(1000 + kRepeatDelayMicros - 1).empty());
  EXPECT_EQ(repeater.Due(1000 + kRepeatDelayMicros), std::vector<uint16_t>{'a'});
  EXPECT_EQ(repeater.NextDue(), 1000 + kRepeatDelayMicros + kRepeatPeriodMicros);
  const int64_t second = 1000 + kRepeatDelayMicros + 2 * kRepeatPeriodMicros;
  // The last call took the repeat at the delay itself, so those one and two periods later are both
  // owed now.
  EXPECT_EQ(repeater.Due(second), (std::vector<uint16_t>{'a', 'a'}));
  repeater.Release(8);  // another key let go: this one still repeats
  EXPECT_EQ(repeater.Due(second + kRepeatPeriodMicros).size(), 1u);
  repeater.Release(7);
  EXPECT_TRUE(repeater.Due(second + 10 * kRepeatPeriodMicros).empty());
  EXPECT_EQ(repeater.NextDue(), INT64_MAX);
}

// The second press takes over the repeat and starts its own delay at 100000. At 600000, half a
// second later, exactly one repeat is owed, and it is the second key's. Letting the first key go
// afterwards must not stop it.
TEST(KeyRepeat, TheLastKeyPressedIsTheOneThatRepeats) {
  KeyRepeater repeater;
  repeater.Press(1, Extended(72), 0);
  repeater.Press(2, Extended(75), 100000);
  EXPECT_EQ(repeater.Due(600000), std::vector<uint16_t>{Extended(75)});
  repeater.Release(1);
  EXPECT_EQ(repeater.Due(600000 + kRepeatPeriodMicros).size(), 1u);
}

// A full minute passes before the first call, yet it gives 16 codes. The surplus is dropped, not
// kept for later: asking again at the same time gives nothing, and the next repeat lies ahead.
TEST(KeyRepeat, AProgramThatLooksAwayLongGetsNoMoreThanTheBufferHolds) {
  KeyRepeater repeater;
  repeater.Press(1, 'x', 0);
  EXPECT_EQ(repeater.Due(60000000).size(), 16u);
  EXPECT_GT(repeater.NextDue(), 60000000);
  EXPECT_TRUE(repeater.Due(60000000).empty());
}

}  // namespace
