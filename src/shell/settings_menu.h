// SPDX-License-Identifier: GPL-2.0-or-later
// The settings menu: the six settings with their values, toggled or asked for by number.
#pragma once

namespace shell {

void SettingsMenu();

}  // namespace shell
