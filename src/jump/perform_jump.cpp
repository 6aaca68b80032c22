// SPDX-License-Identifier: GPL-2.0-or-later
// One human jump from the "Ready..." prompt to "Press a key...": the screen set-up and the
// information lines, the start key, the flight, landing, judging, the stored result, the
// run-out and the final wait.
#include "jump/perform_jump.h"

#include <algorithm>
#include <string>

#include "gfx/draw.h"
#include "gfx/graphics_mode.h"
#include "gfx/hill_picture.h"
#include "gfx/jumper.h"
#include "jump/flight.h"
#include "jump/hill_setup.h"
#include "jump/judging.h"
#include "jump/landing.h"
#include "jump/run_out.h"
#include "jump/screen_geometry.h"
#include "pc/console.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "pc/vga.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/menu_input.h"
#include "state/screen_writing.h"

namespace jump {

using shell::WriteNumber;

namespace {

namespace console = pc::console;
namespace keyboard = pc::keyboard;
namespace keycode = pc::keycode;

constexpr int kTeamLabelLength = 13;
constexpr uint8_t kCodeOfF10 = keycode::kScanF10;

// The picture is decoded under a black palette and appears at once when its palette arrives.
void BlackOutPalette() {
  // Entry 0 is left out because it holds the sky colour, which SetUpHill sends separately. The DAC
  // takes an index and then three data bytes for red, green and blue.
  for (int index = 1; index <= 255; ++index) {
    pc::vga::PortOut(pc::vga::kDacWriteIndex, static_cast<uint8_t>(index));
    for (int i = 0; i < 3; ++i) pc::vga::PortOut(pc::vga::kDacData, 0);
  }
}

std::string TeamLabel() {
  std::string name = shell::game.teamName[shell::kUserTeam];
  // A name of exactly 13 characters stays whole; a longer one becomes 13 characters and a full
  // stop. The caller appends the member number after the "#".
  if (name.size() > kTeamLabelLength) name = name.substr(0, kTeamLabelLength) + ".";
  return name + " #";
}

void WritePlaceAndPoints(int place, int16_t points) {
  WriteNumber(place);
  console::Write(". ");
  WriteTenths(points);
  console::LineEnd();
}

void WriteInformationLines(uint8_t jumperNo) {
  const auto& comp = competition::state;
  console::CursorTo(1, 18);
  console::TextColour(15);
  console::Write(shell::game.roster[shell::PlayerSlot(jumperNo)]);
  console::LineEnd();
  console::TextColour(7);
  const std::string label = TeamLabel();
  console::CursorTo(1, 19);
  if (comp.teamMode) {
    console::Write(label);
    WriteNumber(comp.teamMember);
    console::LineEnd();
  }
  // In an individual event the place and total are shown before the second jump. The place is
  // indexed by jumper number but the points by roster slot.
  if (comp.roundNumber == 2 && !comp.teamMode && !comp.practiceMode) {
    WritePlaceAndPoints(comp.playerPlace[jumperNo], comp.eventPoints[shell::PlayerSlot(jumperNo)]);
  }
  // The first team member in round 1 gets no standing. Later members do, since StoreResult adds
  // each jump to the team total at once. Team figures sit at place 0 and points slot kUserTeam.
  if (comp.teamMode && !(comp.teamMember == 1 && comp.roundNumber == 1)) {
    WritePlaceAndPoints(comp.playerPlace[0], comp.eventPoints[shell::kUserTeam]);
  }
  console::CursorTo(1, 22);
  // Round -1 stands for a test jump, here as in JudgeJump and StoreResult.
  if (comp.roundNumber == -1) {
    console::Write("Test jump");
  } else {
    console::Write("Round: ");
    WriteNumber(comp.roundNumber);
  }
  console::LineEnd();
  console::CursorTo(1, 23);
  if (comp.practiceMode) {
    console::Write("  Highest: ");
    WriteTenths(comp.practiceBest);
  } else {
    console::Write("Event: ");
    WriteNumber(comp.eventNumber);
  }
}

void ShowReadyPrompt() {
  // Turns pixels into text cells of 8 by 8 counted from 1: a readyX of 96 gives 12 + 1 = column
  // 13.
  console::CursorTo(static_cast<int>(shell::RoundHalfAway(state.readyX / 8.0)) + 1,
                    static_cast<int>(shell::RoundHalfAway(state.readyY / 8.0)) + 1);
  console::TextColour(15);
  console::Write("Ready...");
  console::TextColour(7);
}

// Any key but a plain 'H' starts the jump (the Up arrow's zero comes first); F10 abandons the
// competition and the jump alike.
void WaitForStartKey() {
  auto& game = shell::game;
  // Keys typed before the prompt appeared must not start the jump.
  shell::DrainKeyboard();
  do {
    game.lastKey = keyboard::ReadKey();
  } while (game.lastKey == 'H');
  // A 0 announces an extended key, so its second code is read here too. This read does not filter
  // 'H', which is how the Up arrow can start the jump.
  if (game.lastKey == 0) {
    game.lastKey = keyboard::ReadKey();
    if (game.lastKey == kCodeOfF10) {
      competition::state.quitCompetition = 1;
      // Esc is what the later phases test: RunFrameLoop stops after its first frame if no new key
      // replaces it, the distance and points become 0, and the run-out is skipped.
      game.lastKey = keycode::kEsc;
    }
  }
  // A key still waiting would be taken by the first frame as a flight key and would overwrite
  // lastKey, including an Esc set above.
  shell::DrainKeyboard();
}

void ErasePrompt() {
  // Eight characters of 8 pixels make the 64. The box starts at the raw pixel position while the
  // text starts at a cell, so they line up when readyX and readyY are multiples of 8.
  gfx::FillBox(state.readyX, state.readyY, static_cast<int16_t>(state.readyX + 64),
               static_cast<int16_t>(state.readyY + 8), 0);
}

void StoreResult(uint8_t jumperNo) {
  auto& comp = competition::state;
  comp.practiceBest = std::max(comp.practiceBest, state.jumpPoints);
  if (comp.teamMode) {
    comp.eventPoints[shell::kUserTeam] += state.jumpPoints;
    // Shifts the round so that the test jump's -1 fits an array index: -1 goes to field 0, round 1
    // to field 2, round 2 to field 3.
    const int field = comp.roundNumber + 1;
    if (comp.eventNumber >= 0 && comp.eventNumber < 16 && field >= 0 && field < 4) {
      comp.eventStat[jumperNo][comp.eventNumber][field] = state.jumpPoints;
    }
  } else if (!comp.practiceMode && comp.roundNumber != -1) {
    comp.eventPoints[shell::PlayerSlot(jumperNo)] += state.jumpPoints;
  }
}

// A recording keeps what each jump came to, and a replay checks it.
void NoteOutcome(uint8_t jumperNo) {
  const auto& comp = competition::state;
  // Needs the final distance and points, so it comes after Land and JudgeJump; an abandoned jump
  // is noted with zeros.
  pc::runtime::NoteJump({comp.roundNumber, comp.currentHill,
                         shell::game.roster[shell::PlayerSlot(jumperNo)], state.jumpDistance,
                         state.jumpPoints, 0});
}

// The code after a 0 is read at once, but the F10 test takes any code 68: a plain D at
// "Press a key..." abandons the competition just as F10 does.
void FinalWait() {
  auto& game = shell::game;
  console::TextColour(15);
  console::CursorTo(1, 24);
  console::Write("Press a key...");
  // Once the competition has been abandoned the prompt is shown but no key is awaited.
  if (competition::state.quitCompetition) return;
  game.lastKey = keyboard::ReadKey();
  if (game.lastKey == 0) game.lastKey = keyboard::ReadKey();
  if (game.lastKey == kCodeOfF10) competition::state.quitCompetition = 1;
}

}  // namespace

void ResetJumpState() {
  JumpState& s = state;
  s.jumpPoints = 0;
  // Negative positions are the in-run and the edge lies at 0, so with no extension the jumper
  // starts at -30.
  s.posX = -(30.0 + s.startExtension);  // the extension of the previous set-up
  s.posY = 0;
  s.fallRisk = 0;
  s.takeoffPressed = s.landingPressed = s.telemark = s.fallen = 0;
  // FixPostureAtEdge clears this after setting the angle once at the edge; RunOut later reuses the
  // field as its stop flag.
  s.firstFlightFrame = 1;
  s.slopeAngle = 0;
  s.pushSpeed = 0;
  s.pixelScale = kPixelsPerMetre;
  s.flightTime = 0;
  s.bodyAngle = 0;
  // Marks are in tenths, so 200 is 20.0. Gusts lower mark 1 during the flight, and GiveStyleMarks
  // uses what is left as its base.
  for (int i = 1; i <= 5; ++i) s.judgeMark[i] = 200;
  // The low mark starts at the top and the high mark at the bottom so that the judges' marks can
  // move them through min and max.
  s.lowMark = 200;
  s.highMark = 0;
  const uint8_t rate = shell::game.slowingRate;
  // A quarter more in whole numbers: 10 gives 12, and a rate below 4 gains nothing. The rate is
  // read here, so + and - pressed in flight do not change this jump's run-out.
  s.runoutDelay = static_cast<uint8_t>(rate + rate / 4);
}

void RecordMark(uint8_t jumperNo, Mark mark) {
  auto& comp = competition::state;
  const bool scoringRound = comp.roundNumber == 1 || comp.roundNumber == 2;
  if (!scoringRound || comp.practiceMode) return;
  // Numbers outside the table are dropped silently. jumperNo is unsigned, so only its upper end
  // needs a test.
  if (comp.eventNumber < 0 || comp.eventNumber > 15 || jumperNo > 4) return;
  // There is one slot per event, jumper and round, so a later mark replaces an earlier one: a hill
  // record overwrites an early take-off.
  comp.jumpMark[comp.eventNumber][jumperNo][comp.roundNumber] = static_cast<uint8_t>(mark);
}

void PaceFrame(uint8_t delay) {
  // With a delay of 0 the retrace wait still remains, so frames keep to the display's pace.
  if (delay > 0) gfx::RetraceDelay(delay);
  gfx::WaitRetrace();
}

void WriteTenths(long tenths) { console::Write(shell::FormatTenths(tenths)); }

void PerformJump(uint8_t jumperNo) {
  gfx::EnterGraphics();
  gfx::FillBox(0, 0, pc::vga::kScreenWidth - 1, pc::vga::kScreenHeight - 1, 0);
  console::TextColour(15);
  console::TextBackground(0);
  // Must precede SetUpHill, which adds the hill's speed and factors and may change the extension
  // this reset has just used.
  ResetJumpState();
  BlackOutPalette();
  gfx::LoadHillPicture();
  // Comes after the picture, or loading it could cover the K-point line, and before the prompt,
  // which needs readyX and readyY.
  SetUpHill();
  WriteInformationLines(jumperNo);
  ShowReadyPrompt();
  WaitForStartKey();
  ErasePrompt();
  RunFrameLoop(jumperNo);
  Land(jumperNo);
  JudgeJump();
  StoreResult(jumperNo);
  NoteOutcome(jumperNo);
  // RunOut erases only the run-out pose, so the flight figure has to be removed before it starts.
  gfx::DrawJumper(false, gfx::kFlightPose);
  if (shell::game.lastKey != keycode::kEsc) RunOut();
  FinalWait();
  console::TextColour(7);
  console::CursorTo(1, 1);
  // Leftover keys would otherwise reach whatever reads the keyboard next.
  shell::DrainKeyboard();
  gfx::LeaveGraphics();
}

}  // namespace jump
