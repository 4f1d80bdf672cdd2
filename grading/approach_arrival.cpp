/*
 * Places the radar-vectored start of an approach exercise, words its clearance, and converts the
 * weather word of the code to and from two flags. The start is worked backwards from the
 * threshold: out along the final course to the join, then back along the vector heading. The
 * task's course must be set before placeVectorsArrival, and vectorsClearance reads the heading
 * which that call stores.
 */
#include "grading/approach_arrival.h"

#include "grading/code_fields.h"

namespace norvane::grading {
namespace {

// The vectors join the final course at this angle (outside a glideslope's intercept), after
// this long a leg on the heading given.
constexpr double kVectorAngle = 30;
constexpr double kVectorLegNm = 4;

constexpr std::string_view kInSight = "INSIGHT";
constexpr std::string_view kMissed = "MISSED";
constexpr std::string_view kMissedHold = "HOLD";

}  // namespace

void readApproachWeather(CodeFields& fields, ApproachTask& task, const std::string& where) {
  const std::string what = "weather at the " + where;
  const std::string weather = fields.take(what);
  if (weather != kInSight && weather != kMissed && weather != kMissedHold)
    badField(what, weather,
             "INSIGHT (the runway in sight), MISSED (the missed approach straight ahead) or "
             "HOLD (the missed approach into the hold)");
  // MISSED sets neither flag, and approachWeatherWord relies on that to write the same word back.
  task.runwayInSight = weather == kInSight;
  task.missedHold = weather == kMissedHold;
}

std::string approachWeatherWord(const ApproachTask& task) {
  if (task.runwayInSight) return std::string(kInSight);
  return std::string(task.missedHold ? kMissedHold : kMissed);
}

double placeVectorsArrival(Exercise& exercise, SeededDraws& draws, Position threshold) {
  ApproachTask& task = exercise.approach;
  const double side = draws.coin() ? 1.0 : -1.0;
  // A course of 090 gives a heading of 120 or 060, depending on the coin.
  task.vectorHeading = displayDegrees(task.course + side * kVectorAngle);
  const Position join = moved(threshold, task.course + 180.0, kVectorsJoinNm);
  exercise.startPlace = moved(join, task.vectorHeading + 180.0, kVectorLegNm);
  exercise.startHeading = task.vectorHeading;
  exercise.startAltitude = kInterceptAltitudeFeet;
  // The distance ends at the join; the 10 nm from there to the threshold are not counted.
  return kVectorLegNm;
}

std::string vectorsClearance(const Exercise& exercise, const std::string& finalCourseName) {
  return "Fly heading " + degrees3(exercise.approach.vectorHeading) + ", maintain " +
         feetText(kInterceptAltitudeFeet) + " until established on the " + finalCourseName;
}

std::string feetText(double altitude) {
  // The cast drops a fraction rather than rounding, so 2000.9 reads "2000 ft".
  return std::to_string(static_cast<int>(altitude)) + " ft";
}

}  // namespace norvane::grading
