// SPDX-License-Identifier: GPL-2.0-or-later
// Anchors the test support library; the paths themselves are compile-time constants.
#include "test_paths.h"
