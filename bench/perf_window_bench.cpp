// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing one frame in the SDL window: the device's Present of the graphics screen (the copy
// of the frame buffer, the colour lookup of the changed rows, the nearest-neighbour scaling and
// the hand-over to the display), under whatever SDL video driver the environment selects (an
// X server such as Xvfb, or SDL_VIDEODRIVER=dummy). Also the same upload and scaling into plain
// memory, which needs no display.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "devices/screen_picture.h"
#include "devices/window/window_device.h"
#include "pc/device.h"
#include "pc/vga.h"
#include "perf_support.h"

namespace {

namespace picture = devices::picture;
namespace vga = pc::vga;

// One window for the whole run; nullptr when none can be opened.
pc::Device* Window() {
  static std::unique_ptr<pc::Device> device = devices::CreateWindowDevice();
  return device.get();
}

std::string WindowLabel() {
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) {
      int width = 0, height = 0;
      SDL_GetWindowSize(window, &width, &height);
      return std::string(SDL_GetCurrentVideoDriver()) + " " + std::to_string(width) + "x" +
             std::to_string(height);
    }
  }
  return "no window";
}

std::array<pc::TextCell, picture::kTextColumns * picture::kTextRows> cells{};

pc::DisplayState Graphics() {
  pc::DisplayState display;
  display.graphicsMode = true;
  display.cells = cells.data();
  display.frameBuffer = vga::FrameBuffer();
  display.palette = vga::Palette();
  return display;
}

bool WindowReady(benchmark::State& state) {
  if (Window() != nullptr) return true;
  state.SkipWithError("no window (set DISPLAY, e.g. under Xvfb, or SDL_VIDEODRIVER=dummy)");
  return false;
}

// Hill 0 on the graphics screen and in the window; then, per iteration, `change` alters the
// screen and the window presents it.
template <typename Change>
void PresentAfterEachChange(benchmark::State& state, Change change) {
  perf::GameDirectory game;
  game.ShowHill(0);
  if (!WindowReady(state)) return;
  pc::Device& window = *Window();
  const pc::DisplayState display = Graphics();
  window.Present(display);
  for (auto _ : state) {
    change(game);
    window.Present(display);
  }
  state.SetLabel(WindowLabel());
}

// A jump as the window shows it: one frame's work (a few microseconds, see BM_JumpFrame), then
// the frame presented; only the rows the figure touched are redrawn.
void BM_WindowJumpFrame(benchmark::State& state) {
  PresentAfterEachChange(state, [](const perf::GameDirectory& game) {
    if (!perf::RunFrameWithoutWaits()) game.RestartJump();
  });
}
BENCHMARK(BM_WindowJumpFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The worst frame: a palette change, so that every row is looked up and the whole picture
// scaled and handed over (the hill picture appearing when its palette is loaded).
void BM_WindowWholePicture(benchmark::State& state) {
  uint8_t red = 0;
  PresentAfterEachChange(state, [&red](const perf::GameDirectory&) {
    vga::PortOut(vga::kDacWriteIndex, 0);
    vga::PortOut(vga::kDacData, red++ & 63);
    vga::PortOut(vga::kDacData, 0);
    vga::PortOut(vga::kDacData, 0);
  });
}
BENCHMARK(BM_WindowWholePicture)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The graphics screen's upload and scaling without a display: every pixel through the colour
// table, then scaled into a window-sized picture of the given width (4:3).
void BM_ScaleWholePicture(benchmark::State& state) {
  perf::GameDirectory game;
  game.ShowHill(0);
  const int width = static_cast<int>(state.range(0));
  const int height = width * 3 / 4;
  std::vector<uint32_t> source(vga::kVisibleBytes);
  std::vector<uint32_t> window(static_cast<size_t>(width) * height);
  picture::Scaler scaler;
  scaler.SetUp(vga::kScreenWidth, vga::kScreenHeight,
               picture::FitScreen(width, height, vga::kScreenWidth));
  for (auto _ : state) {
    picture::DrawGraphicsScreen(vga::FrameBuffer(), vga::Palette(), source.data());
    scaler.Paint(source.data(), scaler.Target(), window.data(), width);
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(BM_ScaleWholePicture)->Arg(640)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

}  // namespace
