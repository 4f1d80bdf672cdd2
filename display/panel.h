// The static flight screen: map frame, dial faces and cards, stations, runway, scales and the
// status row; it also computes the panel anchors and the heading card's tick sets.
#pragma once

#include <string_view>
#include <vector>

#include "platform/palette.h"
#include "sim/degree_tables.h"
#include "sim/run.h"

namespace norvane {

// The needles' colour, which the panel leaves set and the instruments draw in.
inline constexpr int kNeedleColour = kYellow;

void drawPanel(Run& run);

// The parts of the panel that the trainer's own screen shares.
// The anchors, with the radius the dial faces are drawn with.
void computePanelAnchors(Run& run);
// The smaller radius every moving part of a dial uses, and the tick radii from it.
void reduceDialRadius(Run& run);
void drawMapFrame(Run& run);
// The turn that stands a shape upright: turned by it, a shape counts its angles clockwise from
// straight up.
inline constexpr int kUpright = 270;
// The rows `first` to `first + count - 1` of the shape table as screen points, turned by `turn`.
std::vector<ScreenPoint> placeShape(const Run& run, int first, int count, int cx, int cy,
                                    double factor, int turn);
// Lines from each point to the next, from point `from` to point `to`.
void joinPoints(Graphics& g, const std::vector<ScreenPoint>& points, std::size_t from,
                std::size_t to);
// The aircraft outline seen from above, nose up, centred 7 pixels below (cx, cy).
std::vector<ScreenPoint> placeAircraftSymbol(const Run& run, int cx, int cy, double factor);

// Where NDB `ndb` (1..3) lies on the screen.
ScreenPoint stationOnMap(const Run& run, int ndb);

// The station rings on the map, the selected one white and the others grey.
void drawStations(Run& run);

// Rewrites the NDB label under the ADF: "NDB: " followed by `name`.
void writeNdbLabel(Run& run, std::string_view name);

}  // namespace norvane
