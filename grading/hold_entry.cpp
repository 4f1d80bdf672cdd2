/*
 * Reduces an arrival heading to an angle from the inbound course, mirrored for left turns so that
 * one set of sectors serves both turn directions, and picks the entry from it.
 */
#include "grading/hold_entry.h"

#include <cmath>

#include "grading/geometry.h"

namespace norvane::grading {
namespace {

// Needs d in [0, 360): direct is what remains, 290 up to 360 and 0 up to 110.
HoldEntry sectorOf(double d) {
  if (d >= kTeardropEdge && d < kParallelEdge) return HoldEntry::Teardrop;
  if (d >= kParallelEdge && d < kDirectEdge) return HoldEntry::Parallel;
  return HoldEntry::Direct;
}

}  // namespace

std::string_view holdEntryName(HoldEntry entry) {
  switch (entry) {
    case HoldEntry::Direct:
      return "direct";
    case HoldEntry::Teardrop:
      return "teardrop";
    case HoldEntry::Parallel:
      return "parallel";
  }
  return "direct";
}

std::string_view turnDirectionName(TurnDirection turns) {
  return turns == TurnDirection::Right ? "right" : "left";
}

EntryCall entryFor(double heading, double inboundCourse, TurnDirection turns, double edgeBand) {
  EntryCall call;
  // Heading 200 on inbound course 90 gives 110 (teardrop) turning right, 250 (parallel) turning
  // left.
  call.sectorAngle = normalizeDegrees(turns == TurnDirection::Right ? heading - inboundCourse
                                                                    : inboundCourse - heading);
  call.recommended = sectorOf(call.sectorAngle);
  call.alsoCorrect = call.recommended;
  for (const double edge : kSectorEdges) {
    // Edges lie at least 70 degrees apart, so a band below 35 matches one at most; otherwise the
    // last match wins.
    if (std::abs(angleDifference(call.sectorAngle, edge)) > edgeBand) continue;
    // The neighbour is the sector on the far side of this edge.
    const HoldEntry below = sectorOf(normalizeDegrees(edge - 1));
    const HoldEntry above = sectorOf(edge);
    // With a band of 5, 113 is teardrop but 3 past the edge at 110, so direct is accepted too.
    call.alsoCorrect = call.recommended == below ? above : below;
  }
  return call;
}

double headingForSectorAngle(double sectorAngle, double inboundCourse, TurnDirection turns) {
  return normalizeDegrees(turns == TurnDirection::Right ? inboundCourse + sectorAngle
                                                        : inboundCourse - sectorAngle);
}

}  // namespace norvane::grading
