// SPDX-License-Identifier: GPL-2.0-or-later
// Chooses the device that shows the emulated PC from the table of devices and runs the game.
// A device's factory answers nullptr when it cannot be opened here (no display, no terminal),
// and the next row is tried; the headless device always opens. In a terminal, though, headless
// would read no keys: there the game refuses to start instead, saying why in one line.
#include "devices/program_start.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/screen_text.h"
#ifdef __EMSCRIPTEN__
#include "devices/browser/browser_device.h"
#else
#include "devices/capture/jump_capture.h"
#include "devices/headless/headless_device.h"
#include "devices/recorder/sessions.h"
#include "devices/terminal/terminal_capability.h"
#include "devices/terminal/terminal_device.h"
#include "devices/window/window_device.h"
#include "devices/window/window_message.h"
#endif

namespace devices {

#ifdef __EMSCRIPTEN__
// The browser build has one device, the page: there is nothing to choose.
std::unique_ptr<pc::Device> ChooseDevice(const WindowOptions&) { return CreateBrowserDevice(); }
#else
namespace {

struct DeviceRow {
  std::string_view name;  // its SKYLEAP_VIDEO value
  // nullptr when it cannot be opened here; only the window has options
  std::unique_ptr<pc::Device> (*create)(const WindowOptions& window);
};

template <std::unique_ptr<pc::Device> (*Create)()>
std::unique_ptr<pc::Device> WithoutOptions(const WindowOptions&) {
  return Create();
}

// Without SKYLEAP_VIDEO the rows above headless are tried in order. Headless always opens and
// is the last resort, so a row below it is only ever tried when SKYLEAP_VIDEO names it.
constexpr DeviceRow kDevices[] = {
    {"sdl", CreateWindowDevice},
    {"terminal", WithoutOptions<CreateTerminalDevice>},
    {"headless", WithoutOptions<CreateHeadlessDevice>},
};

std::string DeviceNames() {
  std::string names;
  for (const DeviceRow& row : kDevices)
    names += (names.empty() ? "" : ", ") + std::string(row.name);
  return names;
}

// The row SKYLEAP_VIDEO names; nullptr when it names none.
const DeviceRow* NamedRow(std::string_view video) {
  for (const DeviceRow& row : kDevices) {
    if (row.name == video) return &row;
  }
  if (!video.empty()) {
    std::cerr << "skyleap: SKYLEAP_VIDEO=" << video << " is unknown (" << DeviceNames() << ")\n";
  }
  return nullptr;
}

bool IsLastResort(const DeviceRow& row) {
  return row.create == WithoutOptions<CreateHeadlessDevice>;
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Headless in a terminal reads no key script: the game would end at its first key wait.
bool HeadlessWouldHaveNoKeys() { return ::isatty(STDIN_FILENO) && !Set("SKYLEAP_KEYS"); }

// Why neither the window nor the terminal shows the game, and what to do, on one line.
std::string NoDeviceMessage(bool windowTried) {
  const bool display = Set("DISPLAY") || Set("WAYLAND_DISPLAY");
  const std::string window = !display      ? "no display for the window, and "
                             : windowTried ? "the window cannot be opened, and "
                                           : "";
  const std::string terminalProblem = terminal::TerminalProblem();
  return "skyleap: cannot show the game: " + window +
         (terminalProblem.empty() ? "the terminal cannot be opened" : terminalProblem) +
         "; run it in a terminal such as xterm, or with a display for the window";
}

}  // namespace

std::unique_ptr<pc::Device> ChooseDevice(const WindowOptions& window) {
  const char* chosen = std::getenv("SKYLEAP_VIDEO");
  const std::string_view video = chosen ? chosen : "";
  const DeviceRow* named = NamedRow(video);
  // The named device first, then the ones after it, down to the last resort.
  for (const DeviceRow* row = named ? named : std::begin(kDevices); row != std::end(kDevices);
       ++row) {
    if (IsLastResort(*row)) break;
    if (std::unique_ptr<pc::Device> device = row->create(window)) return device;
  }
  if (named && IsLastResort(*named)) return CreateHeadlessDevice();
  if (HeadlessWouldHaveNoKeys()) {
    std::cerr << NoDeviceMessage(!named || named->create == CreateWindowDevice) << "\n";
    return nullptr;
  }
  if (named)
    std::cerr << "skyleap: the " << video << " display cannot be opened; running headless\n";
  return CreateHeadlessDevice();
}
#endif

namespace {

#ifdef __EMSCRIPTEN__
// The page starts the program with no options: nothing is recorded or replayed in the browser,
// and the browser build leaves the recorder out.
constexpr const char* kNoRecorder = "the browser game cannot record or replay a session";
struct NoRecorder {
  NoRecorder(const std::string&, pc::MachineSettings&) { throw StartFailure(kNoRecorder); }
  std::unique_ptr<pc::Device> Watch(std::unique_ptr<pc::Device> shown) { return shown; }
  void Finish(const pc::MachineEnd&) {}
};
using SessionRecorder = NoRecorder;
int ReplayToPictures(const RecordOrReplay&, pc::GameEntry) { throw StartFailure(kNoRecorder); }
int WatchReplay(const RecordOrReplay&, pc::GameEntry, const WindowOptions&) {
  throw StartFailure(kNoRecorder);
}
void DescribeRecording(const std::string&) { throw StartFailure(kNoRecorder); }
#else
using SessionRecorder = recorder::Recorder;
using recorder::DescribeRecording;
using recorder::ReplaySession;

std::string JumpsText(size_t jumps) {
  return std::to_string(jumps) + (jumps == 1 ? " jump" : " jumps");
}

// --jump N of a recording that keeps its jumps and has fewer is refused before anything plays.
void RefuseMissingJump(const recorder::Recording& session, int jump, const std::string& path) {
  if (session.formatVersion >= 2 && static_cast<size_t>(jump) > session.jumps.size())
    throw StartFailure(path + " holds " + JumpsText(session.jumps.size()) + ", so no jump " +
                       std::to_string(jump));
}

// The replay watched on the chosen device (the window opened as `window` asks), from jump N.
int WatchReplay(const RecordOrReplay& recording, pc::GameEntry entry, const WindowOptions& window) {
  const int jump = recording.jump.value_or(1);
  auto chosen = [&](const recorder::Recording& session) {
    if (recording.jump) RefuseMissingJump(session, jump, *recording.replay);
    return ChooseDevice(window);
  };
  return ReplaySession(*recording.replay, entry, {chosen, jump, recording.installedData});
}

// --gif and --png: the replay plays headless, at once and unseen (a picture needs no display),
// and the capture keeps jump N. The exit code is the replay's.
int ReplayToPictures(const RecordOrReplay& recording, pc::GameEntry entry) {
  const int jump = recording.jump.value_or(1);
  const std::string& path = *recording.replay;
  auto report = std::make_shared<capture::JumpCaptureReport>();
  auto headless = [&](const recorder::Recording& session) {
    RefuseMissingJump(session, jump, path);
    return capture::JumpCaptureDevice(CreateHeadlessDevice(), {jump, recording.gif, recording.png},
                                      report);
  };
  // The capture follows every screen of the session: nothing is left unseen before it.
  const int exitCode = ReplaySession(path, entry, {headless, 1, recording.installedData});
  if (exitCode == recorder::kReplayDepartedExitCode || report->captured) return exitCode;
  if (report->writeFailed) {
    std::cerr << "skyleap: jump " << jump << " cannot be written to " << recording.gif.value_or("")
              << (recording.gif && recording.png ? " and " : "") << recording.png.value_or("")
              << "\n";
    return kPicturesUnwrittenExitCode;
  }
  std::cerr << "skyleap: the replay of " << path << " made " << JumpsText(report->jumpsSeen)
            << ", so no jump " << jump << "\n";
  return kStartFailureExitCode;
}
#endif

int RunGame(std::vector<std::string> arguments, pc::GameEntry entry,
            const RecordOrReplay& recording, const WindowOptions& window) {
  if (recording.replay && recording.info) {
    DescribeRecording(*recording.replay);
    return 0;
  }
  if (recording.replay && (recording.gif || recording.png))
    return ReplayToPictures(recording, entry);
  if (recording.replay) return WatchReplay(recording, entry, window);
  pc::MachineSettings settings = pc::SettingsFromEnvironment(std::move(arguments));
  std::optional<SessionRecorder> recorder;
  if (recording.record) recorder.emplace(*recording.record, settings);
  std::unique_ptr<pc::Device> device = ChooseDevice(window);
  if (!device) return kNoDeviceExitCode;  // ChooseDevice has said why
  if (recorder) device = recorder->Watch(std::move(device));
  const pc::MachineEnd end = pc::RunMachine(settings, std::move(device), entry);
  if (recorder) recorder->Finish(end);
  std::cout << text::FinalTextScreen(end.finalText.data()) << std::flush;
  return end.exitCode;
}

}  // namespace

void SayStartFailure(const std::string& line) {
  std::cerr << line << std::endl;
#ifndef __EMSCRIPTEN__
  if (window::StartFailureNeedsABox()) window::ShowStartFailure(line);
#endif
}

int RunOnChosenDevice(int argc, char** argv, pc::GameEntry entry, const RecordOrReplay& recording,
                      const WindowOptions& window) {
  try {
    return RunGame(std::vector<std::string>(argv, argv + argc), entry, recording, window);
  } catch (const StartFailure& failure) {
    SayStartFailure(std::string("skyleap: ") + failure.what());
    return kStartFailureExitCode;
  }
}

}  // namespace devices
