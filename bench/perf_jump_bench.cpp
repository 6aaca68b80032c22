// SPDX-License-Identifier: GPL-2.0-or-later
// The jump's per-frame work and the hill picture loader, in-process on the emulated PC: the
// frame without its retrace waits (against the 14.3 ms of a 70 Hz frame), the real frame loop
// with the waits on the virtual clock (recorded or not), one line of a recording, and
// LoadHillPicture per hill.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "devices/recorder/input_devices.h"
#include "devices/recorder/sessions.h"
#include "gfx/hill_picture.h"
#include "jump/flight.h"
#include "perf_support.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "testing/test_hooks.h"

namespace {

// Time per frame from the frames counted over the whole run.
void ReportFrames(benchmark::State& state, int64_t frames) {
  state.counters["frames/jump"] =
      static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Physics, erase, draw and probe of every frame of one jump from the top of the in-run to the
// touch-down; the retrace waits are left out.
void BM_JumpFrame(benchmark::State& state) {
  perf::GameDirectory game;
  game.ShowHill(static_cast<int>(state.range(0)));
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.RestartJump();
    state.ResumeTiming();
    do {
      ++frames;
    } while (perf::RunFrameWithoutWaits());
  }
  ReportFrames(state, frames);
}
BENCHMARK(BM_JumpFrame)->DenseRange(0, 14)->Unit(benchmark::kMicrosecond);

// Frames of a jump left alone: the in-run at its constant pace until the edge, then one frame
// per hundredth of flight time.
int64_t FramesOfUnsteeredJump(const jump::JumpState& start, const jump::JumpState& end) {
  jump::JumpState s = start;
  int64_t inRun = 0;
  for (;;) {
    s.bodyAngleRad = jump::Radians(s.bodyAngle);
    jump::MoveForward(s);
    if (jump::InFlight(s)) break;
    ++inRun;
  }
  return inRun + std::lround(end.flightTime * 100);
}

// The game's own frame loop with its waits, the slowing rate as given, no key pressed. On the
// headless device's virtual clock a wait costs only its status reads (14 per unit of the rate,
// and two more), each of which also lets the device poll, as it does in the window.
void BM_FrameLoopWithWaits(benchmark::State& state) {
  perf::GameDirectory game;
  game.ShowHill(0);
  // Arg 1: the session is recorded (the device behind the recorder's, its file in /tmp).
  const std::string recording =
      (std::filesystem::temp_directory_path() / "skyleap-bench.rec").string();
  if (state.range(1)) {
    pc::test::SetDevice(devices::recorder::RecordingDevice(
        pc::test::TakeDevice(), std::make_shared<devices::recorder::RecordingFile>(recording)));
  }
  game.RestartJump();
  const jump::JumpState start = jump::state;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.RestartJump();
    shell::game.slowingRate = static_cast<uint8_t>(state.range(0));
    state.ResumeTiming();
    jump::RunFrameLoop(1);
    frames += FramesOfUnsteeredJump(start, jump::state);
  }
  ReportFrames(state, frames);
  std::filesystem::remove(recording);
}
BENCHMARK(BM_FrameLoopWithWaits)
    ->ArgsProduct({{0, 20}, {0, 1}})
    ->ArgNames({"rate", "recorded"})
    ->Unit(benchmark::kMicrosecond);

// One input point with a key written to a recording and flushed: what the recorder adds to
// the frame in which a key arrives.
void BM_RecordingLine(benchmark::State& state) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "skyleap-bench-line.rec").string();
  {
    devices::recorder::RecordingFile file(path);
    devices::recorder::InputPoint point{12345678, 3, std::nullopt, {0x4800}, false};
    for (auto _ : state) {
      ++point.time;
      file.Write(devices::recorder::PointLine(point));
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_RecordingLine)->Unit(benchmark::kMicrosecond);

// The whole loader: the file read into the picture buffer, 64,000 pixels decoded into the
// frame buffer, 768 palette bytes through the DAC ports.
void BM_LoadHillPicture(benchmark::State& state) {
  perf::GameDirectory game;
  const int hill = static_cast<int>(state.range(0));
  competition::state.currentHill = static_cast<int16_t>(hill);
  const std::string name =
      std::string("hill") + (hill < 10 ? "0" : "") + std::to_string(hill) + ".pcx";
  for (auto _ : state) gfx::LoadHillPicture();
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(name));
}
BENCHMARK(BM_LoadHillPicture)->DenseRange(0, 14)->Unit(benchmark::kMicrosecond);

}  // namespace
