// SPDX-License-Identifier: GPL-2.0-or-later
// How the program's start refuses to go on (a key script, a recording or an option it cannot
// use): one line on standard error, "skyleap: " and the text, and exit code 2.
#pragma once
#include <stdexcept>

namespace devices {

struct StartFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
inline constexpr int kStartFailureExitCode = 2;

}  // namespace devices
