// SPDX-License-Identifier: GPL-2.0-or-later
// The headless key script: its syntax, and when its keys arrive (plain keys when the program
// blocks, held keys at their retrace even while it only polls).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "devices/headless/key_script.h"
#include "pc/delay.h"
#include "pc/device.h"
#include "pc/keyboard.h"
#include "pc/vga.h"
#include "support/in_process.h"

namespace {

using devices::headless::ParseKeyScript;
using devices::headless::ScriptKey;
using Kind = ScriptKey::Kind;
namespace keyboard = pc::keyboard;
using in_process::EndCode;

// Pins down how a key script is parsed and how its keys reach a program. The parsing tests compare
// lists of ScriptKey values, first from whole strings and then from a reader fed in pieces. The
// remaining tests hand a script to the emulated PC and read it through the keyboard calls, while
// polling, delays and blocked reads move the emulated clock. A script with nothing left ends a
// program that waits for a key, with code 255.
ScriptKey Plain(uint16_t key) { return {Kind::Key, key, false, 0}; }
// A held key with 0 retraces is not a plain key: it is due at once, even for a program that only
// polls.
ScriptKey Held(uint16_t key, int64_t retraces) { return {Kind::Key, key, true, retraces}; }
// Extended keys carry their scan code in the high byte over a zero low byte: Scan(72) is 0x4800,
// read as 0 and then 72.
constexpr uint16_t Scan(int code) { return static_cast<uint16_t>(code << 8); }

// Waits in a row add up (3 and 4 give 7), and a wait with no key after it becomes a Nothing entry,
// so its time is not lost. CR LF counts as one Enter, and an unknown name is typed out character
// by character.
TEST(KeyScript, ParsesBytesNamedKeysAndWaits) {
  const struct {
    std::string script;
    std::vector<ScriptKey> keys;
  } cases[] = {
      {"ab\n", {Plain('a'), Plain('b'), Plain(13)}},
      {"x\r\ny\rz", {Plain('x'), Plain(13), Plain('y'), Plain(13), Plain('z')}},
      {"<up><down><left><right>",
       {Plain(Scan(72)), Plain(Scan(80)), Plain(Scan(75)), Plain(Scan(77))}},
      {"<home><end><del><f10>",
       {Plain(Scan(71)), Plain(Scan(79)), Plain(Scan(83)), Plain(Scan(68))}},
      {"<esc><enter><bs><lt>", {Plain(27), Plain(13), Plain(8), Plain('<')}},
      {"<F10><Esc>", {Plain(Scan(68)), Plain(27)}},
      {"<ctrl-break>", {{Kind::CtrlBreak, 0, false, 0}}},
      {"<wait 40><up>t", {Held(Scan(72), 40), Plain('t')}},
      {"<wait 3><wait 4>x", {Held('x', 7)}},
      {"<wait 0>x", {Held('x', 0)}},
      {"a<wait 5>", {Plain('a'), {Kind::Nothing, 0, true, 5}}},
      {"<foo>", {Plain('<'), Plain('f'), Plain('o'), Plain('o'), Plain('>')}},
      {"<wait x>",
       {Plain('<'), Plain('w'), Plain('a'), Plain('i'), Plain('t'), Plain(' '), Plain('x'),
        Plain('>')}},
      {"a<b", {Plain('a'), Plain('<'), Plain('b')}},
      {"<<up>", {Plain('<'), Plain(Scan(72))}},
      {"\xE1", {Plain(0xE1)}},
      {"", {}},
      {"a\0b", {Plain('a')}},  // a NUL byte ends the script: it is no key script
      // A name is looked for in the 32 bytes after "<" only.
      {"<wait " + std::string(26, '0') + "5>x", {Held('x', 5)}},
      {"<wait " + std::string(27, '0') + "5>",
       [] {
         // With 26 zeros the name is 5 + 26 + 1 = 32 bytes and is still recognised. With 27 it is
         // 33, so the whole text is typed as plain keys.
         std::vector<ScriptKey> literal;
         for (char c : "<wait " + std::string(27, '0') + "5>")
           literal.push_back(Plain(static_cast<uint8_t>(c)));
         return literal;
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseKeyScript(c.script), c.keys) << '"' << c.script << '"';
}

// The reader holds only a piece of the script: read a byte at a time, or past its buffer, the
// keys are the same as those of the whole text.
TEST(KeyScript, ReadInPiecesGivesTheSameKeys) {
  // Holds what is easily broken by a cut: names, a CR LF pair, and a "<foo" that never closes
  // before the next "<".
  const std::string piece = "ab<wait 3><up>\r\n<f10><foo<lt><WAIT 2>";
  std::string script;
  while (script.size() < 3 * devices::headless::KeyScriptReader::kBufferSize) script += piece;
  // Single bytes split every name. The piece is 37 bytes long, no multiple of 7, so cuts at 7 fall
  // at different places in each copy.
  for (size_t bytes : {size_t{1}, size_t{7}, size_t{65536}}) {
    devices::headless::KeyScriptReader reader(
        [&, at = size_t{0}](char* buffer, size_t size) mutable -> long {
          // The count drops to 0 once the script is used up, which is how the reader learns of the
          // end.
          const size_t count = std::min({size, bytes, script.size() - at});
          std::copy_n(script.data() + at, count, buffer);
          at += count;
          return static_cast<long>(count);
        });
    std::vector<ScriptKey> keys;
    while (std::optional<ScriptKey> key = reader.Next()) keys.push_back(*key);
    EXPECT_EQ(keys, ParseKeyScript(script)) << bytes << " bytes a read";
    EXPECT_EQ(reader.Problem(), "");
  }
}

class ScriptedKeys : public in_process::FreshPc {};

void WaitRetrace() {
  while (!(pc::vga::PortIn(pc::vga::kInputStatus) & pc::vga::kRetraceBit)) {
  }
}

TEST_F(ScriptedKeys, PlainKeysWaitForTheProgramToBlock) {
  pc::test::SetKeyScript("x");
  // A hundred waits of 20 ms let at least two emulated seconds pass, and still only the blocking
  // read below gets the key.
  for (int i = 0; i < 100; ++i) {
    WaitRetrace();
    EXPECT_FALSE(keyboard::KeyPending());
    pc::delay::Wait(20);
  }
  EXPECT_EQ(keyboard::ReadKey(), 'x');
}

TEST_F(ScriptedKeys, AHeldKeyArrivesAtItsRetraceWhileTheProgramPolls) {
  pc::test::SetKeyScript("<wait 40><up>");
  int frames = 0;
  do {
    WaitRetrace();
    WaitRetrace();  // once per retrace: the status read that sleeps to the next one
    for (int i = 0; i < 290; ++i) pc::vga::PortIn(pc::vga::kInputStatus);
    ++frames;
  } while (!keyboard::KeyPending());
  // The loop looks for the key once a frame, so an early or a late arrival would both show as
  // another index.
  EXPECT_EQ(pc::RetraceIndex(pc::test::EmulatedMicros()), 40);
  EXPECT_EQ(keyboard::ReadKey(), 0);
  EXPECT_EQ(keyboard::ReadKey(), 72);
}

TEST_F(ScriptedKeys, ABlockedReadLetsTimePassToAHeldKey) {
  pc::test::SetKeyScript("a<wait 70>b");
  EXPECT_EQ(keyboard::ReadKey(), 'a');
  EXPECT_EQ(keyboard::ReadKey(), 'b');
  // The blocked read moves the clock exactly to b's retrace and no further; a came at time 0.
  EXPECT_EQ(pc::test::EmulatedMicros(), pc::RetraceStart(70));
}

TEST_F(ScriptedKeys, WaitsCountFromThePreviousKey) {
  pc::test::SetKeyScript("<wait 10>a<wait 10>b");
  EXPECT_EQ(keyboard::ReadKey(), 'a');
  pc::delay::Wait(1000);  // the program is busy past b's time: b is waiting
  EXPECT_TRUE(keyboard::KeyPending());
  EXPECT_EQ(keyboard::ReadKey(), 'b');
}

TEST_F(ScriptedKeys, TheBufferHoldsFifteenKeysAndDropsTheRest) {
  std::string script;
  // Twenty keys, a to t, all due at once: a to o fill the fifteen places and p to t are lost.
  for (char c = 'a'; c < 'a' + 20; ++c) script += std::string("<wait 0>") + c;
  pc::test::SetKeyScript(script);
  EXPECT_TRUE(keyboard::KeyPending());
  std::string read;
  while (keyboard::KeyPending()) read.push_back(static_cast<char>(keyboard::ReadKey()));
  EXPECT_EQ(read, "abcdefghijklmno");
}

TEST_F(ScriptedKeys, AUsedUpScriptInterruptsAWaitingProgram) {
  pc::test::SetKeyScript("q");
  EXPECT_EQ(keyboard::ReadKey(), 'q');
  // With q read, this wait could never be answered, so it ends the program instead of hanging.
  EXPECT_EQ(EndCode([] { keyboard::ReadKey(); }), 255);
}

TEST_F(ScriptedKeys, ATrailingWaitLetsItsTimePassBeforeTheEnd) {
  pc::test::SetKeyScript("<wait 700>");
  EXPECT_EQ(EndCode([] { keyboard::ReadKey(); }), 255);
  // No key ever comes, yet the clock must stand at retrace 700 when the program is ended.
  EXPECT_EQ(pc::test::EmulatedMicros(), pc::RetraceStart(700));
}

TEST_F(ScriptedKeys, CtrlBreakInterrupts) {
  pc::test::SetKeyScript("<ctrl-break>x");
  EXPECT_EQ(EndCode([] { keyboard::ReadKey(); }), 255);
}

TEST_F(ScriptedKeys, ExtendedKeysReadAsZeroThenTheirScanCode) {
  pc::test::SetKeyScript("<f10><esc>");
  EXPECT_EQ(keyboard::ReadKey(), 0);
  EXPECT_TRUE(keyboard::KeyPending());  // the scan code is still to come
  EXPECT_EQ(keyboard::ReadKey(), 68);
  EXPECT_EQ(keyboard::ReadKey(), 27);
}

}  // namespace
