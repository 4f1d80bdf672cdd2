// How an approach is joined: by radar vectors onto the final approach course, by a procedure
// turn from the final approach fix (outbound, any course reversal on the manoeuvring side within
// the chart's distance, inbound), by a hold in lieu of the procedure turn at that fix (its entry,
// then inbound), or by a DME arc onto the final approach course. An option of an approach's
// code: nothing for vectors, "PTL" or "PTR" (the manoeuvring side left or right of the outbound
// course) with "-D8" for another distance than 10 nm, "HOLDL" or "HOLDR" (the hold's turns),
// "ARC-D12-R330" (the 12 DME arc joined on the 330 radial, flown the shorter way round onto the
// final approach course).
#pragma once

#include <string>
#include <string_view>

#include "grading/geometry.h"
#include "grading/hold_entry.h"

namespace norvane::grading {

class CodeFields;
class SeededDraws;

enum class ArrivalKind { Vectors, ProcedureTurn, HoldInLieu, DmeArc };

inline constexpr int kChartReversalNm = 10;
inline constexpr int kLeastReversalNm = 5;
inline constexpr int kMostReversalNm = 15;
inline constexpr int kLeastArrivalArcNm = 8;
inline constexpr int kMostArrivalArcNm = 15;
// Between the radial the arc is joined on and the final approach course's radial, the shorter
// way round.
inline constexpr int kLeastArrivalArcSpan = 20;
inline constexpr int kMostArrivalArcSpan = 160;

struct Arrival {
  ArrivalKind kind = ArrivalKind::Vectors;
  // The procedure turn's manoeuvring side, seen flying outbound; the hold's turns.
  TurnDirection side = TurnDirection::Left;
  int withinNm = kChartReversalNm;  // the procedure turn stays within this of the fix
  int arcNm = 12;                   // the arc's DME distance
  int arcRadial = 360;              // the radial the arc is joined on
  friend bool operator==(const Arrival&, const Arrival&) = default;
};

// What an approach tells its arrival: the fix a reversal is flown from and back to, the DME an
// arc is flown on, the final approach course and the altitude the arrival is flown at.
struct ApproachLeg {
  Position fix;
  Position dme;
  double inbound = 360;
  double altitudeFeet = 2000;
};

// The code's option after the approach's own fields; vectors when none follows. `inbound` is
// the final approach course, which an arc's join radial is checked against.
Arrival readArrival(CodeFields& fields, double inbound);
// "", "-PTL", "-PTR-D8", "-HOLDR", "-ARC-D12-R330".
std::string arrivalFields(const Arrival& arrival);

// A review's arrival onto its final approach course `course`: the failed approach's arrival
// onto `failedCourse`, an arc as far round onto the new course.
Arrival reviewArrival(const Arrival& failed, int failedCourse, int course);
// The accepted options, for the help screen and the message on a bad code.
inline constexpr std::string_view kArrivalOptions =
    "PTL or PTR (procedure turn, -D5 to -D15 nm), HOLDL or HOLDR, ARC-D8..D15-R001..R360";

// +1 when the manoeuvring side (or the holding side) lies right of the outbound course.
double sideSign(const Arrival& arrival);
// The radial from the DME of the final approach course, which an arc ends on.
double finalRadial(const ApproachLeg& leg);
// Whether the arc goes clockwise from its join radial to the final course's radial.
bool arcClockwise(const Arrival& arrival, const ApproachLeg& leg);

// The taught procedure turn, the 45/180: outbound from the fix for this long, a 45-degree turn
// to the manoeuvring side held for a minute, a 180-degree turn the other way, and the 45-degree
// intercept of the inbound course.
inline constexpr double kTaughtOutboundSeconds = 120;
inline constexpr double kReversalLegSeconds = 60;
inline constexpr double kReversalAngle = 45;

// Where the flight starts, its heading, and about how far it flies until back over the fix
// inbound (or, from an arc, onto the final approach course). A hold in lieu's arrival heading
// is drawn; nothing is drawn for the others.
struct ArrivalStart {
  Position place;
  double heading = 360;
  double flownNm = 0;
};
ArrivalStart arrivalStart(const Arrival& arrival, const ApproachLeg& leg, double airspeed,
                          SeededDraws& draws);

// The clearance's words for how to arrive, "cross FAF D6.1 at 2000 ft, procedure turn left
// (north) within 10 nm ..."; `fixName` as the chart names the fix.
std::string arrivalClearance(const Arrival& arrival, const ApproachLeg& leg,
                             const std::string& fixName);

}  // namespace norvane::grading
