// The entry into a holding pattern that an arrival heading calls for, by the procedure rules'
// sectors: with d = heading - inbound course (right turns) or inbound course - heading (left
// turns), teardrop for d in [110, 180), parallel for [180, 290), direct otherwise; within the
// edge band of a sector edge either neighbouring entry is correct.
#pragma once

#include <array>
#include <string_view>

namespace norvane::grading {

enum class TurnDirection { Right, Left };
enum class HoldEntry { Direct, Teardrop, Parallel };

// The sector edges, in degrees of the sector angle d: teardrop from the first, parallel from
// the second, direct from the third round to the first.
inline constexpr int kTeardropEdge = 110;
inline constexpr int kParallelEdge = 180;
inline constexpr int kDirectEdge = 290;
inline constexpr std::array<int, 3> kSectorEdges{kTeardropEdge, kParallelEdge, kDirectEdge};

// "direct", "teardrop", "parallel"; "right", "left".
std::string_view holdEntryName(HoldEntry entry);
std::string_view turnDirectionName(TurnDirection turns);

struct EntryCall {
  HoldEntry recommended = HoldEntry::Direct;
  HoldEntry alsoCorrect = HoldEntry::Direct;  // the neighbour near an edge, else = recommended
  double sectorAngle = 0;                     // d, in [0, 360)
  bool nearEdge() const { return alsoCorrect != recommended; }
  bool accepts(HoldEntry entry) const { return entry == recommended || entry == alsoCorrect; }
};

// The entry for arriving over the fix on `heading` into a hold with `inboundCourse` and
// `turns`; `edgeBand` degrees either side of an edge accept both neighbours.
EntryCall entryFor(double heading, double inboundCourse, TurnDirection turns, double edgeBand);

// The heading whose sector angle is `sectorAngle` for that hold (the inverse of the above).
double headingForSectorAngle(double sectorAngle, double inboundCourse, TurnDirection turns);

}  // namespace norvane::grading
