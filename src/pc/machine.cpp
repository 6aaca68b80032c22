// SPDX-License-Identifier: GPL-2.0-or-later
// Starts the emulated PC, runs the game on it and turns every way of ending (return, Halt,
// run-time error, interruption) into the exit code, after the termination hook has run.
#include "pc/machine.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/private/emulated_clock.h"
#include "pc/private/keyboard_internal.h"
#include "pc/private/machine_state.h"
#include "pc/private/runtime_internal.h"
#include "pc/private/speaker_internal.h"
#include "pc/program_end.h"
#include "pc/runtime.h"
#include "pc/speaker.h"

namespace pc::detail {

namespace {

// A setting's value as a message shows it: its first 40 characters, each control character as
// "?", so that no value can flood the line or steer the terminal.
std::string Shown(std::string_view text) {
  constexpr size_t kShownLength = 40;
  std::string shown(text.substr(0, kShownLength));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  if (text.size() > kShownLength) shown += "...";
  return shown;
}

// A number setting from the environment; a value that is not one is ignored, with one line.
template <typename Number>
std::optional<Number> EnvironmentNumber(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return std::nullopt;
  Number value{};
  std::string_view view(text);
  auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end != view.data() + view.size()) {
    std::cerr << "skyleap: " << name << "=" << Shown(view) << " is not a whole number from 0 to "
              << std::numeric_limits<Number>::max() << "; ignored\n";
    return std::nullopt;
  }
  return value;
}

struct Ending {
  int exitCode = 0;
  bool runtimeError = false;
};

Ending RunEntry(GameEntry entry) {
  try {
    entry();
    return {};
  } catch (const ProgramEnd& end) {
    return {end.exitCode, end.runtimeError};
  } catch (const std::bad_alloc&) {
    return {runtime::kHeapOverflow, true};
  } catch (const std::exception& error) {
    std::cerr << "skyleap: " << error.what() << "\n";
    return {runtime::kUnhandledException, true};
  }
}

// After the hook: the message of a run-time error goes on the text screen, on a line of its own.
void ShowRuntimeError(int code) {
  if (graph::GraphicsActive()) graph::CloseGraph();
  if (console::CursorColumn() != 1) console::LineEnd();
  console::Write("Runtime error " + std::to_string(code) + ": " + RuntimeErrorText(code));
  console::LineEnd();
}

}  // namespace

void ResetEverything() {
  ResetMachineState();
  ResetRuntime();
  ResetGraph();
  ResetKeyboard();
  ResetSpeaker();
  DiscardUnfinishedWrites();
  clock::ClearInterruption();
}

}  // namespace pc::detail

namespace pc {

MachineSettings SettingsFromEnvironment(std::vector<std::string> arguments) {
  MachineSettings settings;
  settings.arguments = std::move(arguments);
  settings.seed = detail::EnvironmentNumber<unsigned>("SKYLEAP_SEED");
  settings.memoryLimit = detail::EnvironmentNumber<size_t>("SKYLEAP_MEMORY");
  return settings;
}

MachineEnd RunMachine(const MachineSettings& settings, std::unique_ptr<Device> device,
                      GameEntry entry) {
  using namespace detail;
  ResetEverything();
  SetArguments(settings.arguments);
  if (settings.seed) SetFixedSeed(settings.seed);
  if (settings.memoryLimit) SetMemoryLimit(settings.memoryLimit);
  TheMachine().device = std::move(device);
  clock::Reset(TheMachine().device->RealTime());
  SetTimeOfDay(settings.timeOfDayMicros.value_or(LocalTimeOfDayMicros()));
  clock::InstallSignalHandlers();

  Ending ending = RunEntry(entry);
  try {
    RunExitHooks();
    if (ending.runtimeError) ShowRuntimeError(ending.exitCode);
    speaker::ToneOff();
  } catch (const ProgramEnd&) {
    // An interruption during the clean-up changes nothing of the ending.
  }
  DiscardUnfinishedWrites();
  TheMachine().cursorVisible = false;
  TheDevice().Finish(CurrentDisplay());
  TheMachine().device.reset();
  MachineEnd end;
  end.exitCode = ending.exitCode & 0xFF;
  end.finalText = TheMachine().cells;
  return end;
}

}  // namespace pc
