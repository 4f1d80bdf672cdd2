// A hold: the entry the arrival calls for and the one flown, the holding airspace, and one full
// circuit after the entry (outbound timing and heading, the inbound leg, the turns).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "grading/assessment.h"
#include "grading/criteria.h"
#include "grading/task_watch.h"
#include "grading/track_analysis.h"

namespace norvane::grading {
namespace {

// The pattern in its own frame: `along` the inbound course from the fix, `side` toward the
// holding side.
struct PatternPoint {
  double along = 0;
  double side = 0;
};

struct HoldPattern {
  Position fix;
  double inbound = 0;
  double holdingSign = 1;  // +1 when the holding side is right of the inbound course
  double inboundHeading = 0;
  double leg = 0;     // nm of the one-minute inbound leg
  double radius = 0;  // nm of a standard-rate turn
  double inboundGroundspeed = 0;
  double outboundGroundspeed = 0;
  double idealOutboundSeconds = 0;  // timed from abeam, or from the turn's end when later

  PatternPoint of(Position place) const {
    const CourseOffset offset = courseOffset(place, fix, inbound);
    return {offset.along, holdingSign * offset.cross};
  }
  Position at(PatternPoint point) const {
    return moved(moved(fix, inbound, point.along), inbound + 90.0 * holdingSign, point.side);
  }
};

HoldPattern patternFor(const Exercise& exercise, Standard standard, double airspeed, Wind wind) {
  HoldPattern pattern;
  pattern.fix = taskStation(exercise).place;
  pattern.inbound = normalizeDegrees(exercise.hold.radial + 180.0);
  pattern.holdingSign = exercise.hold.turns == TurnDirection::Right ? 1.0 : -1.0;
  pattern.inboundHeading =
      headingForTrack(pattern.inbound, airspeed, wind).value_or(pattern.inbound);
  const auto speed = [&](double heading) {
    const Position velocity = groundVelocity(heading, airspeed, wind);
    return std::hypot(velocity.x, velocity.y);
  };
  pattern.inboundGroundspeed = speed(pattern.inboundHeading);
  pattern.outboundGroundspeed = speed(
      headingForTrack(pattern.inbound + 180.0, airspeed, wind).value_or(pattern.inbound + 180));
  const double legSeconds = limitFor(Limit::HoldLegTime, standard).value;
  pattern.leg = pattern.inboundGroundspeed * legSeconds / 3600.0;
  // A turn through 180 degrees drifts with the wind only: its own path comes back to where it
  // began along the course. So the inbound leg is a minute when the outbound leg makes good the
  // minute's distance and the drift of the turn at the far end; and, with a headwind inbound,
  // the drift of the turn at the fix too, which then carries the aircraft past abeam before the
  // turn is done and the timing begins at its end.
  const double turnSeconds = 180.0 / limitFor(Limit::StandardRate, standard).value;
  const double windAlong = wind.knots * std::cos((wind.fromDegrees + 180.0 - pattern.inbound) *
                                                 std::numbers::pi / 180.0);
  pattern.idealOutboundSeconds =
      (pattern.inboundGroundspeed * legSeconds + windAlong * turnSeconds +
       std::min(windAlong, 0.0) * turnSeconds) /
      pattern.outboundGroundspeed;
  pattern.radius = standardRateRadius(airspeed);
  return pattern;
}

// ---- The holding airspace ----
//
// Built the way the procedure rules build a protected area: the paths the aircraft flies in
// still air at the speed flown (the pattern, and each entry the arrival's sector allows, at
// standard rate with one-minute legs), each point widened by a buffer and by the wind's drift
// over the time flown from the fix to reach it, up to a limit: the taught corrections take the
// drift out again within about two minutes. The numbers are the trainer's own.

// A point of a still-air path with the seconds flown from the fix to reach it.
struct PathPoint {
  Position place;
  double seconds = 0;
};

class StillAirPath {
 public:
  StillAirPath(Position start, double heading, double airspeed, double turnRate)
      : place_(start), heading_(heading), airspeed_(airspeed), turnRate_(turnRate) {
    points_.push_back({place_, 0});
  }

  // Turns the way `sign` says (+1 right) until the heading is `heading`.
  void turnTo(double heading, double sign) {
    double left = normalizeDegrees(sign * (heading - heading_));
    while (left > 0) {
      const double step = std::min(left, turnRate_ * kStepSeconds);
      heading_ = normalizeDegrees(heading_ + sign * step);
      left -= step;
      advance(step / turnRate_);
    }
  }
  // Turns the way `sign` says through at least `least` degrees, then on until facing `target`.
  void turnToFace(Position target, double sign, double least) {
    double turned = 0;
    while (turned < 360 + least) {
      const double off = sign * angleDifference(bearingTo(place_, target), heading_);
      if (turned >= least && off <= 0) break;
      heading_ = normalizeDegrees(heading_ + sign * turnRate_ * kStepSeconds);
      turned += turnRate_ * kStepSeconds;
      advance(kStepSeconds);
    }
  }
  void straight(double seconds) {
    for (double flown = 0; flown < seconds; flown += kStepSeconds)
      advance(std::min(kStepSeconds, seconds - flown));
  }
  void straightTo(Position target) {
    const double seconds = distanceBetween(place_, target) / airspeed_ * 3600.0;
    heading_ = bearingTo(place_, target);
    straight(seconds);
  }
  double heading() const { return heading_; }
  const std::vector<PathPoint>& points() const { return points_; }

 private:
  static constexpr double kStepSeconds = 1;

  void advance(double seconds) {
    place_ = moved(place_, heading_, airspeed_ * seconds / 3600.0);
    flown_ += seconds;
    points_.push_back({place_, flown_});
  }

  Position place_;
  double heading_;
  double airspeed_;
  double turnRate_;
  double flown_ = 0;
  std::vector<PathPoint> points_;
};

// One piece of the area: every point within a radius of a segment, the radius going linearly
// from one end's to the other's.
struct AreaPiece {
  Position a;
  Position b;
  double radiusA = 0;
  double radiusB = 0;

  double outside(Position place) const {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((place.x - a.x) * dx + (place.y - a.y) * dy) / length2, 0.0, 1.0)
                    : 0.0;
    const Position nearest{a.x + dx * t, a.y + dy * t};
    return distanceBetween(place, nearest) - (radiusA + (radiusB - radiusA) * t);
  }
};

struct HoldingArea {
  std::vector<AreaPiece> pieces;
  Position centre;

  // How far `place` lies outside the area; 0 inside it.
  double outside(Position place) const {
    double least = std::numeric_limits<double>::infinity();
    for (const AreaPiece& piece : pieces)
      least = std::min(least, piece.outside(place));
    return std::max(0.0, least);
  }
};

// The still-air path of `entry` from over the fix on `heading`, and on round the pattern to
// the fix (after a teardrop or parallel entry, round it once more); the pattern itself is the
// direct entry from the inbound course.
StillAirPath entryPath(const HoldPattern& pattern, HoldEntry entry, double heading, double airspeed,
                       Standard standard) {
  const double rate = limitFor(Limit::StandardRate, standard).value;
  const double leg = limitFor(Limit::HoldLegTime, standard).value;
  const double outbound = pattern.inbound + 180.0;
  const double s = pattern.holdingSign;
  StillAirPath path(pattern.fix, heading, airspeed, rate);
  switch (entry) {
    case HoldEntry::Direct:
      path.turnTo(outbound, s);
      path.straight(leg);
      path.turnTo(pattern.inbound, s);
      break;
    case HoldEntry::Teardrop: {
      const double teardrop = outbound - s * limitFor(Limit::TeardropOffset, standard).value;
      path.turnTo(teardrop, angleDifference(teardrop, heading) >= 0 ? 1.0 : -1.0);
      path.straight(leg);
      path.turnTo(pattern.inbound, s);
      break;
    }
    case HoldEntry::Parallel:
      path.turnTo(outbound, -s);
      path.straight(leg);
      path.turnToFace(pattern.fix, -s, 180);
      break;
  }
  path.straightTo(pattern.fix);
  // A teardrop or parallel entry comes back over the fix off the inbound course, so the
  // first circuit's turn outbound begins from the heading it arrives on.
  if (entry != HoldEntry::Direct) {
    path.turnTo(outbound, s);
    path.straight(leg);
    path.turnTo(pattern.inbound, s);
    path.straightTo(pattern.fix);
  }
  return path;
}

HoldingArea holdingArea(const HoldPattern& pattern, const EntryCall& call, double arrivalHeading,
                        double airspeed, double windKnots, Standard standard) {
  const double buffer = limitFor(Limit::HoldingAreaBuffer, standard).value;
  const double drift = limitFor(Limit::HoldingAreaDrift, standard).value;
  const auto radius = [&](const PathPoint& point) {
    return buffer + windKnots * std::min(point.seconds, drift) / 3600.0;
  };
  HoldingArea area;
  area.centre = pattern.at({-pattern.leg / 2, pattern.radius});
  std::vector<std::pair<HoldEntry, double>> paths{{HoldEntry::Direct, pattern.inbound},
                                                  {call.recommended, arrivalHeading}};
  if (call.nearEdge()) paths.emplace_back(call.alsoCorrect, arrivalHeading);
  for (const auto& [entry, heading] : paths) {
    const StillAirPath path = entryPath(pattern, entry, heading, airspeed, standard);
    const std::vector<PathPoint>& points = path.points();
    for (std::size_t i = 1; i < points.size(); ++i)
      area.pieces.push_back(
          {points[i - 1].place, points[i].place, radius(points[i - 1]), radius(points[i])});
  }
  return area;
}

// The area's edge as seen from its centre: along each ray, the farthest point of any piece
// (taken as the disc at its end, the pieces being short), so the outline to draw.
Polyline holdingAreaOutline(const HoldingArea& area) {
  constexpr int kRays = 180;
  Polyline outline;
  for (int ray = 0; ray <= kRays; ++ray) {
    const double direction = 360.0 * ray / kRays;
    const Position unit = moved({}, direction, 1.0);
    double reach = 0;
    for (const AreaPiece& piece : area.pieces) {
      const Position p{piece.b.x - area.centre.x, piece.b.y - area.centre.y};
      const double along = p.x * unit.x + p.y * unit.y;
      const double across2 = p.x * p.x + p.y * p.y - along * along;
      const double left = piece.radiusB * piece.radiusB - across2;
      if (left >= 0) reach = std::max(reach, along + std::sqrt(left));
    }
    outline.push_back(moved(area.centre, direction, reach));
  }
  return outline;
}

Polyline racetrack(const HoldPattern& pattern) {
  constexpr int kStepsPerTurn = 36;
  const double r = pattern.radius;
  Polyline line{pattern.at({-pattern.leg, 0})};
  for (int step = 0; step <= kStepsPerTurn; ++step) {
    const double angle = std::numbers::pi * step / kStepsPerTurn;
    line.push_back(pattern.at({r * std::sin(angle), r - r * std::cos(angle)}));
  }
  for (int step = 0; step <= kStepsPerTurn; ++step) {
    const double angle = std::numbers::pi * step / kStepsPerTurn;
    line.push_back(pattern.at({-pattern.leg - r * std::sin(angle), r + r * std::cos(angle)}));
  }
  return line;
}

// What each entry looks like in the air from over the fix on `arrivalHeading`: the heading
// change to its first straight leg, positive in the holding direction, flown with the taught
// wind correction. Turned through whole, so the direct entry's turn onward in the holding
// direction and the parallel's back against it are told apart however far they turn; the
// teardrop's leg lies 30 degrees short of the direct's, the parallel's 30 degrees beyond the
// teardrop's. The side of the course a leg lies on is no guide in wind: the triple
// correction carries the direct entry's outbound leg back across the course line.
struct EntryShape {
  HoldEntry entry = HoldEntry::Direct;
  double change = 0;
};

std::array<EntryShape, 3> entryShapes(const HoldPattern& pattern, double arrivalHeading,
                                      double airspeed, Wind wind, Standard standard) {
  const double s = pattern.holdingSign;
  const double outbound = pattern.inbound + 180.0;
  const double correction = angleDifference(pattern.inboundHeading, pattern.inbound);
  // Direct: the pattern's outbound heading, three times the inbound correction the other way.
  const double direct = outbound - 3.0 * correction;
  const double teardropTrack = outbound - s * limitFor(Limit::TeardropOffset, standard).value;
  const double teardrop = headingForTrack(teardropTrack, airspeed, wind).value_or(teardropTrack);
  const double parallel = headingForTrack(outbound, airspeed, wind).value_or(outbound);
  return {{
      {HoldEntry::Direct, normalizeDegrees(s * (direct - arrivalHeading))},
      {HoldEntry::Teardrop, s * angleDifference(teardrop, arrivalHeading)},
      {HoldEntry::Parallel, -normalizeDegrees(-s * (parallel - arrivalHeading))},
  }};
}

// The entry the track shows between the arrival over the fix and the return to it: its first
// straight leg and the heading change that led onto it, against each entry's shape: the
// nearest that fits. Headings, not the track made
// good, so the wind's drift does not change the shape; a tie goes to the arrival sector's
// entry, where a strong wind makes two shapes alike.
struct EntryFlown {
  std::optional<HoldEntry> entry;
  std::size_t firstLeg = 0;  // the first sample of the entry's first straight leg
};

EntryFlown entryFlown(const Samples& samples, const Crossing& arrival, std::size_t end,
                      const HoldPattern& pattern, const EntryCall& call, Standard standard) {
  end = std::min(end, samples.size());
  const std::size_t from = arrival.index;
  if (from >= end) return {};
  const std::vector<Turn> turns =
      turnsIn(samples, from, end, limitFor(Limit::TurningRate, standard).value,
              limitFor(Limit::LeastTurn, standard).value);
  const double leastStraight = limitFor(Limit::LeastStraight, standard).value;
  const double window = limitFor(Limit::EntryOutboundWindow, standard).value;
  for (std::size_t k = 0; k <= turns.size(); ++k) {
    const std::size_t first = k == 0 ? from : turns[k - 1].last + 1;
    const std::size_t stop = k < turns.size() ? turns[k].first : end;
    if (first >= stop || samples[stop - 1].time - samples[first].time < leastStraight) continue;
    const std::optional<double> heading = meanHeading(samples, first, stop);
    if (!heading) continue;
    // The heading change from the fix, turn by turn, so a turn past 180 degrees counts whole.
    double change = angleDifference(samples[from].heading, arrival.heading);
    for (std::size_t i = from + 1; i <= first; ++i)
      change += angleDifference(samples[i].heading, samples[i - 1].heading);
    change = pattern.holdingSign * (change + angleDifference(*heading, samples[first].heading));
    const TrackSample& atFix = samples[from];
    const auto shapes = entryShapes(pattern, arrival.heading, atFix.airspeed, atFix.wind, standard);
    const auto fits = [&](const EntryShape& shape) {
      return std::abs(change - shape.change) <= window;
    };
    // The nearest shape that fits; the sector's own entries first, so they win a tie.
    std::optional<HoldEntry> nearest;
    double nearestOff = std::numeric_limits<double>::infinity();
    for (const bool accepted : {true, false}) {
      for (const EntryShape& shape : shapes) {
        const double off = std::abs(change - shape.change);
        if (call.accepts(shape.entry) != accepted || !fits(shape) || off >= nearestOff) continue;
        nearest = shape.entry;
        nearestOff = off;
      }
    }
    return {nearest, first};
  }
  return {};
}

std::string headingText(double heading) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", displayDegrees(heading));
  return text;
}

Criterion entryCriterion(Standard standard, const std::optional<Crossing>& arrival,
                         const EntryCall& call, std::optional<HoldEntry> flown) {
  Criterion criterion = criterionOf(CriterionId::HoldEntry, standard, Source::IcaoProcedures);
  if (!arrival) {
    criterion.valueText = "never over the fix";
    criterion.limitText = "the sector's entry";
    return criterion;
  }
  criterion.valueText = flown ? std::string(holdEntryName(*flown)) : "none recognised";
  criterion.limitText = std::string(holdEntryName(call.recommended));
  if (call.nearEdge()) criterion.limitText += " or " + std::string(holdEntryName(call.alsoCorrect));
  criterion.limitText += " (heading " + headingText(arrival->heading) + " at the fix)";
  criterion.passed = flown && call.accepts(*flown);
  return criterion;
}

Criterion airspaceCriterion(Standard standard, std::optional<double> outside) {
  Criterion criterion = criterionOf(CriterionId::HoldingAirspace, standard,
                                    limitFor(Limit::HoldingAreaBuffer, standard).source);
  criterion.value = outside;
  char text[32];
  if (outside) std::snprintf(text, sizeof text, "%.2f", *outside);
  criterion.valueText = outside ? text : "never over the fix";
  criterion.limitText = "0 (inside)";
  criterion.unit = "nm";
  // Judged as shown, to a hundredth of a mile.
  criterion.passed = outside && std::llround(*outside * 100.0) <= 0;
  return criterion;
}

// The entry the sector calls for, judged on the heading at the fix as the debrief shows it.
EntryCall callFor(double arrivalHeading, double inbound, TurnDirection turns, Standard standard) {
  return entryFor(displayDegrees(arrivalHeading), inbound, turns,
                  limitFor(Limit::EntryEdgeBand, standard).value);
}

// The circuit after the entry, from the fix round to the fix.
struct Circuit {
  std::optional<double> outboundSeconds;
  std::optional<double> outboundHeadingError;
  double idealOutboundHeading = 0;
  std::optional<double> inboundSeconds;
  std::optional<double> largestInboundDeviation;
  std::optional<double> timingStart;
  std::optional<std::size_t> inboundTurn;
  std::optional<std::size_t> largestAt;  // the sample of the largest inbound deviation
};

// Triple the inbound leg's wind correction outbound, the other way round.
double idealOutboundHeading(const HoldPattern& pattern) {
  return normalizeDegrees(pattern.inbound + 180.0 -
                          3.0 * angleDifference(pattern.inboundHeading, pattern.inbound));
}

Circuit circuitFlown(const Samples& samples, const Crossing& over, const Crossing& back,
                     const HoldPattern& pattern, StationKind kind, Standard standard) {
  Circuit circuit;
  const double outbound = pattern.inbound + 180.0;
  circuit.idealOutboundHeading = idealOutboundHeading(pattern);
  const std::vector<Turn> turns =
      turnsIn(samples, over.index, back.index, limitFor(Limit::TurningRate, standard).value,
              limitFor(Limit::LeastTurn, standard).value);
  const double window = limitFor(Limit::LegWindow, standard).value;
  for (std::size_t k = 0; k + 1 < turns.size(); ++k) {
    const std::size_t legStart = turns[k].last + 1;
    const std::size_t legEnd = turns[k + 1].first;
    const std::optional<double> heading = meanHeading(samples, legStart, legEnd);
    if (!heading || std::abs(angleDifference(*heading, outbound)) > window) continue;
    // Timing begins abeam the fix, or where the turn outbound ends when that is later.
    double timingStart = samples[legStart].time;
    const std::optional<Crossing> abeam = firstCrossing(
        samples, over.index, pattern.fix, [&](const TrackSample&) { return outbound; },
        std::numeric_limits<double>::infinity());
    if (abeam && abeam->index <= legEnd) timingStart = std::max(timingStart, abeam->time);
    circuit.timingStart = timingStart;
    circuit.outboundSeconds = samples[legEnd].time - timingStart;
    circuit.outboundHeadingError =
        std::abs(angleDifference(*heading, circuit.idealOutboundHeading));
    circuit.inboundTurn = legEnd;
    const std::size_t inboundStart = turns[k + 1].last + 1;
    circuit.inboundSeconds = back.time - samples[std::min(inboundStart, back.index - 1)].time;
    // The inbound leg is judged once established on it, as a tracked course is; a leg never
    // established is judged whole. It lies near the fix, so only the cone breaks the run.
    const double cone = limitFor(Limit::StationCone, standard).value;
    const double nearFix = limitFor(Limit::NearStation, standard).value;
    const Deviation deviation = [&](const TrackSample& sample) -> std::optional<double> {
      if (distanceBetween(sample.position, pattern.fix) < cone) return std::nullopt;
      return judgedCourseDeviation(sample.position, pattern.fix, pattern.inbound, nearFix);
    };
    TrackingLimits limits =
        trackingLimits(courseTolerance(kind, standard).value, standard, pattern.fix);
    limits.establishOutside = cone;
    const Tracking inboundLeg =
        analyseTracking(samples, inboundStart, back.index, deviation, limits, pattern.inbound);
    const std::size_t judgedFrom = inboundLeg.established.value_or(inboundStart);
    double largest = 0;
    for (std::size_t i = judgedFrom; i < back.index; ++i) {
      const std::optional<double> off = deviation(samples[i]);
      if (off && (!circuit.largestAt || std::abs(*off) > largest)) {
        largest = std::abs(*off);
        circuit.largestAt = i;
      }
    }
    circuit.largestInboundDeviation = largest;
    break;
  }
  return circuit;
}

// The mean rate of the turns of the hold, by time.
std::optional<double> meanTurnRate(const Samples& samples, std::size_t from, std::size_t end,
                                   Standard standard) {
  double turning = 0;
  double total = 0;
  for (const Turn& turn : turnsIn(samples, from, end, limitFor(Limit::TurningRate, standard).value,
                                  limitFor(Limit::LeastTurn, standard).value)) {
    for (std::size_t i = turn.first; i <= turn.last && i + 1 < samples.size(); ++i) {
      const double span = samples[i + 1].time - samples[i].time;
      turning += std::abs(samples[i].turnRate) * span;
      total += span;
    }
  }
  if (total <= 0) return std::nullopt;
  return turning / total;
}

// The hold's task followed sample by sample: over the fix on arrival, back over it on the
// inbound course after the entry, and again after one circuit, each looked for from its own
// sample on, as the assessment looks for them.
class HoldWatch final : public SampleTaskWatch {
 public:
  HoldWatch(const Exercise& exercise, Standard standard)
      : fix_(taskStation(exercise).place),
        inbound_(normalizeDegrees(exercise.hold.radial + 180.0)),
        passageRadius_(limitFor(Limit::PassageRadius, standard).value),
        passageGap_(limitFor(Limit::FlownPassage, standard).value) {}

 private:
  static constexpr int kPassages = 3;

  void look(const Samples& samples, std::size_t index) override {
    while (found_ < kPassages && next_ <= index) {
      const std::size_t i = next_++;
      if (i == 0 || samples[i].time < searchFrom_) continue;
      const double course = found_ == 0 ? samples[i - 1].heading : inbound_;
      const std::optional<Crossing> crossing =
          crossingBefore(samples, i, fix_, course, passageRadius_);
      if (!crossing) continue;
      ++found_;
      // The next passage may lie between samples already looked at.
      searchFrom_ = crossing->time + passageGap_;
      next_ = indexAt(samples, searchFrom_);
    }
  }
  bool doneSoFar(const Track&) const override { return found_ == kPassages; }

  Position fix_;
  double inbound_;
  double passageRadius_;
  double passageGap_;
  int found_ = 0;  // passages over the fix found
  // The time the next one is looked for from.
  double searchFrom_ = -std::numeric_limits<double>::infinity();
  std::size_t next_ = 0;  // the next sample it is looked for at
};

}  // namespace

std::unique_ptr<TaskWatch> watchHold(const Exercise& exercise, Standard standard) {
  return std::make_unique<HoldWatch>(exercise, standard);
}

IdealPath plannedHold(const Exercise& exercise, Standard standard) {
  const Wind wind = exercise.wind.value_or(Wind{});
  const HoldPattern pattern = patternFor(exercise, standard, exercise.startAirspeed, wind);
  const double arrival = exercise.hold.arrivalHeading;
  IdealPath ideal;
  ideal.path.push_back(racetrack(pattern));
  ideal.band.push_back(holdingAreaOutline(
      holdingArea(pattern, callFor(arrival, pattern.inbound, exercise.hold.turns, standard),
                  arrival, exercise.startAirspeed, wind.knots, standard)));
  return ideal;
}

Assessment assessHold(const Exercise& exercise, Standard standard, const Track& track) {
  const Samples& samples = track.samples;
  const Position fix = taskStation(exercise).place;
  const double passageRadius = limitFor(Limit::PassageRadius, standard).value;
  const double passageGap = limitFor(Limit::FlownPassage, standard).value;
  const double inbound = normalizeDegrees(exercise.hold.radial + 180.0);
  const auto alongInbound = [&](const TrackSample&) { return inbound; };

  // Over the fix on arrival (square to the heading flown then), then back over it on the
  // inbound course after the entry, and again after one circuit.
  const std::optional<Crossing> arrival = firstCrossing(
      samples, 0, fix, [](const TrackSample& sample) { return sample.heading; }, passageRadius);
  std::optional<Crossing> entered;
  std::optional<Crossing> circled;
  if (arrival)
    entered = firstCrossing(samples, indexAt(samples, arrival->time + passageGap), fix,
                            alongInbound, passageRadius);
  if (entered)
    circled = firstCrossing(samples, indexAt(samples, entered->time + passageGap), fix,
                            alongInbound, passageRadius);

  Assessment result;
  const Wind plannedWind = exercise.wind.value_or(Wind{});
  HoldPattern pattern = patternFor(exercise, standard, exercise.startAirspeed, plannedWind);
  double airspeed = exercise.startAirspeed;
  Wind wind = plannedWind;
  double arrivalHeading = exercise.hold.arrivalHeading;
  EntryCall call = callFor(arrivalHeading, inbound, exercise.hold.turns, standard);
  std::optional<HoldEntry> flown;
  std::optional<double> outside;
  if (arrival) {
    const TrackSample& atFix = samples[arrival->index];
    airspeed = atFix.airspeed;
    wind = atFix.wind;
    arrivalHeading = arrival->heading;
    pattern = patternFor(exercise, standard, airspeed, wind);
    call = callFor(arrivalHeading, inbound, exercise.hold.turns, standard);
    const std::size_t entryEnd = entered ? entered->index : samples.size();
    const EntryFlown shape = entryFlown(samples, *arrival, entryEnd, pattern, call, standard);
    flown = shape.entry;
    result.events.push_back({EventKind::EntryBegan, arrival->time, arrival->place});
    // A direct entry is over once on the outbound leg: the rest is the first circuit.
    if (flown == HoldEntry::Direct)
      result.events.push_back(
          {EventKind::EntryJoined, samples[shape.firstLeg].time, samples[shape.firstLeg].position});
    const HoldingArea area =
        holdingArea(pattern, call, arrivalHeading, airspeed, wind.knots, standard);
    const std::size_t checkedEnd = circled ? circled->index : samples.size();
    outside = 0.0;
    std::optional<std::size_t> farthest;
    for (std::size_t i = arrival->index; i < checkedEnd; ++i) {
      const double out = area.outside(samples[i].position);
      if (out > *outside) {
        outside = out;
        farthest = i;
      }
    }
    if (farthest)
      result.events.push_back(
          {EventKind::Largest, samples[*farthest].time, samples[*farthest].position});
    result.ideal.band.push_back(holdingAreaOutline(area));
  } else {
    result.ideal.band.push_back(holdingAreaOutline(
        holdingArea(pattern, call, arrivalHeading, airspeed, wind.knots, standard)));
  }
  result.criteria.push_back(entryCriterion(standard, arrival, call, flown));
  result.criteria.push_back(airspaceCriterion(standard, outside));

  Circuit circuit;
  circuit.idealOutboundHeading = idealOutboundHeading(pattern);
  if (entered) result.events.push_back({EventKind::EntryFlown, entered->time, entered->place});
  if (entered && circled) {
    circuit = circuitFlown(samples, *entered, *circled, pattern, exercise.stationKind, standard);
    if (circuit.timingStart)
      result.events.push_back({EventKind::OutboundTiming, *circuit.timingStart,
                               positionAt(samples, *circuit.timingStart)});
    if (circuit.inboundTurn)
      result.events.push_back({EventKind::InboundTurn, samples[*circuit.inboundTurn].time,
                               samples[*circuit.inboundTurn].position});
    if (circuit.largestAt)
      result.events.push_back({EventKind::Largest, samples[*circuit.largestAt].time,
                               samples[*circuit.largestAt].position});
    result.events.push_back({EventKind::StationPassage, circled->time, circled->place});
  }
  const std::string noCircuit = entered && circled ? "no outbound leg" : "no circuit flown";
  Criterion heading = atMost(CriterionId::OutboundHeading, standard, circuit.outboundHeadingError,
                             noCircuit, limitFor(Limit::Heading, standard));
  heading.limitText = "off " + headingText(circuit.idealOutboundHeading) + ": " + heading.limitText;
  result.criteria.push_back(heading);
  result.criteria.push_back(atMost(CriterionId::InboundDeviation, standard,
                                   circuit.largestInboundDeviation, noCircuit,
                                   courseTolerance(exercise.stationKind, standard)));
  const double legSeconds = limitFor(Limit::HoldLegTime, standard).value;
  result.criteria.push_back(near(CriterionId::OutboundTime, standard, circuit.outboundSeconds,
                                 noCircuit, pattern.idealOutboundSeconds,
                                 limitFor(Limit::OutboundTimeTolerance, standard)));
  result.criteria.push_back(near(CriterionId::InboundLegTime, standard, circuit.inboundSeconds,
                                 noCircuit, legSeconds,
                                 limitFor(Limit::InboundLegTolerance, standard)));
  const std::size_t turnsEnd = circled ? circled->index : samples.size();
  result.criteria.push_back(
      near(CriterionId::TurnRate, standard,
           arrival ? meanTurnRate(samples, arrival->index, turnsEnd, standard) : std::nullopt,
           "no turns", limitFor(Limit::StandardRate, standard).value,
           limitFor(Limit::TurnRateTolerance, standard)));
  result.done = circled.has_value();
  result.ideal.path.push_back(racetrack(pattern));
  return result;
}

}  // namespace norvane::grading
