// SPDX-License-Identifier: GPL-2.0-or-later
// The screen dump: the characters of the whole text screen written to a text file.
#pragma once

namespace records {

// 0 writes "records", 1 writes "stats".
void DumpScreen(int target);

}  // namespace records
