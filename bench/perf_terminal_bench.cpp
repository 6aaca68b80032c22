// SPDX-License-Identifier: GPL-2.0-or-later
// Painting one frame of the terminal's graphics screen without the terminal: the picture
// shrunk to its cells with the captions found and written as letters, then the escapes of the
// cells that changed, in 256 colours (each colour looked up by its perceptual nearest) and in
// 24-bit colour, at the smallest usual terminal and a large one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "devices/terminal/terminal_screen.h"
#include "pc/vga.h"
#include "perf_support.h"

namespace {

namespace terminal = devices::terminal;
namespace vga = pc::vga;

terminal::ColourDepth Depth(const benchmark::State& state) {
  return state.range(2) == 24 ? terminal::ColourDepth::TrueColour
                              : terminal::ColourDepth::Colours256;
}

std::string Label(const benchmark::State& state) {
  return std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) + ", " +
         (state.range(2) == 24 ? "24-bit" : "256 colours");
}

terminal::GraphicsLayout Layout(const benchmark::State& state) {
  return terminal::FitGraphics(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// The bytes the device writes for the screen as it stands; `shown` is what the terminal shows.
size_t PaintedBytes(const benchmark::State& state, std::vector<terminal::GraphicsCell>& shown) {
  const terminal::GraphicsLayout layout = Layout(state);
  return terminal::ChangedCells(layout,
                                terminal::GraphicsCells(vga::FrameBuffer(), vga::Palette(), layout),
                                shown, Depth(state))
      .size();
}

// A jump as the terminal paints it: one frame's work, then the cells and the escapes of those
// that changed (the device writes them every second retrace).
void BM_TerminalJumpFrame(benchmark::State& state) {
  perf::GameDirectory game;
  game.ShowHill(0);
  std::vector<terminal::GraphicsCell> shown;
  size_t bytes = 0;
  for (auto _ : state) {
    if (!perf::RunFrameWithoutWaits()) game.RestartJump();
    bytes += PaintedBytes(state, shown);
  }
  state.SetLabel(Label(state) + ", " + std::to_string(bytes / state.iterations()) +
                 " bytes a frame");
}
BENCHMARK(BM_TerminalJumpFrame)
    ->Args({80, 25, 8})
    ->Args({80, 25, 24})
    ->Args({172, 46, 8})
    ->Args({172, 46, 24})
    ->Unit(benchmark::kMicrosecond);

// The worst frame: every cell written (the picture appearing, a resize).
void BM_TerminalWholePicture(benchmark::State& state) {
  perf::GameDirectory game;
  game.ShowHill(0);
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<terminal::GraphicsCell> shown;
    bytes += PaintedBytes(state, shown);
  }
  state.SetLabel(Label(state) + ", " + std::to_string(bytes / state.iterations()) + " bytes");
}
BENCHMARK(BM_TerminalWholePicture)
    ->Args({80, 25, 8})
    ->Args({80, 25, 24})
    ->Args({172, 46, 8})
    ->Args({172, 46, 24})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
