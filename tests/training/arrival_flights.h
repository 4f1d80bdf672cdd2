// The arrivals onto an approach flown as they are taught, by the tests' pilot: the procedure
// turn (the 45/180 or the 80/260), the hold in lieu of it (the entry the sector calls for), the
// DME arc; each at the intercept altitude until near the final approach course (an ILS's or a
// localizer's needle alive, a mile from a VOR's or an NDB's course), then the approach as from
// vectors.
#pragma once

#include <algorithm>
#include <cmath>

#include "grading/arrival.h"
#include "grading/hold_entry.h"
#include "grading/ils_type.h"
#include "grading/nonprecision_type.h"
#include "textbook_flights.h"

namespace norvane::training {

enum class ReversalForm { FortyFive, EightyTwoSixty };

// Level at the intercept altitude.
inline void holdInterceptAltitude(WorldPilot& p) {
  p.climbAt([&p] { return 3 * (grading::kInterceptAltitudeFeet - p.altitude()); });
}

// Near the final approach course, where the arrival is over.
inline bool finalCourseNear(const WorldPilot& p) {
  const grading::Exercise& e = p.exercise();
  const std::optional<grading::Ils> runway = grading::exerciseRunway(e);
  const bool localizer = e.type == grading::ExerciseType::IlsApproach ||
                         e.nonPrecision.aid == grading::ApproachAid::Localizer;
  if (localizer)
    return std::abs(grading::localizerGeometry(*runway, p.place()).degreesRight) <
           grading::kLocalizerFullScaleDegrees;
  return std::abs(grading::courseOffset(p.place(), runway->threshold, runway->course).cross) <
         grading::kVectorsEndNm;
}

inline grading::ApproachLeg legOf(const WorldPilot& p) {
  return *grading::arrivalLeg(p.exercise());
}

// The approach from near its final course: the ILS, or the non-precision final from where the
// course is joined.
inline void flyTheApproach(WorldPilot& p, grading::Standard standard) {
  if (p.exercise().type == grading::ExerciseType::IlsApproach) {
    flyIls(p, standard);
    return;
  }
  const grading::ApproachLeg leg = legOf(p);
  p.fly(
      [&] { return p.trackingHeading(leg.fix, leg.inbound, 30); },
      [&] { return std::abs(grading::courseOffset(p.place(), leg.fix, leg.inbound).cross) < 0.4; });
  flyNonPrecisionFinal(p, standard);
}

// Onto the final approach course through the fix, at up to 30 degrees, until near it; then the
// approach.
inline void joinTheFinal(WorldPilot& p, grading::Standard standard) {
  const grading::ApproachLeg leg = legOf(p);
  p.fly([&] { return p.trackingHeading(leg.fix, leg.inbound, 30); },
        [&] { return finalCourseNear(p); });
  flyTheApproach(p, standard);
}

// Outbound over the fix along the final approach course, `outboundSeconds` on, the reversal
// (on the manoeuvring side, or the other when `wrongSide`), then the intercept and the approach.
inline void flyProcedureTurn(WorldPilot& p, grading::Standard standard, ReversalForm form,
                             bool wrongSide = false,
                             double outboundSeconds = grading::kTaughtOutboundSeconds) {
  const grading::ApproachLeg leg = legOf(p);
  const double outbound = leg.inbound + 180.0;
  const int side =
      static_cast<int>(grading::sideSign(p.exercise().approach.arrival)) * (wrongSide ? -1 : 1);
  holdInterceptAltitude(p);
  const auto alongOutbound = [&] { return p.trackingHeading(leg.fix, outbound, 30); };
  p.fly(alongOutbound,
        [&] { return grading::courseOffset(p.place(), leg.fix, leg.inbound).along < 0; });
  p.flyFor(outboundSeconds, alongOutbound);
  if (form == ReversalForm::FortyFive) {
    const double away = p.headingFor(outbound + side * grading::kReversalAngle);
    p.turnTo(away, side);
    p.flyFor(grading::kReversalLegSeconds, [&] { return away; });
    const double back = p.headingFor(leg.inbound + side * grading::kReversalAngle);
    p.turnTo(back, -side);
    p.fly([&] { return back; }, [&] { return finalCourseNear(p); });
  } else {
    p.turnTo(p.headingFor(outbound + side * 80.0), side);
    p.turnTo(p.headingFor(leg.inbound), -side);
  }
  joinTheFinal(p, standard);
}

// To the fix on the heading given, the entry its sector calls for, and the turn inbound.
inline grading::HoldEntry flyHoldInLieu(WorldPilot& p, grading::Standard standard) {
  const grading::Exercise& e = p.exercise();
  const grading::ApproachLeg leg = legOf(p);
  const grading::TurnDirection turns = e.approach.arrival.side;
  const int s = turns == grading::TurnDirection::Right ? 1 : -1;
  const double outbound = leg.inbound + 180.0;
  holdInterceptAltitude(p);
  const double arrival = e.startHeading;
  p.fly([&] { return p.trackingHeading(leg.fix, arrival, 30); },
        [&] { return grading::courseOffset(p.place(), leg.fix, arrival).along >= 0; });
  const grading::HoldEntry entry =
      grading::entryFor(grading::displayDegrees(p.heading()), leg.inbound, turns, 5).recommended;
  switch (entry) {
    case grading::HoldEntry::Direct: {
      const double away = p.headingFor(outbound);
      p.turnTo(away, s);
      p.flyFor(60, [&] { return away; });
      p.turnTo(p.headingFor(leg.inbound), s);
      break;
    }
    case grading::HoldEntry::Teardrop: {
      const double teardrop = p.headingFor(outbound - s * 30.0);
      p.turnTo(teardrop, grading::angleDifference(teardrop, p.heading()) >= 0 ? 1 : -1);
      p.flyFor(60, [&] { return teardrop; });
      p.turnTo(p.headingFor(leg.inbound), s);
      break;
    }
    case grading::HoldEntry::Parallel: {
      const double parallel = p.headingFor(outbound);
      p.turnTo(parallel, -s);
      p.flyFor(60, [&] { return parallel; });
      p.turnToFace(leg.fix, -s, 180);
      break;
    }
  }
  joinTheFinal(p, standard);
  return entry;
}

// Round the arc at its distance (corrected toward it when off) until near the final approach
// course (a non-precision approach's a turn's radius off it, and turned onto it); then the
// approach.
inline void flyArcArrival(WorldPilot& p, grading::Standard standard, double wide = 0) {
  const grading::Exercise& e = p.exercise();
  const grading::ApproachLeg leg = legOf(p);
  const grading::Arrival& arrival = e.approach.arrival;
  const double sign = grading::arcClockwise(arrival, leg) ? 1 : -1;
  holdInterceptAltitude(p);
  p.fly(
      [&] {
        const double radial = grading::bearingTo(leg.dme, p.place());
        const double off = grading::distanceBetween(p.place(), leg.dme) - (arrival.arcNm + wide);
        return p.headingFor(radial + sign * 90 + sign * std::clamp(off * 40, -30.0, 30.0));
      },
      [&] {
        if (e.type == grading::ExerciseType::IlsApproach) return finalCourseNear(p);
        // Without a needle that leads the turn, a standard rate turn's radius before the course.
        return std::abs(grading::courseOffset(p.place(), leg.fix, leg.inbound).cross) <
               grading::standardRateRadius(e.startAirspeed);
      });
  if (e.type != grading::ExerciseType::IlsApproach)
    p.turnTo(p.headingFor(leg.inbound), static_cast<int>(sign));
  flyTheApproach(p, standard);
}

}  // namespace norvane::training
