// SPDX-License-Identifier: GPL-2.0-or-later
// A start that fails says why on standard error; started from the desktop's menu nobody reads
// that, so where there is a display and standard error is no terminal the line is also shown
// in a message box.
#pragma once
#include <string>

namespace devices::window {

// True when a line on standard error would go unseen and a message box can show it.
bool StartFailureNeedsABox();
// Shows `line` in a message box and waits until it is dismissed; false when none could be shown.
bool ShowStartFailure(const std::string& line);

}  // namespace devices::window
