// SPDX-License-Identifier: GPL-2.0-or-later
// The run time's Real functions the jump needs, computed here rather than by the C library,
// so that a flight gives the same bits on every CPU, compiler and in the browser.
#pragma once

namespace pc::runtime {

// Sine of an angle in radians. Within a few hundred thousand radians of zero the answer is
// within about one unit in the last place; beyond, it is only the same everywhere.
double Sin(double radians);

// Arc tangent in radians, within two units in the last place.
double ArcTan(double x);

}  // namespace pc::runtime
