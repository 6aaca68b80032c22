// The emulated PC's reset and inspection points for in-process tests, benchmarks and fuzzers;
// never linked into the game.
#include "testing/test_hooks.h"

#include "pc/private/emulated_clock.h"
#include "devices/headless/headless_device.h"
#include "pc/private/machine_state.h"
#include "pc/private/runtime_internal.h"
#include "devices/screen_text.h"

namespace pc::test {

namespace {
std::vector<std::string> toneLog;
}  // namespace

void ResetMachine() {
  detail::ResetEverything();
  toneLog.clear();
  devices::headless::HeadlessOptions options;
  options.toneLog = &toneLog;
  detail::TheMachine().device = devices::headless::CreateHeadlessDevice(options);
  detail::clock::Reset(false);
}

void SetKeyScript(const std::string& script) {
  devices::headless::HeadlessOptions options;
  options.keyScript = script;
  options.startRetrace = RetraceIndex(detail::clock::Now());
  options.toneLog = &toneLog;
  detail::TheMachine().device = devices::headless::CreateHeadlessDevice(options);
}

void SetCommandLine(const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"skyleap"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  detail::SetArguments(all);
}

std::string TextRow(int row) {
  if (row < 1 || row > detail::kTextRows) return {};
  return devices::text::TrimRight(devices::text::TextRowUtf8(detail::TheMachine().cells.data(), row - 1));
}

std::vector<std::string> Tones() { return toneLog; }

long long EmulatedMicros() { return detail::clock::Now(); }

void RunExitHook() { detail::RunExitHooks(); }

}  // namespace pc::test
