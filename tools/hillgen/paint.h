// SPDX-License-Identifier: GPL-2.0-or-later
// One hill's picture painted as the generator paints it, with the layout it was shaped to.
#pragma once
#include <memory>

#include "canvas.h"
#include "layout.h"

namespace hillgen {

struct PaintedHill {
  HillLayout layout;
  Canvas canvas;
};

// The same index always gives the same picture.
std::unique_ptr<PaintedHill> PaintHill(int index);

}  // namespace hillgen
