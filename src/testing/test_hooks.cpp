// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated PC's reset and inspection points for in-process tests, benchmarks and fuzzers;
// never linked into the game.
#include "testing/test_hooks.h"

#include "devices/headless/headless_device.h"
#include "devices/screen_text.h"
#include "pc/private/emulated_clock.h"
#include "pc/private/machine_state.h"
#include "pc/private/runtime_internal.h"

namespace pc::test {

namespace {
// Puts the emulated PC into a known state and gives it a headless device whose callbacks lead back
// to the variables here. Because these live outside the device, the tone log and the watchers
// outlast its replacement by a new key script. ResetMachine clears them all, so a test calls it
// first and sets its script and watchers afterwards.
std::vector<std::string> toneLog;
std::function<void(const DisplayState&)> frameWatch;
std::function<void(KeyBuffer&)> keyPlayer;
bool realTime = false;

// The device of a test: the key script, the tone log and the test's own watchers.
void UseHeadlessDevice(std::string script) {
  devices::headless::HeadlessOptions options;
  options.keyScript = std::move(script);
  // Taken from the clock's present time, so a device made in mid-run does not start at retrace 0.
  options.startRetrace = RetraceIndex(detail::clock::Now());
  options.toneLog = &toneLog;
  options.realTime = realTime;
  // The watcher is looked up at each frame, not captured, so one set or cleared later takes effect
  // on the device already in place.
  options.onPresent = [](const DisplayState& display) {
    if (frameWatch) frameWatch(display);
  };
  options.onPoll = [](KeyBuffer& keys) {
    if (keyPlayer) keyPlayer(keys);
  };
  detail::TheMachine().device = devices::headless::CreateHeadlessDevice(std::move(options));
}
}  // namespace

void ResetMachine() {
  detail::ResetEverything();
  toneLog.clear();
  frameWatch = nullptr;
  keyPlayer = nullptr;
  realTime = false;
  // The clock must go back before the device is made, which reads its starting retrace from it.
  detail::clock::Reset(false);
  UseHeadlessDevice("");
}

void FollowWallClock() {
  // Stays set, so devices made by a later SetKeyScript keep real time too.
  realTime = true;
  detail::clock::Reset(true);
  UseHeadlessDevice("");
}

void SetKeyScript(const std::string& script) { UseHeadlessDevice(script); }

void WatchShownFrames(std::function<void(const DisplayState&)> watch) {
  frameWatch = std::move(watch);
}

void PlayAlong(std::function<void(KeyBuffer&)> player) { keyPlayer = std::move(player); }

void SetDevice(std::unique_ptr<Device> device) { detail::TheMachine().device = std::move(device); }

std::unique_ptr<Device> TakeDevice() { return std::move(detail::TheMachine().device); }

void SetCommandLine(const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"skyleap"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  detail::SetArguments(all);
}

std::string TextRow(int row) {
  // Rows count from 1 here and from 0 below; one outside the screen gives an empty string.
  if (row < 1 || row > detail::kTextRows) return {};
  return devices::text::TrimRight(
      devices::text::TextRowUtf8(detail::TheMachine().cells.data(), row - 1));
}

std::vector<std::string> Tones() { return toneLog; }

long long EmulatedMicros() { return detail::clock::Now(); }

void RunExitHook() { detail::RunExitHooks(); }

}  // namespace pc::test
