// The positions and radii of the panel, computed once by the panel drawing and used by every
// instrument.
#pragma once

#include <array>
#include <cstdint>

#include "platform/framebuffer.h"

namespace norvane {

struct TickLine {
  std::int16_t x1, y1, x2, y2;  // inner end, outer end
};

// Ten sets of 72 heading-card ticks, one set for each heading modulo 10 degrees.
using DiTickTable = std::array<std::array<TickLine, 73>, 10>;  // lines 1..72

struct PanelAnchors {
  int adfCentreX = 534, adfCentreY = 379;
  int vorCentreX = 320, vorCentreY = 379;
  int diCentreX = 108, diCentreY = 379;
  int mapCentreX = 107, mapCentreY = 159;
  int windCentreX = 235, windCentreY = 459;
  int dialRadius = 95;
  int shortTickRadius = 89;
  int longTickRadius = 85;
  int lubberBottomY = 316;
  DiTickTable diTickTable{};
  // The same ten sets traced for drawing, each as one shape.
  std::array<LineRuns, 10> diTickRuns{};
};

}  // namespace norvane
