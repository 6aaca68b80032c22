// SPDX-License-Identifier: GPL-2.0-or-later
// Free practice: the trainee jumps on the ticked hills in turn, in hill order, until ESC; nothing
// is scored or recorded.
#include "competition/practice.h"

#include <string>

#include "jump/perform_jump.h"
#include "pc/console.h"
#include "pc/keyboard.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/panel.h"

namespace competition {

namespace console = pc::console;
namespace keyboard = pc::keyboard;
namespace keycode = pc::keycode;
using shell::game;

namespace {

constexpr uint8_t kTrainee = 0;  // jumper number of roster slot 51

// The chooser's highlighted hill; the row drawing reads it too.
int16_t chooserCursor = 0;

bool IsTicked(int hill) { return state.practiceHills[hill] == 1; }

// "-=≡ 3. Casablanca ≡=-" for a ticked hill; the blanks of an unticked one have the same width,
// so redrawing a row after a toggle replaces the markers completely.
std::string PracticeHillRowText(int hill) {
  const bool ticked = IsTicked(hill);
  std::string text = ticked ? "-=\xF0 " : "    ";
  text += std::to_string(hill + 1) + ". " + game.hillName[hill];
  text += ticked ? " \xF0=-" : "    ";
  return text;
}

void DrawChooserRow(int colour, int background) {
  console::TextColour(colour);
  console::TextBackground(background);
  console::CursorTo(13, chooserCursor + 6);
  console::Write(PracticeHillRowText(chooserCursor));
}

void DrawChooser() {
  console::Window(1, 1, 80, 25);
  console::TextBackground(3);
  console::ClearScreen();
  shell::OpenPanel(17, 3, 64, 23, 1, 15);
  console::CursorTo(1, 2);
  console::Write("                FREE PRACTICE");
  console::LineEnd();
  console::Write("               ^^^^^^^^^^^^^^^");
  console::LineEnd();
  console::TextColour(11);
  console::Write("   (Choose with SPACE, ENTER when ready)");
  console::LineEnd();
  console::LineEnd();
  for (chooserCursor = 0; chooserCursor < shell::kHillCount; ++chooserCursor) DrawPracticeHillRow();
  chooserCursor = 0;
}

void MoveChooserCursor(int to) {
  DrawPracticeHillRow();
  chooserCursor = static_cast<int16_t>(to);
}

// One code per key: an extended key's 0 does nothing and its scan code acts on the next pass,
// so the plain letters "P", "H", "G" and "O" move the cursor as Down, Up, Home and End do.
void ActOnChooserKey(uint8_t key) {
  const int last = state.hillCount - 1;
  switch (key) {
    case keycode::kScanDown:
      if (chooserCursor < last) MoveChooserCursor(chooserCursor + 1);
      break;
    case keycode::kScanUp:
      if (chooserCursor > 0) MoveChooserCursor(chooserCursor - 1);
      break;
    case keycode::kScanHome: MoveChooserCursor(0); break;
    case keycode::kScanEnd: MoveChooserCursor(last); break;
    case ' ':
    case '+':
    case '-': state.practiceHills[chooserCursor] = IsTicked(chooserCursor) ? 0 : 1; break;
    default: break;
  }
}

bool AnyHillTicked() {
  for (int hill = 0; hill < state.hillCount; ++hill) {
    if (IsTicked(hill)) return true;
  }
  return false;
}

// One pass over the hills in hill order; false when a jump was left with ESC.
bool PracticePass() {
  for (int hill = 0; hill < state.hillCount; ++hill) {
    state.quitCompetition = 0;
    if (IsTicked(hill)) {
      state.currentHill = static_cast<int16_t>(hill);
      ++state.roundNumber;
      jump::PerformJump(kTrainee);
    }
    if (game.lastKey == keycode::kEsc) return false;
  }
  return true;
}

}  // namespace

void DrawPracticeHillRow() { DrawChooserRow(14, 1); }

void ChoosePracticeHills() {
  DrawChooser();
  do {
    DrawChooserRow(1, 3);
    console::CursorTo(17, chooserCursor + 6);
    game.lastKey = keyboard::ReadKey();
    ActOnChooserKey(game.lastKey);
  } while (game.lastKey != keycode::kEsc && game.lastKey != keycode::kEnter);
  if (game.lastKey == keycode::kEnter && !AnyHillTicked()) state.practiceHills[chooserCursor] = 1;
  console::Window(1, 1, 80, 25);
}

void RunFreePractice() {
  state.teamMode = 0;
  state.hillCount = 15;
  state.practiceHills.fill(0);
  state.eventNumber = 0;
  state.roundNumber = 0;
  state.practiceBest = 0;
  state.practiceMode = 1;
  ChoosePracticeHills();
  if (game.lastKey == keycode::kEsc) return;
  while (PracticePass()) {
    if (state.roundNumber == 0) return;
  }
}

}  // namespace competition
