// What the title screen keeps while its silhouette turns.
#pragma once

#include <array>

#include "sim/points.h"

namespace norvane {

struct TitleMemory {
  double rowHeightFactor = 2.0;  // 16 pixels a text row on VGA, 12 on EGA and Hercules
  int titleAircraftY = 416;
  std::array<Point16, 17> outlinePoints{};  // 1..16
  std::array<Point16, 17> previousOutlinePoints{};
};

}  // namespace norvane
