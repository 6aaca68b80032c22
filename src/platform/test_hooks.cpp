// The emulated PC's reset and inspection points for in-process tests.
#include "platform/test_hooks.h"

#include "platform/emulated_clock.h"
#include "platform/headless_device.h"
#include "platform/keyboard_internal.h"
#include "platform/machine_state.h"
#include "platform/runtime_internal.h"
#include "platform/screen_text.h"

namespace platform::test {

// Lets a test put the emulated machine into a known state, feed it input and read back its text,
// tones and time. The functions act on the one shared machine, so ResetMachine comes first: it
// replaces the device, and with it a script set earlier.
void ResetMachine() {
  detail::ResetEverything();
  detail::TheMachine().device = detail::CreateHeadlessDevice(detail::HeadlessOptions{});
  detail::clock::Reset(false);
}

// Swaps in a new headless device without resetting the clock, so the script is given the current
// retrace as its start.
void SetKeyScript(const std::string& script) {
  detail::HeadlessOptions options;
  options.keyScript = script;
  options.startRetrace = RetraceIndex(detail::clock::Now());
  detail::TheMachine().device = detail::CreateHeadlessDevice(options);
}

void SetSeed(unsigned seed) { detail::SetFixedSeed(seed); }

void SetCommandLine(const std::vector<std::string>& arguments) {
  // The program name fills the first slot, ahead of the test's arguments.
  std::vector<std::string> all{"skyleap"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  detail::SetArguments(all);
}

std::string TextRow(int row) {
  // Rows count from 1 here and from 0 in the cell buffer; a row outside the screen reads as empty.
  if (row < 1 || row > detail::kTextRows) return {};
  return detail::TrimRight(detail::TextRowUtf8(detail::TheMachine().cells.data(), row - 1));
}

std::vector<std::string> Tones() { return detail::ToneLog(); }

long long EmulatedMicros() { return detail::clock::Now(); }

void RunExitHook() { detail::RunExitHooks(); }

}  // namespace platform::test
