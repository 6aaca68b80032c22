// SPDX-License-Identifier: GPL-2.0-or-later
// Switching between the text screen and the 320x200x256 graphics screen through the graphics
// library's "VGA256" user driver, with the termination hook that always brings the text back.
#include "gfx/graphics_mode.h"

#include <string>

#include "pc/console.h"
#include "pc/graph.h"
#include "pc/runtime.h"
#include "state/screen_writing.h"

namespace gfx {

namespace {

namespace graph = pc::graph;
namespace runtime = pc::runtime;
namespace console = pc::console;

constexpr int16_t kVga256Mode = 0;
constexpr size_t kMaxPathLength = 255;

runtime::ExitProcedure savedExitProc = nullptr;
int16_t graphDriver = 0;
int16_t graphMode = 0;
int16_t graphResult = 0;

void HookTermination() {
  // Entering twice without leaving must not make LeaveGraphics its own successor.
  runtime::ExitProcedure current = runtime::GetExitProc();
  if (current != LeaveGraphics) savedExitProc = current;
  runtime::SetExitProc(LeaveGraphics);
}

std::string AskForDriverPath() {
  shell::WriteLine("Enter full path to BGI driver or type <Ctrl-Break> to quit:");
  std::string path = console::ReadLine().substr(0, kMaxPathLength);
  console::LineEnd();
  return path;
}

}  // namespace

void EnterGraphics() {
  // Console text written during a jump must land on the graphics screen.
  console::SetDirectVideo(false);
  HookTermination();
  std::string driverPath;
  for (;;) {
    graph::InstallUserDriver("VGA256", DetectVga256);
    graphDriver = 0;
    graph::InitGraph(graphDriver, graphMode, driverPath);
    graphResult = graph::GraphResult();
    if (graphResult == graph::grOk) return;
    shell::WriteLine("Graphics error: " + graph::GraphErrorMsg(graphResult));
    if (graphResult != graph::grFileNotFound) runtime::Halt(1);
    driverPath = AskForDriverPath();
  }
}

void LeaveGraphics() {
  runtime::SetExitProc(savedExitProc);
  graph::CloseGraph();
}

int16_t DetectVga256() {
  int16_t adapter = graph::DetectAdapter();
  if (adapter == graph::kAdapterVga || adapter == graph::kAdapterMcga) return kVga256Mode;
  return graph::grError;
}

}  // namespace gfx
