// The textbook's flights of every exercise type, flown by the tests' pilot over the trainer's
// world, and the few ways of flying them wrongly that the grading must catch.
#pragma once

#include <cmath>
#include <numbers>

#include "grading/exercise.h"
#include "grading/hold_entry.h"
#include "grading/ils_type.h"
#include "grading/missed_hold.h"
#include "grading/nonprecision_type.h"
#include "grading/standards.h"
#include "world_pilot.h"

namespace norvane::training {

// ---- Courses ----

// Intercepts the cleared course and tracks it until the task is done.
inline void trackCleared(WorldPilot& p, grading::Standard standard) {
  const double course = grading::trackedCourse(p.exercise());
  p.setObs(course);
  p.flyUntilDone(standard, [&] { return p.trackingHeading(p.station(), course); });
}

// Tracks the course line through the station the other way: the needle centred, the wrong way.
inline void trackReciprocal(WorldPilot& p, grading::Standard standard) {
  const double course = grading::trackedCourse(p.exercise()) + 180.0;
  p.flyUntilDone(standard, [&] { return p.trackingHeading(p.station(), course); });
}

// Homing: the nose on the station, corrected for nothing, until the task is done.
inline void home(WorldPilot& p, grading::Standard standard, double weave = 0) {
  p.flyUntilDone(standard, [&] {
    return p.bearingToStation() + weave * std::sin(2 * std::numbers::pi * p.seconds() / 60);
  });
}

// ---- Holds ----

struct HoldGeometry {
  double inbound = 0;
  int holding = 1;  // +1: right turns
  double outboundHeading = 0;
  double outboundSeconds = 60;
};

// What the book teaches for the pattern in this wind: the outbound heading three times the
// inbound correction the other way, the outbound time adjusted so the inbound leg is a minute.
inline HoldGeometry holdGeometry(const WorldPilot& p) {
  const grading::Exercise& e = p.exercise();
  HoldGeometry g;
  g.inbound = grading::normalizeDegrees(e.hold.radial + 180.0);
  g.holding = e.hold.turns == grading::TurnDirection::Right ? 1 : -1;
  const double inboundHeading = p.headingFor(g.inbound);
  g.outboundHeading = grading::normalizeDegrees(
      g.inbound + 180.0 - 3.0 * grading::angleDifference(inboundHeading, g.inbound));
  const grading::Wind wind = p.wind();
  const auto groundspeed = [&](double heading) {
    const grading::Position v = grading::groundVelocity(heading, p.airspeed(), wind);
    return std::hypot(v.x, v.y);
  };
  const double windAlong =
      wind.knots * std::cos((wind.fromDegrees + 180.0 - g.inbound) * std::numbers::pi / 180.0);
  constexpr double kTurnSeconds = 60;
  g.outboundSeconds = (groundspeed(inboundHeading) * 60 + windAlong * kTurnSeconds +
                       std::min(windAlong, 0.0) * kTurnSeconds) /
                      groundspeed(p.headingFor(g.inbound + 180.0));
  return g;
}

inline bool pastFix(const WorldPilot& p, double course) {
  return grading::courseOffset(p.place(), p.station(), course).along >= 0;
}

// The arrival heading held until over the fix.
inline void arrive(WorldPilot& p) {
  const double heading = p.exercise().startHeading;
  p.fly([&] { return heading; }, [&] { return pastFix(p, heading); });
}

// Inbound on the course to the fix, corrected for the wind.
inline void inboundToFix(WorldPilot& p, const HoldGeometry& g, double offset = 0) {
  p.fly([&] { return p.trackingHeading(p.station(), g.inbound, 45, offset); },
        [&] { return pastFix(p, g.inbound); });
}

// From over the fix: the turn outbound, the leg timed from abeam (or the turn's end, when
// later), the turn inbound and the inbound leg to the fix.
inline void circuit(WorldPilot& p, const HoldGeometry& g, double offset = 0) {
  p.turnTo(g.outboundHeading, g.holding);
  const double outbound = g.inbound + 180.0;
  p.fly([&] { return g.outboundHeading; }, [&] { return pastFix(p, outbound); });
  p.flyFor(g.outboundSeconds, [&] { return g.outboundHeading; });
  p.turnTo(p.headingFor(g.inbound), g.holding);
  inboundToFix(p, g, offset);
}

inline void flyEntry(WorldPilot& p, const HoldGeometry& g, grading::HoldEntry entry) {
  const double outbound = g.inbound + 180.0;
  switch (entry) {
    case grading::HoldEntry::Direct:
      circuit(p, g);
      break;
    case grading::HoldEntry::Teardrop: {
      const double teardrop = p.headingFor(outbound - g.holding * 30.0);
      p.turnTo(teardrop, grading::angleDifference(teardrop, p.heading()) >= 0 ? 1 : -1);
      p.flyFor(60, [&] { return teardrop; });
      p.turnTo(p.headingFor(g.inbound), g.holding);
      inboundToFix(p, g);
      break;
    }
    case grading::HoldEntry::Parallel: {
      const double parallel = p.headingFor(outbound);
      p.turnTo(parallel, -g.holding);
      p.flyFor(60, [&] { return parallel; });
      p.turnToFace(p.station(), -g.holding, 180);
      inboundToFix(p, g);
      break;
    }
  }
}

// The entry the sector calls for at the heading flown over the fix, then circuits until done.
inline grading::HoldEntry flyHold(WorldPilot& p, grading::Standard standard,
                                  double inboundOffset = 0) {
  arrive(p);
  const HoldGeometry g = holdGeometry(p);
  const grading::HoldEntry entry =
      grading::entryFor(grading::displayDegrees(p.heading()), g.inbound, p.exercise().hold.turns, 5)
          .recommended;
  flyEntry(p, g, entry);
  for (int more = 0; more < 3 && !p.taskDone(standard) && !p.timeUp(); ++more)
    circuit(p, g, inboundOffset);
  return entry;
}

// ---- DME arc ----

// Outbound on the radial, the turn onto the arc a turn radius before it, the arc held
// `wide` nm outside its distance, the lead radial, then inbound until done.
inline void flyArc(WorldPilot& p, grading::Standard standard, double wide = 0) {
  const grading::ArcTask& arc = p.exercise().arc;
  const double sign = arc.clockwise() ? 1 : -1;
  const double radius = grading::standardRateRadius(p.airspeed());
  p.fly([&] { return p.trackingHeading(p.station(), arc.startRadial); },
        [&] { return p.distanceToStation() >= arc.distanceNm - radius; });
  const double lead = radius * 60 / arc.distanceNm;
  p.fly(
      [&] {
        const double off = p.distanceToStation() - (arc.distanceNm + wide);
        return p.headingFor(p.radial() + sign * 90 + sign * std::clamp(off * 40, -30.0, 30.0));
      },
      [&] { return sign * grading::angleDifference(arc.finalRadial, p.radial()) <= lead; });
  const double inbound = grading::normalizeDegrees(arc.finalRadial + 180.0);
  p.flyUntilDone(standard, [&] { return p.trackingHeading(p.station(), inbound); });
}

// ---- Orientation ----

// As the book teaches it: centre the needle with FROM and enter the radial; set its
// reciprocal (TO) and turn the shorter way onto it; the turn has moved the aircraft, so centre
// the needle again with TO and track that course to the station. `answerOff` degrees added to
// the radial entered.
inline void orientAndFly(WorldPilot& p, grading::Standard standard, double answerOff = 0) {
  p.setObs(std::round(p.radial()) + answerOff);
  p.enterRadial();
  const double toStation = std::round(p.radial()) + 180.0;
  p.setObs(toStation);
  p.turnTo(toStation, grading::angleDifference(toStation, p.heading()) >= 0 ? 1 : -1);
  const double course = std::round(p.bearingToStation());
  p.setObs(course);
  p.flyUntilDone(standard, [&] { return p.trackingHeading(p.station(), course); });
}

// ---- Time and distance ----

// Holds the heading and times the bearing change the rule is taught for, then enters the
// rule's minutes (or `answer` when given).
inline void timeToStation(WorldPilot& p, std::optional<double> answer = std::nullopt) {
  const double heading = p.exercise().startHeading;
  const double first = p.bearingToStation();
  constexpr double kTimedDegrees = 10;
  p.fly([&] { return heading; },
        [&] {
          return std::abs(grading::angleDifference(p.bearingToStation(), first)) >= kTimedDegrees;
        });
  p.enterMinutes(answer.value_or(p.seconds() / kTimedDegrees));
}

// ---- The missed approach into the hold ----

// As published, from the climb's start: straight ahead to the turn altitude, the holding fix
// selected and its inbound course set, direct to it climbing to the hold's altitude, then the
// entry (direct, arriving near the inbound course) and one circuit after it.
// `headingOff` degrees flies the way to the fix that much off its heading until 2 nm from it.
inline void flyMissedHold(WorldPilot& p, grading::Standard standard, double straightOn,
                          double headingOff = 0) {
  p.climbAt([&] {
    return std::clamp(8 * (grading::kInterceptAltitudeFeet - p.altitude()), -1000.0, 1000.0);
  });
  p.fly([&] { return p.headingFor(straightOn); },
        [&] { return p.altitude() >= grading::missedTurnAltitude(p.exercise()); });
  p.selectNextStation();
  const HoldGeometry g = holdGeometry(p);
  p.setObs(g.inbound);
  p.fly([&] { return p.headingFor(p.bearingToStation()) + headingOff; },
        [&] { return p.distanceToStation() < 2; });
  p.fly([&] { return p.headingFor(p.bearingToStation()); }, [&] { return pastFix(p, g.inbound); });
  // The direct entry is a circuit of its own; the circuit graded follows it.
  circuit(p, g);
  circuit(p, g);
  p.flyUntilDone(standard, [&] { return p.trackingHeading(p.station(), g.inbound); });
}

// ---- ILS from vectors ----

// The altitude `degrees` above the glideslope antenna at `place`.
inline double pathAltitude(const grading::Ils& ils, grading::Position place, double degrees) {
  return std::tan(degrees * std::numbers::pi / 180) *
             grading::distanceBetween(place, grading::glideslopeAntenna(ils)) *
             grading::kFeetPerNm +
         ils.thresholdElevationFeet;
}

// As it is taught: the vectors' heading and the intercept altitude until the localizer comes
// alive, then the localizer tracked; the glideslope met from below, then the descent rate of
// 5.3 times the groundspeed, corrected to the needle, down to the DA; there the runway, or the
// missed approach's climb at 1,000 ft/min begun at the DA. `lowBy` degrees flies a path that
// much below the glideslope; `belowDa` feet goes that far below the DA before the missed approach.
inline void flyIls(WorldPilot& p, grading::Standard standard, double lowBy = 0,
                   double belowDa = 0) {
  const grading::Exercise& e = p.exercise();
  const grading::Ils ils = grading::runwayIls(e);
  const grading::Position antenna = grading::localizerAntenna(ils);
  const double path = ils.glidePathDegrees - lowBy;
  bool onPath = false;
  p.climbAt([&] {
    const double wanted = pathAltitude(ils, p.place(), path);
    if (!onPath && p.altitude() >= wanted) onPath = true;
    if (!onPath) return 3 * (grading::kInterceptAltitudeFeet - p.altitude());
    const grading::Position v = grading::groundVelocity(p.heading(), p.airspeed(), p.wind());
    return -std::hypot(v.x, v.y) * std::tan(path * std::numbers::pi / 180) * grading::kFeetPerNm /
               60 +
           3 * (wanted - p.altitude());
  });
  const auto localizerOff = [&] {
    return std::abs(grading::localizerGeometry(ils, p.place()).degreesRight);
  };
  p.fly([&] { return static_cast<double>(e.approach.vectorHeading); },
        [&] { return localizerOff() < grading::kLocalizerFullScaleDegrees; });
  const auto localizer = [&] { return p.trackingHeading(antenna, ils.course, 30); };
  if (e.approach.runwayInSight) {
    p.flyUntilDone(standard, localizer);
    return;
  }
  const double missedAt = grading::kDecisionAltitudeFeet + (belowDa > 0 ? -belowDa : 10);
  p.fly(localizer, [&] { return onPath && p.altitude() <= missedAt; });
  p.climbAt([] { return 1000.0; });
  if (e.approach.missedHold) {
    flyMissedHold(p, standard, ils.course);
    return;
  }
  p.flyUntilDone(standard, localizer);
}

// ---- Non-precision approaches from vectors ----

// What a flight of a non-precision approach does wrong, if anything.
struct NonPrecisionFaults {
  double belowMdaFeet = 0;       // levels this far below the MDA instead of a little above it
  double lateMissedSeconds = 0;  // begins the missed approach this long after the MAP
  bool stepDownIgnored = false;  // descends straight to the MDA past a step-down fix
  double missedHeadingOff = 0;   // flies this far off the heading to the holding fix
};

// As it is taught from near the final course: the course tracked with the wind corrected for;
// at the FAF down at up to 1,000 ft/min to 30 ft above each segment's minimum, the MDA held to
// the MAP (over the station, at its DME distance, or at the time the chart's table gives for the
// groundspeed); there the runway, or the missed approach's climb at 1,000 ft/min. The intercept
// altitude until the FAF.
inline void flyNonPrecisionFinal(WorldPilot& p, grading::Standard standard,
                                 const NonPrecisionFaults& faults = {}) {
  const grading::Exercise& e = p.exercise();
  const grading::FinalApproachPlan plan = grading::finalApproachPlan(e);
  const grading::NonPrecisionTask& task = e.nonPrecision;
  constexpr double kAboveMinimum = 30;
  const auto toGo = [&] { return grading::distanceToThreshold(plan, p.place()); };
  p.climbAt([&] {
    double target = grading::kInterceptAltitudeFeet;
    if (toGo() <= grading::kFafFromThresholdNm) {
      target = faults.belowMdaFeet > 0 ? task.mdaFeet - faults.belowMdaFeet
                                       : task.mdaFeet + kAboveMinimum;
      if (task.stepDown && plan.stepDownNm && toGo() > *plan.stepDownNm && !faults.stepDownIgnored)
        target = task.stepDown->altitudeFeet + kAboveMinimum;
    }
    return std::clamp(8 * (target - p.altitude()), -1000.0, 1000.0);
  });
  const grading::Position through = e.nonPrecision.aid == grading::ApproachAid::Localizer
                                        ? grading::localizerAntenna(*grading::exerciseRunway(e))
                                        : p.station();
  const auto final = [&] { return p.trackingHeading(through, plan.course, 30); };
  p.fly(final, [&] { return toGo() <= grading::kFafFromThresholdNm; });
  const double fafTime = p.seconds();
  // A step-down by a cross radial: its VOR on the radios at the FAF, the OBS on the radial.
  if (grading::crossRadialStation(e) != nullptr) {
    p.selectNextStation();
    p.setObs(*task.stepDown->crossRadial);
  }
  const auto atMap = [&] {
    if (plan.missedPointSeconds) return p.seconds() - fafTime >= *plan.missedPointSeconds;
    return toGo() <= plan.missedPointNm;
  };
  if (e.approach.runwayInSight) {
    p.flyUntilDone(standard, final);
    return;
  }
  p.fly(final, atMap);
  p.flyFor(faults.lateMissedSeconds, final);
  p.climbAt([] { return 1000.0; });
  if (e.approach.missedHold) {
    flyMissedHold(p, standard, plan.course, faults.missedHeadingOff);
    return;
  }
  p.flyUntilDone(standard, final);
}

// The vectors' heading at the intercept altitude until near the final course, then the final.
inline void flyNonPrecision(WorldPilot& p, grading::Standard standard,
                            const NonPrecisionFaults& faults = {}) {
  const grading::Exercise& e = p.exercise();
  const grading::FinalApproachPlan plan = grading::finalApproachPlan(e);
  p.climbAt([&] {
    return std::clamp(8 * (grading::kInterceptAltitudeFeet - p.altitude()), -1000.0, 1000.0);
  });
  const auto cross = [&] {
    return std::abs(grading::courseOffset(p.place(), plan.threshold, plan.course).cross);
  };
  p.fly([&] { return static_cast<double>(e.approach.vectorHeading); },
        [&] { return cross() < 0.4; });
  flyNonPrecisionFinal(p, standard, faults);
}

}  // namespace norvane::training
