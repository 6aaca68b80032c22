// SPDX-License-Identifier: GPL-2.0-or-later
// The benchmarks' game directory and their jump frame without retrace waits.
#include "perf_support.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "gfx/graphics_mode.h"
#include "gfx/hill_picture.h"
#include "gfx/jumper.h"
#include "jump/flight.h"
#include "jump/hill_setup.h"
#include "jump/perform_jump.h"
#include "jump/screen_geometry.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "pc/vga.h"
#include "shell/data_files.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "testing/test_hooks.h"

namespace perf {

namespace fs = std::filesystem;

namespace {

constexpr double kTakeoffBeforeEdge = 7;  // metres: a clean take-off on every hill

// The crouch needs both the in-run and the animation switched on; in flight, or with the animation
// off, the flight pose is used.
uint8_t FramePose(const jump::JumpState& s) {
  return !jump::InFlight(s) && shell::game.animationOn ? gfx::kCrouchPose : gfx::kFlightPose;
}

}  // namespace

GameDirectory::GameDirectory() : previous_(fs::current_path()) {
  // The process id and a random number keep runs at the same time out of each other's directory.
  dir_ = fs::temp_directory_path() / ("skyleap-perf-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(std::random_device{}()));
  fs::create_directories(dir_);
  fs::copy(SKYLEAP_ASSETS_DIR, dir_, fs::copy_options::recursive);
  fs::current_path(dir_);
  pc::test::ResetMachine();
  pc::test::SetSeed(1);
  gfx::pictureBuffer = pc::runtime::GetMem(gfx::kPictureBufferSize);
  shell::ResetGameState();
  competition::ResetCompetitionState();
  jump::state = jump::JumpState{};
  shell::LoadDataFiles();
  shell::game.slowingRate = 20;
  gfx::EnterGraphics();
}

GameDirectory::~GameDirectory() {
  pc::graph::CloseGraph();
  // The process leaves the directory before it is deleted, and the error_code overload keeps a
  // failed removal from throwing out of the destructor.
  fs::current_path(previous_);
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void GameDirectory::ShowHill(int hill) {
  competition::state.currentHill = static_cast<int16_t>(hill);
  gfx::LoadHillPicture();
  jump::SetUpHill();
  jump::ResetJumpState();  // after the set-up, so that the in-run is this hill's own
  // Copied after the set-up, so the snapshot holds whatever the loader and the set-up left in the
  // frame buffer.
  const uint8_t* frame = pc::vga::FrameBuffer();
  picture_.assign(frame, frame + pc::vga::kFrameBufferSize);
  start_ = jump::state;
}

// Needs an earlier ShowHill: before it the saved picture is empty and nothing is copied. The
// random sequence is not rewound.
void GameDirectory::RestartJump() const {
  std::copy(picture_.begin(), picture_.end(), pc::vga::FrameBuffer());
  jump::state = start_;
  shell::game.lastKey = 0;
}

bool RunFrameWithoutWaits() {
  jump::JumpState& s = jump::state;
  s.bodyAngleRad = jump::Radians(s.bodyAngle);
  // Erased before the motion, while position and pose are still those of the last drawing; after
  // MoveForward the figure may already be in flight and FramePose would pick another shape.
  gfx::DrawJumper(false, FramePose(s));
  jump::MoveForward(s);
  const jump::Gust gust = jump::InFlight(s) ? jump::DrawGust() : jump::Gust{};
  std::optional<uint8_t> key;
  if (pc::keyboard::KeyPending()) key = pc::keyboard::ReadKey();
  // Positions before the edge are negative: at -8 a polled key stands, at -6.5 the take-off key
  // replaces it, frame after frame until takeoffPressed is set.
  if (!s.takeoffPressed && s.posX > -kTakeoffBeforeEdge) key = pc::keycode::kScanUp;
  jump::FinishFrameMotion(s, gust, key, shell::game.slowingRate);
  gfx::DrawJumper(true, FramePose(s));
  const jump::ScreenPoint foot = jump::FootPoint(s);
  // Stored before FlightEnds is given the state, so that the test sees this frame's colour.
  s.probeColour = pc::graph::GetPixel(static_cast<int>(foot.x), static_cast<int>(foot.y));
  return !jump::FlightEnds(s, shell::game.lastKey);
}

}  // namespace perf
