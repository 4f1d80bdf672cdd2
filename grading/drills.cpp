/*
 * Draws the questions of the three quick drills from a seed and judges the answers to them. A
 * round's seed and a question's number give the question's seed, each drill draws from its own
 * stream of it, and a separate call works out what is right, which the answer check then compares.
 * Nothing is kept between calls, so the same seed gives the same question as long as the streams
 * and the order of the draws stay as they are.
 */
#include "grading/drills.h"

#include <cmath>

#include "grading/geometry.h"
#include "grading/seeded_draws.h"
#include "grading/standards.h"

namespace norvane::grading {
namespace {

// Streams of a question's seed, apart from those of the exercises.
constexpr std::uint64_t kEntryStream = 101;
constexpr std::uint64_t kOrientationStream = 102;
constexpr std::uint64_t kBearingStream = 103;

// Drawn questions keep clear of the axes by this much more than the band, so that each has
// one right answer a student can see.
constexpr double kClearOfAxes = kOrientationAxisBand + kDrillDegreeStep;

// The drawn number indexes this list, so reordering it changes which arrival a given seed asks
// for.
constexpr std::array kArrivals{HoldArrival::Direct, HoldArrival::Teardrop, HoldArrival::Parallel,
                               HoldArrival::Edge};

int drawnDegrees(SeededDraws& draws) {
  return kDrillDegreeStep * draws.between(1, 360 / kDrillDegreeStep);
}

// How far `bearing` lies from the nearest of the nose-tail and wing lines.
double offAxes(double bearing) {
  // Folds the circle into one quarter: 265 leaves 85, which is 5 short of the next axis, so the
  // result is 5.
  const double quarter = std::fmod(normalizeDegrees(bearing), 90.0);
  return std::min(quarter, 90.0 - quarter);
}

}  // namespace

std::string_view drillName(DrillKind kind) {
  switch (kind) {
    case DrillKind::HoldEntry:
      return "hold-entry";
    case DrillKind::VorOrientation:
      return "vor-orientation";
    case DrillKind::AdfBearing:
      return "adf-bearing";
  }
  return "hold-entry";
}

std::optional<DrillKind> drillByName(std::string_view name) {
  for (const DrillKind kind : kDrillKinds)
    if (drillName(kind) == name) return kind;
  return std::nullopt;
}

std::string_view drillTitle(DrillKind kind) {
  switch (kind) {
    case DrillKind::HoldEntry:
      return "Hold entry";
    case DrillKind::VorOrientation:
      return "VOR orientation";
    case DrillKind::AdfBearing:
      return "ADF bearing";
  }
  return "Hold entry";
}

// Each round takes a block of ten seeds: round 123456, question 7 gives 1234567, which wraps to
// 234567. The product is taken in 64 bits so that a large round seed cannot overflow before the
// remainder.
std::uint32_t drillQuestionSeed(std::uint32_t roundSeed, int number) {
  const std::uint64_t seed = std::uint64_t{roundSeed} * kDrillQuestions + std::uint64_t(number);
  return static_cast<std::uint32_t>(seed % (kMaxSeed + 1));
}

EntryQuestion entryQuestion(std::uint32_t seed) {
  SeededDraws draws(seed, kEntryStream);
  RandomOptions options;
  options.holdArrival = kArrivals[static_cast<std::size_t>(draws.between(0, kArrivals.size() - 1))];
  return {randomExercise(ExerciseType::Hold, seed, options)};
}

EntryCall entryCall(const EntryQuestion& question) {
  const HoldTask& task = question.hold.hold;
  // The entry is judged against the inbound course, the reciprocal of the holding radial: 030
  // gives 210.
  return entryFor(task.arrivalHeading, task.radial + 180.0, task.turns,
                  limitFor(Limit::EntryEdgeBand, Standard::Faa).value);
}

bool entryAnswerRight(const EntryQuestion& question, HoldEntry answer) {
  return entryCall(question).accepts(answer);
}

// Radial and heading are both multiples of 5, so the loop turns away only relative bearings on an
// axis or 5 degrees from it. Each step of the heading lowers the relative bearing by 5: from 95 it
// goes through 90 and 85 and stops at 80.
OrientationQuestion orientationQuestion(std::uint32_t seed) {
  SeededDraws draws(seed, kOrientationStream);
  OrientationQuestion question;
  question.obs = drawnDegrees(draws);
  question.from = draws.coin();
  question.heading = drawnDegrees(draws);
  // A mark or two round from an axis is clear of it.
  while (offAxes(orientationCall(question).relativeBearing) < kClearOfAxes)
    question.heading = displayDegrees(question.heading + kDrillDegreeStep);
  return question;
}

OrientationCall orientationCall(const OrientationQuestion& question) {
  OrientationCall call;
  call.radial = displayDegrees(question.from ? question.obs : question.obs + 180.0);
  // The station lies on the reciprocal of the radial.
  const double relative = normalizeDegrees(call.radial + 180.0 - question.heading);
  call.relativeBearing = relative;
  // The tests overlap by the band on both sides of an axis. At a relative bearing of 95 the
  // station is 95 from the nose, so ahead and behind are both right, but only 5 from the right
  // wing, so left is wrong.
  const double fromNose = std::abs(angleDifference(relative, 0));    // 0..180
  const double fromRight = std::abs(angleDifference(relative, 90));  // 0..180
  call.aheadRight = fromNose <= 90 + kOrientationAxisBand;
  call.behindRight = fromNose >= 90 - kOrientationAxisBand;
  call.rightRight = fromRight <= 90 + kOrientationAxisBand;
  call.leftRight = fromRight >= 90 - kOrientationAxisBand;
  return call;
}

bool orientationAnswerRight(const OrientationQuestion& question, const OrientationAnswer& answer) {
  const OrientationCall call = orientationCall(question);
  return displayDegrees(answer.radial) == call.radial &&
         (answer.ahead ? call.aheadRight : call.behindRight) &&
         (answer.right ? call.rightRight : call.leftRight);
}

BearingQuestion bearingQuestion(std::uint32_t seed) {
  SeededDraws draws(seed, kBearingStream);
  BearingQuestion question;
  question.heading = drawnDegrees(draws);
  // A drawn 360 becomes 0, the needle on the nose.
  question.relativeBearing = drawnDegrees(draws) % 360;
  return question;
}

int magneticBearing(const BearingQuestion& question) {
  return displayDegrees(question.heading + question.relativeBearing);
}

bool bearingAnswerRight(const BearingQuestion& question, int answer) {
  // The difference below wraps round the circle, so without this check 725 would pass for 5.
  if (answer < 0 || answer > 360) return false;
  return std::abs(angleDifference(answer, magneticBearing(question))) <= kBearingAnswerTolerance;
}

}  // namespace norvane::grading
