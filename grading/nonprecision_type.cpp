/*
 * Makes the non-precision approach a playable exercise: reads and writes its code, draws it at
 * random, places its stations and start, words the task and charts the flight. The geometry comes
 * from finalApproachPlan, which turns the aid and the kind of missed approach point into distances
 * in nm to the threshold along the final course. Those distances hold before any station is
 * placed, so the code reader and the random draw can use them too; positions mean something only
 * afterwards. In the station list the approach's own station comes first, a cross radial's VOR
 * second and a holding fix last. kNonPrecisionApproachType at the end hands these functions to the
 * code that runs every exercise type.
 */
#include "grading/nonprecision_type.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "grading/approach_arrival.h"
#include "grading/assessment.h"
#include "grading/chart_maker.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/exercise_draws.h"
#include "grading/ils_type.h"
#include "grading/missed_hold.h"
#include "grading/seeded_draws.h"
#include "platform/palette.h"

namespace norvane::grading {
namespace {

constexpr std::string_view kAtStation = "MAPSTN";
constexpr std::string_view kByTime = "MAPTIME";
// A prefix, with the distance following it as in MAPD1.0; the two words above are whole fields.
constexpr std::string_view kByDme = "MAPD";
constexpr std::string_view kStepDownTag = "SD";
constexpr std::string_view kCrossRadialTag = "R";
constexpr std::string_view kMissedPointAccepted =
    "MAPSTN (over the station), MAPD1.0 (a DME distance, 0.5 to 3.0) or MAPTIME (by time from "
    "the FAF)";
constexpr double kRunwayLengthFeet = 6000;
// What the missed approach's climb covers before the exercise ends, for the time limit.
constexpr double kMissedClimbNm = 1;
// The groundspeeds of the chart's time table.
constexpr std::array<int, 4> kTimedKnots{60, 90, 120, 150};
constexpr int kSecondsPerMinute = 60;
constexpr double kSecondsPerHour = 3600;
// The cross radial's VOR stands abeam the middle of the final segment, between these tenths of a
// nm off the final course.
constexpr int kLeastCrossVorOffTenths = 40;
constexpr int kMostCrossVorOffTenths = 70;
// A radial this close to the final course's direction never crosses it to be read.
constexpr double kLeastCrossingSine = 1e-6;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

struct AidWords {
  ApproachAid aid;
  std::string_view word;  // in the code
  std::string_view name;  // in the approach's name
};
// drawNonPrecision picks an entry by its index, so reordering or adding rows changes what existing
// seeds draw.
constexpr std::array<AidWords, 3> kAids{{
    {ApproachAid::Ndb, "NDB", "NDB"},
    {ApproachAid::Vor, "VOR", "VOR"},
    {ApproachAid::Localizer, "LOC", "LOC"},
}};

const AidWords& aidWords(ApproachAid aid) {
  for (const AidWords& words : kAids)
    if (words.aid == aid) return words;
  // Reached only when an aid has no row in kAids, so a new aid needs its row there first.
  throw std::logic_error("an approach aid without its words");
}

// "1.0": tenths of a nm as the codes and the chart write them.
std::string tenthsText(int tenths) {
  // Expects tenths of zero or more: 125 gives "12.5", while a negative remainder would put a minus
  // sign after the point.
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// "1.0" or "12.5": whole nm and one decimal, none if not so.
std::optional<int> tenthsOf(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::optional<int> whole = codeNumber(text.substr(0, dot), 0);
  const std::optional<int> tenth = codeNumber(text.substr(dot + 1), 1);
  // The whole part stops at 99, so the largest result is 999 tenths; "12.5" gives 12 * 10 + 5 =
  // 125.
  if (!whole || !tenth || *whole > 99) return std::nullopt;
  return *whole * 10 + *tenth;
}

// The station's DME reads the distance to it: where on the final a DME distance lies, in nm to
// the threshold. Before a station on the field or a localizer's DME it counts down toward the
// runway; past a station at the FAF it counts up.
double finalNmAtDme(const Exercise& exercise, double stationNm, double dmeNm) {
  const NonPrecisionTask& task = exercise.nonPrecision;
  // A VOR or NDB stands at the FAF only when the missed approach point is by time; a localizer's
  // DME is at the threshold even then.
  const bool stationAtFaf =
      task.aid != ApproachAid::Localizer && task.missedPoint == MissedPoint::Time;
  // With a station at a FAF 5 nm out, D3.0 lies 5 - 3 = 2 nm from the threshold; with a
  // localizer's DME at 0 nm, D3.0 lies 3 nm from it.
  return stationAtFaf ? stationNm - dmeNm : stationNm + dmeNm;
}

// The station's distance before the threshold follows from the task alone: a timed approach puts a
// VOR or NDB at the FAF, and the other missed approach points put it on the field. Both the aid
// and the missed approach point must therefore be set first.
double stationNmOf(const Exercise& exercise) {
  const NonPrecisionTask& task = exercise.nonPrecision;
  if (task.aid == ApproachAid::Localizer) return 0;
  return task.missedPoint == MissedPoint::Time ? kFafFromThresholdNm : kOnFieldBeforeThresholdNm;
}

// False only for an NDB with a timed missed approach point, where the NDB is the FAF and stands
// alone.
bool hasDme(const Exercise& exercise) {
  const NonPrecisionTask& task = exercise.nonPrecision;
  return task.aid != ApproachAid::Ndb || task.missedPoint != MissedPoint::Time;
}

// "SD3.0/900" or "SDR045/900", as the code writes the step-down fix.
std::string stepDownField(const StepDown& stepDown) {
  // Writes what readNonPrecision reads back: the radial always has three digits, as the reader
  // asks for, and the altitude follows the slash.
  const std::string fix = stepDown.crossRadial
                              ? std::string(kCrossRadialTag) + degrees3(*stepDown.crossRadial)
                              : tenthsText(stepDown.dmeTenths);
  return std::string(kStepDownTag) + fix + "/" + std::to_string(stepDown.altitudeFeet);
}

// Takes the fields in the order the code writes them, and later checks lean on earlier fields: the
// step-down altitude on the MDA, the DME checks on the aid and the missed approach point, the
// arrival on the course. The lines after each badField call count on it not returning, since they
// use the value just refused.
void readNonPrecision(CodeFields& fields, Exercise& exercise) {
  NonPrecisionTask& task = exercise.nonPrecision;
  const std::string aid = fields.take("approach aid");
  bool known = false;
  for (const AidWords& words : kAids) {
    if (aid == words.word) {
      task.aid = words.aid;
      known = true;
    }
  }
  if (!known) badField("approach aid", aid, "NDB, VOR or LOC");
  exercise.approach.course = degreesField(fields, "C", "final approach course");

  const std::string point = fields.take("missed approach point");
  if (point == kAtStation) {
    task.missedPoint = MissedPoint::Station;
  } else if (point == kByTime) {
    task.missedPoint = MissedPoint::Time;
  } else if (point.rfind(kByDme, 0) == 0) {
    // "MAPD1.0" leaves "1.0", which becomes 10 tenths for the range check.
    const std::optional<int> tenths = tenthsOf(std::string_view(point).substr(kByDme.size()));
    if (!tenths || *tenths < kLeastMissedPointDmeTenths || *tenths > kMostMissedPointDmeTenths)
      badField("missed approach point", point, kMissedPointAccepted);
    task.missedPoint = MissedPoint::Dme;
    task.missedPointDmeTenths = *tenths;
  } else {
    badField("missed approach point", point, kMissedPointAccepted);
  }
  // Can be checked only here, once both the aid and the point are known.
  if (task.aid == ApproachAid::Localizer && task.missedPoint == MissedPoint::Station)
    badField("missed approach point", point,
             "MAPD1.0 or MAPTIME for a localizer, which has no station on the final to pass");

  task.mdaFeet = taggedNumber(fields, "MDA", 0, kLeastMdaFeet, kMostMdaFeet, "MDA",
                              "MDA250 to MDA1500 (feet, the runway at sea level)");

  task.stepDown.reset();
  // The step-down fix is optional, so the field is only peeked at; if it does not start with the
  // tag it stays in place for the weather to be read from.
  if (!fields.atEnd() && fields.peek().rfind(kStepDownTag, 0) == 0) {
    const std::string field = fields.take("step-down fix");
    const std::string accepted =
        "SD3.0/900 (a DME distance) or SDR045/900 (a radial of a second VOR) between the FAF "
        "and the MAP, and a minimum altitude above the MDA and below " +
        feetText(kInterceptAltitudeFeet);
    const std::string_view rest = std::string_view(field).substr(kStepDownTag.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) badField("step-down fix", field, accepted);
    const std::string_view fix = rest.substr(0, slash);
    const std::optional<int> altitude = codeNumber(rest.substr(slash + 1), 0);
    // Both ends are excluded: with an MDA of 420, a step-down altitude of 420 is refused and 430
    // is accepted, as long as it is below the intercept altitude.
    if (!altitude || *altitude <= task.mdaFeet ||
        *altitude >= static_cast<int>(kInterceptAltitudeFeet))
      badField("step-down fix", field, accepted);
    StepDown stepDown;
    stepDown.altitudeFeet = *altitude;
    if (fix.starts_with(kCrossRadialTag)) {
      // The radial is read as three digits, 001 to 360, so north is written 360 and not 000.
      const std::optional<int> radial = codeNumber(fix.substr(kCrossRadialTag.size()), 3);
      if (!radial || *radial < 1 || *radial > 360) badField("step-down fix", field, accepted);
      // Where it crosses the final is known once its VOR is placed.
      stepDown.crossRadial = *radial;
      task.stepDown = stepDown;
    } else {
      const std::optional<int> tenths = tenthsOf(fix);
      if (!tenths) badField("step-down fix", field, accepted);
      if (!hasDme(exercise))
        badField("step-down fix", field,
                 "none by DME here: this NDB has no DME (with MAPTIME the NDB is the FAF)");
      stepDown.dmeTenths = *tenths;
      // Stored before the plan is made, because finalApproachPlan reads the step-down from the
      // exercise.
      task.stepDown = stepDown;
      // No station need be placed yet, as only distances along the final are compared. For a
      // localizer with MAPD1.0, SD3.0 lies 3.0 nm out and passes if the FAF is farther; SD1.0
      // falls on the MAP itself and is refused.
      const FinalApproachPlan plan = finalApproachPlan(exercise);
      if (!plan.stepDownNm || *plan.stepDownNm >= kFafFromThresholdNm ||
          *plan.stepDownNm <= plan.missedPointNm)
        badField("step-down fix", field, accepted);
    }
  }

  readApproachWeather(fields, exercise.approach, "MAP");
  Arrival& arrival = exercise.approach.arrival;
  arrival = readArrival(fields, exercise.approach.course);
  // The arrival's text begins with the dash that joins it to the code, which substr(1) drops for
  // the message.
  if (arrival.kind == ArrivalKind::DmeArc && !hasDme(exercise))
    badField("arrival", arrivalFields(arrival).substr(1),
             "no DME arc here: this NDB has no DME (with MAPTIME the NDB is the FAF)");
}

std::string nonPrecisionFields(const Exercise& exercise) {
  const NonPrecisionTask& task = exercise.nonPrecision;
  // Writes the fields in the order readNonPrecision takes them, so that a written code reads back
  // as the same task. The arrival brings its own leading dash, which is why none is added before
  // it.
  std::string code = "APP-" + std::string(aidWords(task.aid).word) + "-C" +
                     degrees3(exercise.approach.course) + "-";
  switch (task.missedPoint) {
    case MissedPoint::Station:
      code += kAtStation;
      break;
    case MissedPoint::Time:
      code += kByTime;
      break;
    case MissedPoint::Dme:
      code += std::string(kByDme) + tenthsText(task.missedPointDmeTenths);
      break;
  }
  code += "-MDA" + std::to_string(task.mdaFeet);
  if (task.stepDown) code += "-" + stepDownField(*task.stepDown);
  return code + "-" + approachWeatherWord(exercise.approach) +
         arrivalFields(exercise.approach.arrival);
}

void drawNonPrecision(Exercise& exercise, SeededDraws& draws, const RandomOptions& options) {
  NonPrecisionTask& task = exercise.nonPrecision;
  // Drawn even when the options name the aid, so that choosing one does not shift the draws that
  // follow.
  const ApproachAid drawn =
      kAids[static_cast<std::size_t>(draws.between(0, static_cast<int>(kAids.size()) - 1))].aid;
  task.aid = options.approachAid.value_or(drawn);
  exercise.approach.course = draws.between(1, 360);
  exercise.approach.runwayInSight = draws.coin();
  // A localizer starts at 1, leaving out the missed approach point over the station, which the
  // reader refuses for it as well.
  const int point = draws.between(task.aid == ApproachAid::Localizer ? 1 : 0, 2);
  task.missedPoint = point == 0   ? MissedPoint::Station
                     : point == 1 ? MissedPoint::Dme
                                  : MissedPoint::Time;
  // Drawn whether or not the point is by DME, to keep the later draws in step; the next statement
  // puts back the default when it is not, since the code would not write the distance.
  const int dmeTenths = draws.between(kLeastMissedPointDmeTenths, 15);
  task.missedPointDmeTenths =
      task.missedPoint == MissedPoint::Dme ? dmeTenths : NonPrecisionTask{}.missedPointDmeTenths;
  // MDAs of whole tens of feet, as charts give them.
  task.mdaFeet = 10 * draws.between(40, 70);
  task.stepDown.reset();
  // The step-down must be cleared and the missed approach point set before the plan is made, as
  // the distances follow from them. Without DME the coin is not drawn at all.
  if (hasDme(exercise) && draws.coin()) {
    const FinalApproachPlan plan = finalApproachPlan(exercise);
    // Halfway between the FAF and the MAP, on a DME reading of whole tenths.
    const double middle = (kFafFromThresholdNm + plan.missedPointNm) / 2;
    // The absolute value serves stations on either side of the middle. With a FAF at 5 nm, a MAP
    // at 1 nm and a localizer's DME at 0, the middle is 3 nm and the reading is D3.0.
    const double dme = std::abs(middle - plan.stationNm);
    task.stepDown = StepDown{};
    task.stepDown->dmeTenths = static_cast<int>(std::lround(dme * 10));
    // That is 300 to 600 ft above the MDA: an MDA of 480 and a draw of 42 give 900 ft.
    task.stepDown->altitudeFeet = task.mdaFeet + 10 * draws.between(30, 60);
  }
}

// The kind depends on the missed approach point as well as the aid, through hasDme, so both must
// be settled before this is asked.
StationKind nonPrecisionStation(const Exercise& exercise) {
  switch (exercise.nonPrecision.aid) {
    case ApproachAid::Localizer:
      return StationKind::Localizer;
    case ApproachAid::Vor:
      return StationKind::VorDme;
    case ApproachAid::Ndb:
      break;
  }
  // An NDB at the FAF stands alone; one on the field has a DME that gives the FAF.
  return hasDme(exercise) ? StationKind::VorDmeNdb : StationKind::Ndb;
}

// Where on the final the `radial` of a VOR at `vor` crosses it, in nm to the threshold; none if
// it points away from the final course or along it.
std::optional<double> crossingNm(const FinalApproachPlan& plan, Position vor, double radial) {
  // The VOR's place relative to the threshold: along the course, negative before the threshold,
  // and across it, positive to the right.
  const CourseOffset at = courseOffset(vor, plan.threshold, plan.course);
  const double turn = angleDifference(radial, plan.course) * kRadiansPerDegree;
  const double across = std::sin(turn);
  if (std::abs(across) < kLeastCrossingSine) return std::nullopt;
  // Going this far along the radial brings the cross distance to zero. With a final of 270, a VOR
  // 5 nm left of it and radial 360, the turn is +90 and the distance 5 / 1 = 5 nm; radial 180
  // gives -5, pointing away, and so none.
  const double out = -at.cross / across;  // nm from the VOR along the radial
  if (out <= 0) return std::nullopt;
  // Negated because along is negative before the threshold: a VOR abeam the 3 nm point whose
  // radial is square to the final gives 3.
  return -(at.along + out * std::cos(turn));
}

// "047 to 093": the whole radials of the VOR at `vor` that cross the final between the FAF and
// the MAP.
std::string crossingRadials(const FinalApproachPlan& plan, Position vor) {
  const double toFaf =
      bearingTo(vor, moved(plan.threshold, plan.course + 180.0, kFafFromThresholdNm));
  const double toMap =
      bearingTo(vor, moved(plan.threshold, plan.course + 180.0, plan.missedPointNm));
  // The sign tells which end comes first going clockwise, so the range always runs upward from
  // there, even through north.
  const double span = angleDifference(toMap, toFaf);
  const double first = span > 0 ? toFaf : toMap;
  const double last = first + std::abs(span);
  // Whole radials strictly inside the range, since one through the FAF or the MAP itself is
  // refused: bearings of 46.3 and 93.6 give 047 to 093. A last radial past 360 is brought back by
  // displayDegrees.
  return degrees3(displayDegrees(std::floor(first) + 1)) + " to " +
         degrees3(displayDegrees(std::ceil(last) - 1));
}

// The cross radial's VOR, its side the one its radial crosses the final from, a name of its own,
// placed before the holding fix so that the fix stays the last station. A radial that does not
// cross the final between the FAF and the MAP is refused, with the radials that do.
void placeCrossRadialVor(Exercise& exercise, SeededDraws& draws) {
  // The caller must have checked that there is a step-down by radial; both are used here without a
  // test.
  const StepDown& stepDown = *exercise.nonPrecision.stepDown;
  // Only the threshold, course and missed approach point are taken from this plan. Its step-down
  // distance cannot be used yet, because the second station is not the VOR until the insertion at
  // the end.
  const FinalApproachPlan plan = finalApproachPlan(exercise);
  const double turn = angleDifference(*stepDown.crossRadial, plan.course);
  // A radial pointing right of the course has to start from the left of it, and the other way
  // round. On a final of 270, radial 045 is 135 to the right, so the VOR goes to the left, south
  // of the final.
  const double side = turn > 0 ? -90.0 : 90.0;
  const double middle = (kFafFromThresholdNm + plan.missedPointNm) / 2;
  Station vor;
  vor.name = drawStationName(draws, exercise.stations);
  vor.kind = StationKind::Vor;
  vor.place = moved(moved(plan.threshold, plan.course + 180.0, middle), plan.course + side,
                    draws.between(kLeastCrossVorOffTenths, kMostCrossVorOffTenths) / 10.0);
  const std::optional<double> fix = crossingNm(plan, vor.place, *stepDown.crossRadial);
  // Checked after the VOR is placed because its distance off the final is drawn, so the same
  // radial can fit with one seed and not with another.
  if (!fix || *fix >= kFafFromThresholdNm || *fix <= plan.missedPointNm)
    badField("step-down fix", stepDownField(stepDown),
             "a radial of " + vor.name + " that crosses the final between the FAF and the MAP, " +
                 crossingRadials(plan, vor.place) + " with this seed");
  // Second place is where crossRadialStation looks for it. The approach's own station must already
  // be first in the list.
  exercise.stations.insert(exercise.stations.begin() + 1, vor);
}

void placeNonPrecisionStart(Exercise& exercise, SeededDraws& draws) {
  const FinalApproachPlan plan = finalApproachPlan(exercise);
  const Arrival& arrival = exercise.approach.arrival;
  // The vectors are drawn whatever the arrival, so that every other draw stays the same.
  double flownNm =
      placeVectorsArrival(exercise, draws, plan.threshold) + kVectorsJoinNm + kMissedClimbNm;
  // Any other arrival replaces the start place and heading the vectors set, and its distance takes
  // the place of theirs.
  if (arrival.kind != ArrivalKind::Vectors) {
    const ApproachLeg leg = nonPrecisionLeg(exercise);
    const ArrivalStart start = arrivalStart(arrival, leg, exercise.startAirspeed, draws);
    exercise.startPlace = start.place;
    exercise.startHeading = start.heading;
    // The arrival's distance ends at the FAF, so the final from there to the threshold is added.
    flownNm = start.flownNm + distanceBetween(leg.fix, plan.threshold) + kMissedClimbNm;
  }
  // Half as much again as the slowest flight takes, plus two minutes: 600 s of flying gives 1.5 *
  // 600 + 120 = 1020 s, 17 minutes.
  exercise.timeLimitSeconds =
      wholeMinutesAtLeast(1.5 * slowestSecondsToFly(exercise, flownNm) + 120);
  // Comes after the limit is assigned, because the hold adds its own time to it. Placing it before
  // the cross radial's VOR also keeps the holding fix the same for a seed, with or without such a
  // VOR.
  if (exercise.approach.missedHold) placeMissedHold(exercise, draws, plan.threshold);
  const std::optional<StepDown>& stepDown = exercise.nonPrecision.stepDown;
  if (stepDown && stepDown->crossRadial) placeCrossRadialVor(exercise, draws);
}

Exercise nonPrecisionReview(const Exercise& failed, std::uint32_t seed,
                            const RandomOptions& options) {
  // The new draw supplies the final course and the MDA; what the pilot failed on, the aid, the
  // kind of missed approach point, the weather, the hold and the arrival, is then carried over.
  Exercise review = randomExercise(ExerciseType::NonPrecisionApproach, seed, options);
  review.nonPrecision.aid = failed.nonPrecision.aid;
  review.nonPrecision.missedPoint = failed.nonPrecision.missedPoint;
  if (review.nonPrecision.aid == ApproachAid::Localizer &&
      review.nonPrecision.missedPoint == MissedPoint::Station)
    review.nonPrecision.missedPoint = MissedPoint::Dme;
  // A distance drawn for a missed approach point that is not by DME is none the code writes.
  if (review.nonPrecision.missedPoint != MissedPoint::Dme)
    review.nonPrecision.missedPointDmeTenths = NonPrecisionTask{}.missedPointDmeTenths;
  // The drawn step-down belongs to the drawn aid and missed approach point, which have just been
  // replaced, so its distance might no longer lie on the final.
  review.nonPrecision.stepDown.reset();
  review.approach.runwayInSight = failed.approach.runwayInSight;
  review.approach.missedHold = failed.approach.missedHold;
  // The arrival is carried from the old final course to the new one, so both courses are passed.
  review.approach.arrival =
      reviewArrival(failed.approach.arrival, failed.approach.course, review.approach.course);
  // The flight was drawn for the task as it was before these changes, so it is drawn again last,
  // once all of them are in.
  return withDrawnFlight(review);
}

std::string finalCourseWords(ApproachAid aid) {
  switch (aid) {
    case ApproachAid::Localizer:
      return "localizer";
    case ApproachAid::Vor:
      return "final approach course";
    case ApproachAid::Ndb:
      break;
  }
  return "final approach bearing";
}

std::vector<std::string> nonPrecisionSentences(const Exercise& exercise) {
  const NonPrecisionTask& task = exercise.nonPrecision;
  const ApproachTask& approach = exercise.approach;
  const std::string cleared = approachName(exercise) + " approach, " +
                              stationLabel(taskStation(exercise)) + ", final course " +
                              degrees3(approach.course) + ".";
  std::vector<std::string> sentences{
      approach.arrival.kind == ArrivalKind::Vectors
          ? vectorsClearance(exercise, finalCourseWords(task.aid)) + ", cleared " + cleared
          : "Cleared " + cleared + " " +
                arrivalClearance(approach.arrival, nonPrecisionLeg(exercise),
                                 finalApproachFixName(exercise)),
      "Keep " + std::to_string(static_cast<int>(exercise.startAirspeed)) + " knots. At the FAF, " +
          finalApproachFixName(exercise) + ", descend to the MDA, " + feetText(task.mdaFeet) + "."};
  if (task.stepDown) {
    std::string sentence =
        "Not below " + feetText(task.stepDown->altitudeFeet) + " before " + stepDownName(exercise);
    // Null for a step-down by DME, whose name already says all the pilot needs; a radial also
    // needs its VOR named so that it can be tuned.
    if (const Station* vor = crossRadialStation(exercise))
      sentence += ", where the " + degrees3(*task.stepDown->crossRadial) + " radial of " +
                  stationLabel(*vor) + " crosses the final (N selects it)";
    sentences.push_back(sentence + ".");
  }
  std::string point = "Missed approach point: " + missedPointName(exercise);
  if (task.missedPoint == MissedPoint::Time) {
    point += " (";
    bool first = true;
    for (const TimedRow& row : missedPointTimes()) {
      point +=
          (first ? "" : ", ") + std::to_string(row.knots) + " kt " + minutesSeconds(row.seconds);
      first = false;
    }
    point += ")";
  }
  sentences.push_back(point + ".");
  // The runway in sight is tested first, so a task with both it and a hold is told only to end at
  // the MAP.
  if (approach.runwayInSight) {
    sentences.push_back(
        "Weather: the runway will be in sight at the MAP; the exercise ends there.");
  } else if (approach.missedHold) {
    sentences.push_back("Weather: the runway will not be in sight at the MAP.");
    sentences.push_back(missedHoldSentence(exercise));
  } else {
    sentences.push_back(
        "Weather: the runway will not be in sight. Missed approach at the MAP: climb "
        "straight ahead; the exercise ends " +
        feetText(limitFor(Limit::MissedApproachClimb, Standard::Faa).value) + " above the MDA.");
  }
  return sentences;
}

std::vector<StripChart> nonPrecisionCharts(const ChartMaker& maker) {
  const Exercise& exercise = maker.exercise();
  const double end = maker.endTime();
  // An event that did not happen falls back to the end of the flight, so a final course that never
  // came alive leaves the chart nothing to cover.
  const double alive = maker.eventTime(EventKind::FinalCourseAlive).value_or(end);
  // Searched for from the time the course came alive, so the chart's span cannot run backwards.
  const double missedPoint = maker.eventTime(EventKind::MissedApproachPoint, alive).value_or(end);
  const ApproachAid aid = exercise.nonPrecision.aid;
  const Limit limit = aid == ApproachAid::Localizer ? Limit::LocalizerDeviation
                      : aid == ApproachAid::Vor     ? Limit::VorCourse
                                                    : Limit::NdbBearing;
  const Ils runway = exerciseRunway(exercise).value_or(Ils{});
  const std::string title = std::string(aid == ApproachAid::Localizer ? "Localizer "
                                        : aid == ApproachAid::Vor     ? "VOR course "
                                                                      : "NDB bearing ") +
                            chartDegrees(runway.course);
  std::vector<StripChart> charts;
  charts.push_back(maker.chart(
      title, aid == ApproachAid::Localizer ? "%" : "deg", limitFor(limit, maker.standard()).value,
      alive, missedPoint, [&exercise, aid, runway](const TrackSample& sample) {
        // Signed as the strip charts draw it: positive right of the course.
        const double right = courseOffset(sample.position, runway.threshold, runway.course).cross;
        const double size = aid == ApproachAid::Localizer
                                ? localizerGeometry(runway, sample.position).degreesRight /
                                      kLocalizerFullScaleDegrees * kPercent
                                : finalCourseDeviation(exercise, sample);
        // The size comes from the deviation and the sign from the side of the course the aircraft
        // is on, because finalCourseDeviation gives no sign. An NDB bearing 5 degrees out is drawn
        // at -5 when the aircraft is left of the course.
        return std::optional<double>(right < 0 ? -std::abs(size) : std::abs(size));
      }));
  charts.back().establishedTime = maker.eventTime(EventKind::Established, alive);
  return charts;
}

}  // namespace

// Worked out afresh from the exercise at each call, so a plan kept from before a station or the
// task changed is out of date.
FinalApproachPlan finalApproachPlan(const Exercise& exercise) {
  const NonPrecisionTask& task = exercise.nonPrecision;
  FinalApproachPlan plan;
  plan.course = exercise.approach.course;
  plan.stationNm = stationNmOf(exercise);
  // Before the stations are placed the origin stands in for the station; the threshold is then
  // only nominal, but distances along the final are right.
  const Position station = exercise.stations.empty() ? Position{} : taskStation(exercise).place;
  plan.threshold = moved(station, plan.course, plan.stationNm);
  switch (task.missedPoint) {
    case MissedPoint::Station:
      plan.missedPointNm = plan.stationNm;
      break;
    case MissedPoint::Dme:
      plan.missedPointNm = finalNmAtDme(exercise, plan.stationNm, task.missedPointDmeTenths / 10.0);
      break;
    case MissedPoint::Time: {
      // The time is meant to run out at the threshold, so that is where the point lies.
      plan.missedPointNm = 0;
      const Wind wind = exercise.wind.value_or(Wind{});
      // Crabs into the wind to stay on the final; if no heading can hold the course, the course
      // itself is flown.
      const double heading =
          headingForTrack(plan.course, exercise.startAirspeed, wind).value_or(plan.course);
      const Position velocity = groundVelocity(heading, exercise.startAirspeed, wind);
      const double groundspeed = std::hypot(velocity.x, velocity.y);
      // The time from the FAF at the groundspeed in this wind: 5 nm at 90 knots is 3600 * 5 / 90 =
      // 200 s.
      plan.missedPointSeconds = kSecondsPerHour * kFafFromThresholdNm / groundspeed;
      break;
    }
  }
  // A radial's fix stays empty until its VOR is among the stations, while a DME fix needs only the
  // distances set above.
  if (const Station* vor = crossRadialStation(exercise))
    plan.stepDownNm = crossingNm(plan, vor->place, *task.stepDown->crossRadial);
  else if (task.stepDown && !task.stepDown->crossRadial)
    plan.stepDownNm = finalNmAtDme(exercise, plan.stationNm, task.stepDown->dmeTenths / 10.0);
  return plan;
}

// Measured along the course only, whatever the offset to the side: positive before the threshold,
// zero abeam it and negative beyond.
double distanceToThreshold(const FinalApproachPlan& plan, Position place) {
  return -courseOffset(place, plan.threshold, plan.course).along;
}

// The rows are for round groundspeeds, not for the exercise's wind, so the pilot picks or
// interpolates the time for the groundspeed actually flown.
std::vector<TimedRow> missedPointTimes() {
  std::vector<TimedRow> rows;
  for (const int knots : kTimedKnots)
    rows.push_back(
        {knots, static_cast<int>(std::lround(kSecondsPerHour * kFafFromThresholdNm / knots))});
  return rows;
}

std::string minutesSeconds(double seconds) {
  // Rounded before it is split, so 119.6 s becomes 120 and reads 2:00, never 1:60.
  const int whole = static_cast<int>(std::lround(seconds));
  const int rest = whole % kSecondsPerMinute;
  return std::to_string(whole / kSecondsPerMinute) + ":" + (rest < 10 ? "0" : "") +
         std::to_string(rest);
}

std::string approachName(const Exercise& exercise) {
  return "RWY " + std::to_string(runwayNumber(exercise)) + " " +
         std::string(aidWords(exercise.nonPrecision.aid).name);
}

std::string finalApproachFixName(const Exercise& exercise) {
  const FinalApproachPlan plan = finalApproachPlan(exercise);
  const std::string station = taskStation(exercise).name;
  const double dme = std::abs(kFafFromThresholdNm - plan.stationNm);
  // A station at the FAF itself is the fix, so its bare name is used in place of a reading of
  // D0.0.
  if (dme < 0.05) return station;
  return "D" + tenthsText(static_cast<int>(std::lround(dme * 10))) + " " + station;
}

std::string missedPointName(const Exercise& exercise) {
  const NonPrecisionTask& task = exercise.nonPrecision;
  const std::string station = taskStation(exercise).name;
  switch (task.missedPoint) {
    case MissedPoint::Station:
      return station;
    case MissedPoint::Dme:
      return "D" + tenthsText(task.missedPointDmeTenths) + " " + station;
    case MissedPoint::Time:
      break;
  }
  return "by time, " + tenthsText(static_cast<int>(kFafFromThresholdNm * 10)) + " nm from the FAF";
}

// Empty without a step-down. A fix by radial needs its VOR placed first, since without one the
// name falls through to the DME form.
std::string stepDownName(const Exercise& exercise) {
  const NonPrecisionTask& task = exercise.nonPrecision;
  if (!task.stepDown) return "";
  if (const Station* vor = crossRadialStation(exercise))
    return "R" + degrees3(*task.stepDown->crossRadial) + " " + vor->name;
  return "D" + tenthsText(task.stepDown->dmeTenths) + " " + taskStation(exercise).name;
}

// The pointer leads into the exercise's own station list, so it must not be kept once stations are
// added or removed, nor outlive the exercise.
const Station* crossRadialStation(const Exercise& exercise) {
  const std::optional<StepDown>& stepDown = exercise.nonPrecision.stepDown;
  if (!stepDown || !stepDown->crossRadial || exercise.stations.size() < 2) return nullptr;
  return &exercise.stations[1];
}

bool flownOnTheAdf(const Exercise& exercise) {
  return exercise.type == ExerciseType::NonPrecisionApproach &&
         exercise.nonPrecision.aid == ApproachAid::Ndb;
}

std::optional<Ils> exerciseRunway(const Exercise& exercise) {
  if (exercise.type == ExerciseType::IlsApproach) return runwayIls(exercise);
  if (exercise.type != ExerciseType::NonPrecisionApproach) return std::nullopt;
  const FinalApproachPlan plan = finalApproachPlan(exercise);
  Ils runway{plan.threshold, plan.course, kRunwayLengthFeet};
  // The runway is handed out as an ILS so that the localizer geometry and the charts can use it
  // for each aid; there is no glideslope to follow.
  runway.glideslope = false;
  return runway;
}

// Needs the stations placed, as both the FAF and the station are positions here. The FAF lies back
// along the reciprocal of the final course.
ApproachLeg nonPrecisionLeg(const Exercise& exercise) {
  const FinalApproachPlan plan = finalApproachPlan(exercise);
  return {moved(plan.threshold, plan.course + 180.0, kFafFromThresholdNm),
          taskStation(exercise).place, plan.course, kInterceptAltitudeFeet};
}

std::optional<ApproachLeg> arrivalLeg(const Exercise& exercise) {
  if (exercise.type == ExerciseType::IlsApproach) return ilsLeg(exercise);
  if (exercise.type == ExerciseType::NonPrecisionApproach) return nonPrecisionLeg(exercise);
  return std::nullopt;
}

// Without a sign, and in the unit the aid is graded in: percent of full scale for a localizer,
// degrees for a VOR or NDB.
double finalCourseDeviation(const Exercise& exercise, const TrackSample& sample) {
  const Ils runway = exerciseRunway(exercise).value_or(Ils{});
  if (exercise.nonPrecision.aid == ApproachAid::Localizer)
    return std::abs(localizerGeometry(runway, sample.position).degreesRight) /
           kLocalizerFullScaleDegrees * kPercent;
  const Position station = taskStation(exercise).place;
  // So close to the station the bearing swings through large angles for a small offset, so no
  // deviation is counted there.
  if (distanceBetween(sample.position, station) < limitFor(Limit::StationCone, Standard::Faa).value)
    return 0;
  // Before the station the course leads to it; past it, away from it.
  const bool before = courseOffset(sample.position, station, runway.course).along < 0;
  // On a final of 270, a station bearing 275 ahead is 5 degrees out; once past it, being on its
  // 268 bearing is 2 degrees out.
  const double seen =
      before ? bearingTo(sample.position, station) : bearingTo(station, sample.position);
  return std::abs(angleDifference(seen, runway.course));
}

// The fields must stay in the order the struct declares them, as designated initializers require.
// readFields and writeFields have to change together, and the example codes and help with them, or
// a code shown to the pilot would no longer be accepted.
const ExerciseTypeSpec kNonPrecisionApproachType{
    .type = ExerciseType::NonPrecisionApproach,
    .name = "Non-precision approach",
    .codeWord = "APP",
    .codeExamples =
        "APP-VOR-C270-MAPSTN-MDA480-MISSED-S5, "
        "APP-LOC-C090-MAPD1.0-MDA420-SD3.0/900-INSIGHT-S12, "
        "APP-NDB-C180-MAPTIME-MDA560-MISSED-S7, APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S5",
    .menuLine = "NDB, VOR or LOC approach: MDA and MAP",
    .help = {"APP-VOR-C270-MAPSTN-MDA480-SDR045/900-MISSED: NDB, VOR or LOC, final 270, MAP",
             "  at the station (or MAPD1.0, MAPTIME); MDA; or SD3.0/900 by DME; INSIGHT/HOLD"},
    .menuColour = kLightGreen,
    .answer = PilotAnswer::None,
    .mainCriterion = CriterionId::AboveMda,
    .readFields = readNonPrecision,
    .writeFields = nonPrecisionFields,
    .drawSpelled = drawNonPrecision,
    .stationKind = nonPrecisionStation,
    .placeStart = placeNonPrecisionStart,
    .reviewLike = nonPrecisionReview,
    .taskSentences = nonPrecisionSentences,
    .assess = assessNonPrecision,
    .planned = plannedNonPrecision,
    .charts = nonPrecisionCharts,
};

}  // namespace norvane::grading
