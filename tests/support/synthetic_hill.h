// SPDX-License-Identifier: GPL-2.0-or-later
// A plain hill picture made for the jump tests, so that their flights do not hang on the art of
// the supplied pictures: a level in-run ending at the hill's take-off edge, then a straight
// 35-degree landing slope of the slope colour that levels out into the out-run.
#pragma once
#include <string>

namespace jump_test {

// The bytes of hillNN.pcx for the hill's take-off edge: 320x200, run-length pixels, palette.
std::string SyntheticHillPicture(int hill);

}  // namespace jump_test
