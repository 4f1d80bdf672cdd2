// The ADF needle, pointing to the selected station relative to the nose.
#pragma once

#include <array>
#include <cstdint>

#include "sim/run.h"

namespace norvane {

void drawAdfNeedle(Run& run);
// Puts the needle on the screen once for the present bearing, both point lists holding it; the
// bearing last drawn keeps its value.
void drawAdfNeedleFirst(Run& run);

// The arrow of the ADF needle, also the wind arrow at a smaller scale: points 1 to 4 are the tip,
// the tail and the two barbs.
using ArrowPoints = std::array<Point, 5>;

// The arrow around (cx, cy) with its tip at screen angle `angle` + 90.
ArrowPoints placeArrow(const Run& run, int cx, int cy, std::int64_t angle, double scale);
// Centre to tip, centre to tail, tip to each barb, in the current colour and write mode.
void drawArrow(Run& run, int cx, int cy, const ArrowPoints& arrow);

}  // namespace norvane
