// The static flight screen: map frame, dial faces and cards, stations, runway, scales and the
// status row; it also computes the panel anchors and the heading card's tick sets.
#pragma once

#include <string_view>

#include "platform/palette.h"
#include "sim/degree_tables.h"
#include "sim/run.h"

namespace norvane {

// The needles' colour, which the panel leaves set and the instruments draw in.
inline constexpr int kNeedleColour = kYellow;

void drawPanel(Run& run);

// Where NDB `ndb` (1..3) lies on the screen.
ScreenPoint stationOnMap(const Run& run, int ndb);

// The station rings on the map, the selected one white and the others grey.
void drawStations(Run& run);

// Rewrites the NDB label under the ADF: "NDB: " followed by `name`.
void writeNdbLabel(Run& run, std::string_view name);

}  // namespace norvane
