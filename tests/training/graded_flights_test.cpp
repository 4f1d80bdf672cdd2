// Flights of every exercise type, each built from a code and flown by keys over the trainer's
// world, with the result an instructor would give and the criterion that decides it: the
// textbook's flights pass in calm air and in wind, and each wrong way of flying the task fails.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "altitude_flights.h"
#include "arrival_flights.h"
#include "grading/criterion_table.h"
#include "grading/debrief_data.h"
#include "grading/exercise_type.h"
#include "grading/grade.h"
#include "grading/take_over.h"
#include "grading/task_watch.h"
#include "grading/timed_turn_type.h"
#include "tests/support/track_split.h"
#include "textbook_flights.h"

namespace norvane::training {
namespace {

using grading::CriterionId;
using grading::Overall;
using grading::Standard;

// A code that does not parse records a failure with the parser's own message and yields a default
// exercise, so the caller goes on instead of reading an empty optional. Later failures in the same
// test may then only follow from the bad code: read the first one first.
grading::Exercise exerciseOf(const std::string& code) {
  const grading::ParsedExercise parsed = grading::parseExerciseCode(code);
  if (!parsed.exercise) ADD_FAILURE() << parsed.error;
  return parsed.exercise.value_or(grading::Exercise{});
}

// Returns the first criterion with this id as a pointer into the grade, so the grade must outlive
// it and its criteria must not be changed meanwhile. Null means the grade does not carry the
// criterion, which the take-over tests below rely on to show that part of a flight was left out.
const grading::Criterion* criterionOf(const grading::Grade& grade, CriterionId id) {
  for (const grading::Criterion& criterion : grade.criteria)
    if (criterion.id == id) return &criterion;
  return nullptr;
}

// Looks at the kind alone, neither at the time nor at how often it happened.
bool hasEvent(const grading::Grade& grade, grading::EventKind kind) {
  for (const grading::Event& event : grade.events)
    if (event.kind == kind) return true;
  return false;
}

// One row of the tables below. The flight is run once by each of the two parametrized tests, on a
// new pilot each time, so it must not carry anything over from one call to the next. Since the
// check comes last and has a default, a row may end at its deciding criterion.
struct FlightCase {
  std::string what;
  std::string code;
  Standard standard;
  std::function<void(WorldPilot&, Standard)> flight;
  Overall overall;
  CriterionId deciding;  // the criterion that decides it (passed when the flight passes)
  // Anything else the row says of the grade.
  std::function<void(const grading::Grade&)> check = [](const grading::Grade&) {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// FlightCase and keep this name. Without it a failing row would be shown as a dump of its bytes.
void PrintTo(const FlightCase& row, std::ostream* out) {
  *out << row.what << ": " << row.code;
}

// Each criterion starts with a line break, not ends with one, so that the list begins below the
// message it is streamed into.
std::string describe(const grading::Grade& grade) {
  std::string text;
  for (const grading::Criterion& c : grade.criteria)
    text += "\n  " + c.name + ": " + c.valueText + " (" + c.limitText + ") " +
            (c.passed ? "pass" : "fail") + " " + std::string(grading::roleName(c.role));
  return text;
}

// Flies the row on a pilot of its own, grades the track that flight leaves behind, and holds the
// grade against the row. The ASSERT returns from this function only, which is enough to keep the
// lines after it from reading through a null pointer.
void expectRow(const FlightCase& row) {
  SCOPED_TRACE(row.what + ": " + row.code);
  const grading::Exercise exercise = exerciseOf(row.code);
  WorldPilot pilot(exercise);
  row.flight(pilot, row.standard);
  const grading::Grade grade = grading::gradeAttempt(exercise, row.standard, pilot.track(), false);
  EXPECT_EQ(grade.overall, row.overall) << describe(grade);
  const grading::Criterion* deciding = criterionOf(grade, row.deciding);
  ASSERT_NE(deciding, nullptr) << grading::criterionSpec(row.deciding).storedName;
  // The deciding criterion must go the same way as the whole grade. A flight that fails for some
  // other reason, while the criterion named in its row passes, therefore still breaks the row.
  EXPECT_EQ(deciding->passed, row.overall == Overall::Passed) << describe(grade);
  // The deciding criterion must also have the graded role, so that a row cannot rest on one that
  // is listed in some other role.
  EXPECT_EQ(deciding->role, grading::Role::Graded);
  row.check(grade);
}

// A timed turn: the seconds the clock gives for the turn cleared, and `late` more, the way it
// was cleared (or the other way), then straight on until the task is done.
std::function<void(WorldPilot&, Standard)> timedTurn(double late, int way = 1) {
  // Captures by value, because the function returned is kept in a table and called long after
  // `late` and `way` are gone.
  return [=](WorldPilot& p, Standard standard) {
    // Steers for whatever heading the aircraft has at each moment, which keeps it straight before
    // the clock starts.
    p.flyFor(3, [&] { return p.heading(); });
    // Right is 1 and left is -1. A `way` of -1 flips the sign and so turns against the clearance,
    // for the same number of seconds.
    const int cleared = p.exercise().turn.turns == grading::TurnDirection::Right ? 1 : -1;
    // The turn is flown by time, not to a heading, so lateness becomes a heading error. At the
    // standard 3 degrees a second, 4 seconds too long overshoots by about 12 degrees and 2 seconds
    // by about 6.
    p.turnFor(grading::turnToFly(p.exercise()) / kStandardRate + late, way * cleared);
    // Read only once the turn is over, and then held to the end. Steering for the cleared heading
    // here would fly the error out again, and the rows with a late turn would no longer show what
    // they are for.
    const double heading = p.heading();
    p.flyUntilDone(standard, [=] { return heading; });
  };
}

// Tracks the line away from the station and stops at the first moment the distance is reached,
// whether or not the task counts as done. The sum is not brought back below 360: a course of 225
// gives 405 and is passed on like that.
void flyOutboundTo(WorldPilot& p, double distance) {
  const double away = grading::trackedCourse(p.exercise()) + 180.0;
  p.fly([&] { return p.trackingHeading(p.station(), away); },
        [&] { return p.distanceToStation() >= distance; });
}

// Holds no state of its own. Both TEST_P bodies below run for every row of both tables, so a new
// row is graded and also checked against the task watch.
class GradedFlights : public ::testing::TestWithParam<FlightCase> {};

TEST_P(GradedFlights, GradeAsAnInstructorWould) {
  expectRow(GetParam());
}

// The watch the runner asks once a flight second and after an answer, fed the track as it grows
// (each answer before the sample after it), says what the whole track's assessment says every
// time up to the one that ends the task, compared at every `stride`-th sample and wherever the
// watch says done; with `repositionAt`, the instructor puts the aircraft anew at that sample
// (where it already is), so the task begins afresh there. A type without a watch of its own is
// assessed whole by the runner too.
void expectWatchAnswersAsTheWholeTrack(const FlightCase& row, const grading::Exercise& exercise,
                                       const grading::Track& flown,
                                       std::optional<std::size_t> repositionAt,
                                       std::size_t stride) {
  // One watch is asked all the way through, while taskDone is handed the growing track afresh for
  // each comparison. The track is only ever appended to in between.
  const std::unique_ptr<grading::TaskWatch> watch = grading::watchTask(exercise, row.standard);
  grading::Track growing;
  std::size_t answered = 0;
  // The result says whether the task is over by the whole track's assessment, which ends the
  // replay. It does not say whether the two agreed: a disagreement is recorded as a failure, and
  // the replay goes on unless the whole track says done.
  const auto sameAnswer = [&](double time) {
    const bool watched = watch->done(growing);
    // The watch is asked at every step, also where nothing is compared. With a stride of 5 the
    // whole track is assessed at 5, 10, 15 samples and so on, and in between only if the watch
    // says done, so a watch that is done too early is caught at once.
    if (!watched && growing.samples.size() % stride != 0) return false;
    const bool whole = grading::taskDone(exercise, row.standard, growing);
    EXPECT_EQ(watched, whole) << row.what << ", at " << time << " s";
    return whole;
  };
  for (const grading::TrackSample& sample : flown.samples) {
    // An answer is given between two samples, and the runner asks at once.
    while (answered < flown.answers.size() && flown.answers[answered].time < sample.time) {
      // Only answers strictly earlier than the sample get here. One given at exactly the sample's
      // time waits until the next sample comes, and one given after the last sample is not
      // replayed. The index moves on with the push, so each answer is fed once.
      growing.answers.push_back(flown.answers[answered++]);
      if (sameAnswer(growing.answers.back().time)) return;
    }
    // The size is the number of samples fed so far, so a value of 300 puts the change in just
    // before the sample with index 300. It can match only once, as every round of the loop adds a
    // sample. An empty optional equals no size, so without a value nothing is repositioned.
    if (repositionAt == growing.samples.size()) {
      // The change carries the time and place of the sample that is about to follow. It goes into
      // the track first, so that the next question is asked about both together and the aircraft
      // does not jump.
      growing.instructorChanges.push_back({.time = sample.time,
                                           .kind = grading::ChangeKind::Reposition,
                                           .place = sample.position,
                                           .heading = sample.heading,
                                           .wind = {}});
    }
    growing.samples.push_back(sample);
    if (sameAnswer(sample.time)) return;
  }
}

// Flies the row again and replays the recorded track twice: once as flown, and once with a
// reposition put in. The grade plays no part here, only the moment at which the task counts as
// done.
TEST_P(GradedFlights, TaskWatchAnswersAsTheWholeTrackDoes) {
  const FlightCase& row = GetParam();
  const grading::Exercise exercise = exerciseOf(row.code);
  // Asked before anything is flown, so a skipped row costs no flight. This watch serves only for
  // the question; the replay makes a new one for each pass, so that neither pass sees what the
  // other has fed.
  if (grading::watchTask(exercise, row.standard)->followsWholeTrack())
    GTEST_SKIP() << "followed on the whole track";
  WorldPilot pilot(exercise);
  row.flight(pilot, row.standard);
  // With a stride of 1, every sample and every answer is compared.
  expectWatchAnswersAsTheWholeTrack(row, exercise, pilot.track(), std::nullopt, 1);
  // A reposition a third of the way through, after which the task is judged as a fresh start;
  // compared at every fifth sample, which keeps the whole-track answers it is checked against
  // affordable.
  constexpr std::size_t kRepositionStride = 5;
  // The division drops the remainder: of 1,000 samples, 333 are fed before the change. The track
  // itself is not altered by either replay, so both start from the same flight.
  expectWatchAnswersAsTheWholeTrack(row, exercise, pilot.track(), pilot.track().samples.size() / 3,
                                    kRepositionStride);
}

// Each row flies one task wrongly and names the criterion that must catch it. The other parts of a
// flight are kept as the shared helpers fly them, so that a failure can be laid to the one thing
// changed. When adding a row, name the criterion that fails because of the mistake, not just one
// that happens to fail along with it.
std::vector<FlightCase> wrongFlights() {
  const auto radial057Inbound = [](WorldPilot& p, Standard standard) {
    // The OBS stays on 225, the course of the cleared 045 radial, while the aircraft tracks 57 +
    // 180 = 237. That is 12 degrees off, and a VOR needle reaches full scale at 10, so it stays
    // pegged however well the wrong radial is flown.
    p.setObs(225);
    const double course = 57 + 180;
    p.flyUntilDone(standard, [&] { return p.trackingHeading(p.station(), course); });
  };
  // Makes a flight from an error in degrees: 180 answers with the reciprocal radial, 40 with one
  // well to the side. The error is copied into the flight, since this call has ended by the time
  // the flight is run.
  const auto answeredOff = [](double off) {
    return [=](WorldPilot& p, Standard standard) { orientAndFly(p, standard, off); };
  };
  // The hold's pattern flown with the turns the wrong way round from the fix.
  const auto wrongWayHold = [](WorldPilot& p, Standard) {
    // The arrival is flown before the side is changed, so the aircraft reaches the fix as cleared
    // and only the pattern from there on is wrong.
    arrive(p);
    HoldGeometry g = holdGeometry(p);
    // The side is a sign, so negating it mirrors the pattern across the inbound course. This g is
    // a local copy, and the exercise still holds the clearance that the flight is judged by.
    g.holding = -g.holding;
    for (int circuits = 0; circuits < 2; ++circuits)
      circuit(p, g);
  };
  const auto twoMinuteLegsAt160 = [](WorldPilot& p, Standard) {
    // The speed is set before the arrival, so the aircraft is already fast when it reaches the
    // fix.
    p.speedTo(160);
    arrive(p);
    HoldGeometry g = holdGeometry(p);
    // Two minutes at 160 knots cover about 5.3 nm in still air, against 2.7 nm for one minute. The
    // turns and their side are left as they are, so the length of the leg and the speed are what
    // take the aircraft out of the airspace.
    g.outboundSeconds = 120;
    for (int circuits = 0; circuits < 2; ++circuits)
      circuit(p, g);
  };
  // A parallel entry's outbound leg angled off to 2 nm on the non-holding side.
  const auto wanderingParallel = [](WorldPilot& p, Standard) {
    // Only the entry is wrong here. After it the aircraft comes back to the fix and flies two
    // circuits with unchanged geometry, so that what breaks the airspace is the wandering alone.
    arrive(p);
    const HoldGeometry g = holdGeometry(p);
    // Adding the side's 45 degrees to the outbound course leads away from the holding side. For an
    // inbound course of 120 and a side of 1 the sum is 120 + 180 + 45 = 345, while the outbound
    // course is 300.
    const double away = g.inbound + 180.0 + g.holding * 45.0;
    p.turnTo(away, -g.holding);
    p.fly([&] { return away; },
          [&] {
            // The sign makes the distance count only on the non-holding side: with a side of 1, a
            // cross distance of -2 gives 2 and ends the leg, while +2 gives -2 and lets it go on.
            return -g.holding * grading::courseOffset(p.place(), p.station(), g.inbound).cross >= 2;
          });
    p.turnToFace(p.station(), -g.holding, 180);
    inboundToFix(p, g);
    circuit(p, g);
    circuit(p, g);
  };
  return {
      {"a hold turned the wrong way at the fix", "HOLD-VOR-R030-RIGHT-DIRECT-S8", Standard::Faa,
       wrongWayHold, Overall::Failed, CriterionId::HoldingAirspace},
      {"a hold turned the wrong way at the fix in wind", "HOLD-NDB-R250-LEFT-H070-S9-WIND160/20",
       Standard::Faa, wrongWayHold, Overall::Failed, CriterionId::HoldingAirspace},
      {"a hold with two-minute legs at 160 knots", "HOLD-VOR-R120-LEFT-DIRECT-S4", Standard::Faa,
       twoMinuteLegsAt160, Overall::Failed, CriterionId::HoldingAirspace},
      {"a parallel entry wandering 2 nm to the non-holding side", "HOLD-VOR-R300-RIGHT-PARALLEL-S6",
       Standard::Faa, wanderingParallel, Overall::Failed, CriterionId::HoldingAirspace},
      {"a parallel entry wandering 2 nm in wind", "HOLD-VOR-R300-RIGHT-PARALLEL-S6-WIND300/25",
       Standard::Faa, wanderingParallel, Overall::Failed, CriterionId::HoldingAirspace},
      {"the reciprocal of a FROM course, toward the station", "VOR-R090-FROM-I30-S101",
       Standard::Faa, trackReciprocal, Overall::Failed, CriterionId::DirectionAway},
      {"a TO course flown outbound to 26 nm, never passing the station", "VOR-R045-TO-I60-S4821",
       Standard::Faa, [](WorldPilot& p, Standard) { flyOutboundTo(p, 26); }, Overall::Failed,
       CriterionId::StationPassage,
       [](const grading::Grade& grade) {
         // A flight that only goes away from the station has to fail for its direction as well as
         // for the passage it never made.
         EXPECT_FALSE(criterionOf(grade, CriterionId::DirectionToward)->passed);
       }},
      {"an NDB FROM bearing flown toward the NDB", "NDB-B120-FROM-I45-S7", Standard::Faa,
       trackReciprocal, Overall::Failed, CriterionId::DirectionAway},
      {"the 057 radial tracked inbound instead of the 045: the needle pegged",
       "VOR-R045-TO-I60-S4821", Standard::Faa, radial057Inbound, Overall::Failed,
       CriterionId::LargestDeviation,
       [](const grading::Grade& grade) {
         // A course that was never joined has no deviation worth a number, so the criterion says
         // this in words. The check after it makes sure the event list tells the same story.
         EXPECT_EQ(criterionOf(grade, CriterionId::LargestDeviation)->valueText,
                   "never established");
         EXPECT_FALSE(hasEvent(grade, grading::EventKind::Established));
       }},
      {"homing weaving 15 degrees either side", "NDB-HOME-S7", Standard::Faa,
       [](WorldPilot& p, Standard standard) { home(p, standard, 15); }, Overall::Failed,
       CriterionId::LargestNeedleDeviation},
      {"orientation answered with the reciprocal radial", "ORIENT-S99", Standard::Faa,
       answeredOff(180), Overall::Failed, CriterionId::RadialFound},
      {"orientation answered 40 degrees off", "ORIENT-S99", Standard::Faa, answeredOff(40),
       Overall::Failed, CriterionId::RadialFound},
      {"time and distance answered 99 minutes", "TIME-NDB-S42", Standard::Faa,
       [](WorldPilot& p, Standard) { timeToStation(p, 99); }, Overall::Failed,
       CriterionId::MinutesToStation},
      {"a level-off 150 ft high", "ALT-LEVEL-A4000-S3", Standard::Faa,
       [](WorldPilot& p, Standard standard) { flyAltitude(p, standard, {.levelOffBy = 150}); },
       Overall::Failed, CriterionId::LevelAltitude},
      {"a descent at half the rate under EASA", "ALT-DESCENT-V800-A3000-S4", Standard::Easa,
       [](WorldPilot& p, Standard standard) { flyAltitude(p, standard, {.rateShare = 0.5}); },
       Overall::Failed, CriterionId::DescentRate,
       [](const grading::Grade& grade) {
         // The row also pins down where the grade says its limit comes from: under EASA this one
         // is marked as the trainer's own. The arc flown 2.5 nm off, further down, does the same
         // for its distance.
         EXPECT_EQ(criterionOf(grade, CriterionId::DescentRate)->source, grading::Source::Trainer);
       }},
      {"a fix crossed 300 ft high", "ALT-FIX-R200-D8-A2500-S5", Standard::Faa,
       [](WorldPilot& p, Standard standard) { flyAltitude(p, standard, {.levelOffBy = 300}); },
       Overall::Failed, CriterionId::FixAltitude},
      {"a timed turn held 4 seconds too long", "TURN-LEFT-H090-S5", Standard::Faa, timedTurn(4),
       Overall::Failed, CriterionId::HeadingReached},
      {"a timed turn held 2 seconds too long under EASA", "TURN-RIGHT-H300-S602", Standard::Easa,
       timedTurn(2), Overall::Failed, CriterionId::HeadingReached},
      {"a timed turn the wrong way round", "TURN-LEFT-H090-S5", Standard::Faa, timedTurn(0, -1),
       Overall::Failed, CriterionId::HeadingReached},
      {"an arc flown 2.5 nm off under EASA", "ARC-R090-D10-R180-S5", Standard::Easa,
       [](WorldPilot& p, Standard standard) { flyArc(p, standard, 2.5); }, Overall::Failed,
       CriterionId::ArcDistance,
       [](const grading::Grade& grade) {
         EXPECT_EQ(criterionOf(grade, CriterionId::ArcDistance)->source, grading::Source::Trainer);
       }},
      {"a procedure turn on the non-manoeuvring side", "ILS-C270-INSIGHT-PTL-S40", Standard::Faa,
       [](WorldPilot& p, Standard standard) {
         // The last argument puts the turn on the wrong side. The next row passes false there and
         // 360 seconds, which is the six minutes outbound, so that its side is right and only the
         // distance can decide.
         flyProcedureTurn(p, standard, ReversalForm::FortyFive, true);
       },
       Overall::Failed, CriterionId::ReversalSide},
      {"a procedure turn after six minutes outbound", "ILS-C270-INSIGHT-PTL-S40", Standard::Easa,
       [](WorldPilot& p, Standard standard) {
         flyProcedureTurn(p, standard, ReversalForm::FortyFive, false, 360);
       },
       Overall::Failed, CriterionId::ReversalDistance},
      {"a VOR approach's procedure turn on the non-manoeuvring side",
       "APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S40", Standard::Faa,
       [](WorldPilot& p, Standard standard) {
         flyProcedureTurn(p, standard, ReversalForm::FortyFive, true);
       },
       Overall::Failed, CriterionId::ReversalSide},
      {"an arc arrival flown 1.5 nm outside", "ILS-C180-MISSED-ARC-D12-R090-S43", Standard::Faa,
       [](WorldPilot& p, Standard standard) { flyArcArrival(p, standard, 1.5); }, Overall::Failed,
       CriterionId::ArcDistance},
      {"a VOR approach levelled 50 ft below the MDA", "APP-VOR-C090-MAPSTN-MDA480-MISSED-S33",
       Standard::Faa,
       [](WorldPilot& p, Standard standard) { flyNonPrecision(p, standard, {.belowMdaFeet = 50}); },
       Overall::Failed, CriterionId::BelowMda},
      {"an NDB approach's missed approach begun 6 s after the MAP",
       "APP-NDB-C200-MAPTIME-MDA560-MISSED-S32", Standard::Easa,
       [](WorldPilot& p, Standard standard) {
         flyNonPrecision(p, standard, {.lateMissedSeconds = 6});
       },
       Overall::Failed, CriterionId::MissedStartAfterMap},
      {"a missed approach flown 20 degrees off the way to the holding fix",
       "APP-VOR-C090-MAPD1.0-MDA480-HOLD-S37", Standard::Faa,
       [](WorldPilot& p, Standard standard) {
         flyNonPrecision(p, standard, {.missedHeadingOff = 20});
       },
       Overall::Failed, CriterionId::MissedHeading},
      {"a localizer approach straight down to the MDA past its step-down fix",
       "APP-LOC-C330-MAPD1.0-MDA420-SD2.5/900-MISSED-S34", Standard::Faa,
       [](WorldPilot& p, Standard standard) {
         flyNonPrecision(p, standard, {.stepDownIgnored = true});
       },
       Overall::Failed, CriterionId::StepDownAltitude},
      {"a localizer approach straight down past its cross radial's fix",
       "APP-LOC-C330-MAPD1.0-MDA420-SDR060/900-MISSED-S34", Standard::Easa,
       [](WorldPilot& p, Standard standard) {
         flyNonPrecision(p, standard, {.stepDownIgnored = true});
       },
       Overall::Failed, CriterionId::StepDownAltitude},
  };
}
// ValuesIn copies the rows, so the vector may be a temporary. GoogleTest names the tests by the
// row's index, so a row put in the middle renumbers those after it, and a filter that picks one by
// number then finds another.
INSTANTIATE_TEST_SUITE_P(WrongFlightsFail, GradedFlights, ::testing::ValuesIn(wrongFlights()));

// Builds the table in two parts: first the rows whose entry, wind or margin was picked for one
// particular point, then one list of flights that is gone through twice, without and with wind.
std::vector<FlightCase> textbookFlights() {
  // The flight checks the entry by itself: flyHold returns the one it flew, and that must be the
  // one the row expects. As both tests run the flight, this is checked in both.
  const auto hold = [](grading::HoldEntry expected) {
    return [=](WorldPilot& p, Standard standard) { EXPECT_EQ(flyHold(p, standard), expected); };
  };
  // Compares what the debrief says of the entry with the word expected, and wants it passed. It is
  // needed where the airspace decides the row, as nothing else there would look at the entry. The
  // criterion is read without a null test, so use this only for exercises whose grade carries one.
  const auto entryRead = [](std::string entry) {
    return [=](const grading::Grade& grade) {
      EXPECT_EQ(criterionOf(grade, CriterionId::HoldEntry)->valueText, entry);
      EXPECT_TRUE(criterionOf(grade, CriterionId::HoldEntry)->passed);
    };
  };
  // The lambda fixes the call with two arguments. A std::function sees only a function's type, in
  // which default arguments do not appear, so a helper that takes more than the pilot and the
  // standard cannot be put into a row by its bare name. The same goes for the lambdas after it.
  const auto orient = [](WorldPilot& p, Standard standard) { orientAndFly(p, standard); };
  const auto timed = [](WorldPilot& p, Standard) { timeToStation(p); };
  const auto arc = [](WorldPilot& p, Standard standard) { flyArc(p, standard); };
  const auto homing = [](WorldPilot& p, Standard standard) { home(p, standard); };
  const auto ils = [](WorldPilot& p, Standard standard) { flyIls(p, standard); };
  const auto altitude = [](WorldPilot& p, Standard standard) { flyAltitude(p, standard); };
  const auto fortyFive = [](WorldPilot& p, Standard standard) {
    flyProcedureTurn(p, standard, ReversalForm::FortyFive);
  };
  const auto eightyTwoSixty = [](WorldPilot& p, Standard standard) {
    flyProcedureTurn(p, standard, ReversalForm::EightyTwoSixty);
  };
  const auto holdInLieu = [](WorldPilot& p, Standard standard) { flyHoldInLieu(p, standard); };
  const auto arcArrival = [](WorldPilot& p, Standard standard) { flyArcArrival(p, standard); };
  const auto nonPrecision = [](WorldPilot& p, Standard standard) { flyNonPrecision(p, standard); };
  // The hold after the missed approach is graded as a hold: entered and once round.
  const auto enteredAndCircled = [](const grading::Grade& grade) {
    // Three signs together show that the hold was really flown: it was entered, the fix was
    // passed, and an inbound leg was timed. The overall pass does not say this by itself, as these
    // rows are decided by other criteria or by the airspace.
    EXPECT_TRUE(hasEvent(grade, grading::EventKind::EntryBegan));
    EXPECT_TRUE(hasEvent(grade, grading::EventKind::StationPassage));
    ASSERT_NE(criterionOf(grade, CriterionId::InboundLegTime), nullptr);
    // The value is an optional, so this asks whether a time was measured at all, not whether it is
    // other than zero. A criterion can be in the grade and still have nothing measured.
    EXPECT_TRUE(criterionOf(grade, CriterionId::InboundLegTime)->value) << "a circuit timed";
  };
  // The first three rows share their wording and differ in heading and number, so a failure among
  // them is told apart by the code printed with it.
  std::vector<FlightCase> rows = {
      {"a direct entry at standard rate in calm air", "HOLD-VOR-R030-RIGHT-H150-S8", Standard::Faa,
       hold(grading::HoldEntry::Direct), Overall::Passed, CriterionId::HoldingAirspace,
       entryRead("direct")},
      {"a direct entry at standard rate in calm air", "HOLD-VOR-R030-RIGHT-H300-S8", Standard::Faa,
       hold(grading::HoldEntry::Direct), Overall::Passed, CriterionId::HoldingAirspace,
       entryRead("direct")},
      {"a direct entry at standard rate in calm air", "HOLD-VOR-R030-RIGHT-H280-S11", Standard::Faa,
       hold(grading::HoldEntry::Direct), Overall::Passed, CriterionId::HoldingAirspace,
       entryRead("direct")},
      {"a teardrop with a 20-knot headwind inbound", "HOLD-VOR-R030-RIGHT-TEARDROP-S8-WIND210/20",
       Standard::Faa, hold(grading::HoldEntry::Teardrop), Overall::Passed,
       CriterionId::HoldingAirspace, entryRead("teardrop")},
      {"a teardrop with a 20-knot headwind inbound", "HOLD-NDB-R300-LEFT-TEARDROP-S3-WIND120/20",
       Standard::Easa, hold(grading::HoldEntry::Teardrop), Overall::Passed, CriterionId::HoldEntry,
       entryRead("teardrop")},
      {"a direct entry with the triple wind correction", "HOLD-VOR-R030-RIGHT-H210-S11-WIND300/20",
       Standard::Easa, hold(grading::HoldEntry::Direct), Overall::Passed, CriterionId::HoldEntry,
       entryRead("direct")},
      {"a parallel entry in a crosswind", "HOLD-VOR-R200-LEFT-PARALLEL-S4-WIND290/20",
       Standard::Easa, hold(grading::HoldEntry::Parallel), Overall::Passed, CriterionId::HoldEntry,
       entryRead("parallel")},
      {"a hold's inbound leg 0.09 nm off the course near the fix", "HOLD-VOR-R090-RIGHT-H270-S2",
       Standard::Faa, [](WorldPilot& p, Standard standard) { flyHold(p, standard, 0.09); },
       Overall::Passed, CriterionId::InboundDeviation},
      {"a level-off 80 ft high", "ALT-LEVEL-A4000-S3", Standard::Faa,
       [](WorldPilot& p, Standard standard) { flyAltitude(p, standard, {.levelOffBy = 80}); },
       Overall::Passed, CriterionId::LevelAltitude},
      {"a crisp VOR intercept", "VOR-R200-FROM-I30-S9", Standard::Faa, trackCleared,
       Overall::Passed, CriterionId::LargestDeviation,
       [](const grading::Grade& grade) {
         // Passing is not enough for a crisp intercept: the largest deviation measured must also
         // stay below 2. The same flight is held to this under both standards.
         EXPECT_LT(*criterionOf(grade, CriterionId::LargestDeviation)->value, 2);
       }},
      {"a crisp VOR intercept under EASA", "VOR-R200-FROM-I30-S9", Standard::Easa, trackCleared,
       Overall::Passed, CriterionId::LargestDeviation,
       [](const grading::Grade& grade) {
         EXPECT_LT(*criterionOf(grade, CriterionId::LargestDeviation)->value, 2);
       }},
      {"an orientation flown as the book's tip says", "ORIENT-S11", Standard::Faa, orient,
       Overall::Passed, CriterionId::DeviationToStation,
       [](const grading::Grade& grade) {
         // The debrief names the course it judged.
         EXPECT_NE(criterionOf(grade, CriterionId::DeviationToStation)->limitText.find(" on "),
                   std::string::npos);
       }},
      {"a TO course intercepted without crossing it before the station", "VOR-R270-TO-I30-S103",
       Standard::Faa,
       [](WorldPilot& p, Standard standard) {
         // Shows that a course can be joined from one side without ever crossing it. The OBS is
         // set to the true course, while the line steered for lies a little to the side the
         // aircraft starts from.
         const double course = grading::trackedCourse(p.exercise());
         p.setObs(course);
         // Onto a line just short of the course, then after the station onto the course.
         const double side =
             grading::courseOffset(p.place(), p.station(), course).cross > 0 ? 1 : -1;
         p.fly([&] { return p.trackingHeading(p.station(), course, 30, side * 0.04); },
               [&] { return pastFix(p, course); });
         // Once past the station the offset is dropped and the course itself is tracked, as
         // crossing it no longer counts against the intercept.
         p.flyUntilDone(standard, [&] { return p.trackingHeading(p.station(), course); });
       },
       Overall::Passed, CriterionId::StationPassage,
       [](const grading::Grade& grade) {
         // Compared with exactly zero: any crossing that was measured as an overshoot, however
         // small, breaks the row.
         EXPECT_EQ(*criterionOf(grade, CriterionId::Overshoot)->value, 0);
       }},
  };
  // Each type's textbook flight in calm air and in a 20-knot wind.
  for (const std::string wind : {"", "-WIND250/20"}) {
    // The list is built anew for each wind, because the wind is part of each code. `wind` is a
    // std::string, which is what lets a literal be joined to it with a plus. In the rows with a
    // failed heading indicator the wind goes in before -FAILHDG, giving for example
    // VOR-R135-TO-I45-S21-WIND250/20-FAILHDG.
    const std::vector<FlightCase> each = {
        {"a VOR radial inbound", "VOR-R135-TO-I45-S21" + wind, Standard::Faa, trackCleared,
         Overall::Passed, CriterionId::StationPassage},
        {"a VOR radial outbound", "VOR-R310-FROM-I60-S22" + wind, Standard::Easa, trackCleared,
         Overall::Passed, CriterionId::DirectionAway},
        {"an NDB bearing inbound", "NDB-B045-TO-I45-S23" + wind, Standard::Faa, trackCleared,
         Overall::Passed, CriterionId::DirectionToward},
        {"an NDB bearing outbound", "NDB-B200-FROM-I30-S24" + wind, Standard::Faa, trackCleared,
         Overall::Passed, CriterionId::LargestDeviation},
        {"homing", "NDB-HOME-S25" + wind, Standard::Faa, homing, Overall::Passed,
         CriterionId::StationPassage},
        {"a hold", "HOLD-VOR-R160-RIGHT-DIRECT-S26" + wind, Standard::Faa,
         hold(grading::HoldEntry::Direct), Overall::Passed, CriterionId::HoldingAirspace},
        {"a hold", "HOLD-NDB-R020-LEFT-PARALLEL-S27" + wind, Standard::Easa,
         hold(grading::HoldEntry::Parallel), Overall::Passed, CriterionId::HoldEntry},
        {"a DME arc", "ARC-R090-D10-R180-S5" + wind, Standard::Easa, arc, Overall::Passed,
         CriterionId::ArcDistance},
        {"orientation", "ORIENT-S28" + wind, Standard::Faa, orient, Overall::Passed,
         CriterionId::RadialFound},
        {"time and distance", "TIME-NDB-S29" + wind, Standard::Faa, timed, Overall::Passed,
         CriterionId::MinutesToStation},
        {"an ILS to the runway in sight", "ILS-C270-INSIGHT-S30" + wind, Standard::Faa, ils,
         Overall::Passed, CriterionId::FinalGlideslope},
        {"an ILS and its missed approach", "ILS-C045-MISSED-S31" + wind, Standard::Easa, ils,
         Overall::Passed, CriterionId::MissedApproachStart},
        {"a level-off", "ALT-LEVEL-A5000-S32" + wind, Standard::Faa, altitude, Overall::Passed,
         CriterionId::LevelAltitude},
        {"a descent at a rate", "ALT-DESCENT-V700-A2000-S33" + wind, Standard::Easa, altitude,
         Overall::Passed, CriterionId::DescentRate},
        {"a fix crossed at its altitude", "ALT-FIX-R300-D12-A3000-S34" + wind, Standard::Faa,
         altitude, Overall::Passed, CriterionId::FixAltitude},
        {"an ILS with the taught procedure turn", "ILS-C270-INSIGHT-PTL-S40" + wind, Standard::Faa,
         fortyFive, Overall::Passed, CriterionId::ReversalSide},
        {"an ILS with an 80/260 procedure turn", "ILS-C090-MISSED-PTR-D8-S41" + wind,
         Standard::Easa, eightyTwoSixty, Overall::Passed, CriterionId::ReversalIntercept},
        {"an ILS with a hold in lieu of the procedure turn", "ILS-C180-INSIGHT-HOLDL-S42" + wind,
         Standard::Easa, holdInLieu, Overall::Passed, CriterionId::HoldingAirspace},
        {"an ILS from a DME arc", "ILS-C180-MISSED-ARC-D12-R090-S43" + wind, Standard::Faa,
         arcArrival, Overall::Passed, CriterionId::ArcDistance},
        {"a VOR approach with the taught procedure turn",
         "APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S40" + wind, Standard::Faa, fortyFive,
         Overall::Passed, CriterionId::ReversalSide},
        {"an NDB approach from the NDB at the FAF with an 80/260",
         "APP-NDB-C090-MAPTIME-MDA560-MISSED-PTR-D8-S41" + wind, Standard::Easa, eightyTwoSixty,
         Overall::Passed, CriterionId::ReversalIntercept},
        {"an NDB approach with a hold in lieu of the procedure turn",
         "APP-NDB-C180-MAPSTN-MDA560-INSIGHT-HOLDL-S42" + wind, Standard::Easa, holdInLieu,
         Overall::Passed, CriterionId::HoldingAirspace},
        {"a VOR approach from a DME arc",
         "APP-VOR-C180-MAPD1.0-MDA480-MISSED-ARC-D12-R090-S43" + wind, Standard::Faa, arcArrival,
         Overall::Passed, CriterionId::ArcDistance},
        {"a localizer approach with a step-down after a procedure turn",
         "APP-LOC-C330-MAPD1.0-MDA420-SD2.5/900-MISSED-PTR-S44" + wind, Standard::Faa, fortyFive,
         Overall::Passed, CriterionId::StepDownAltitude},
        {"a timed turn by the clock", "TURN-LEFT-H090-S5" + wind, Standard::Faa, timedTurn(0),
         Overall::Passed, CriterionId::HeadingReached},
        {"a timed turn by the clock", "TURN-RIGHT-H300-S602" + wind, Standard::Easa, timedTurn(0),
         Overall::Passed, CriterionId::HeadingReached},
        {"a radial with the heading indicator failed", "VOR-R135-TO-I45-S21" + wind + "-FAILHDG",
         Standard::Faa, trackCleared, Overall::Passed, CriterionId::LargestDeviation},
        {"a hold with the heading indicator failed",
         "HOLD-VOR-R160-RIGHT-DIRECT-S26" + wind + "-FAILHDG", Standard::Faa,
         hold(grading::HoldEntry::Direct), Overall::Passed, CriterionId::TurnRate},
        {"an NDB approach timed to its missed approach",
         "APP-NDB-C200-MAPTIME-MDA560-MISSED-S32" + wind, Standard::Faa, nonPrecision,
         Overall::Passed, CriterionId::FinalNdbBearing},
        {"a VOR approach to the station on the field",
         "APP-VOR-C090-MAPSTN-MDA480-INSIGHT-S33" + wind, Standard::Easa, nonPrecision,
         Overall::Passed, CriterionId::AboveMda},
        {"a localizer approach with a step-down",
         "APP-LOC-C330-MAPD1.0-MDA420-SD2.5/900-MISSED-S34" + wind, Standard::Faa, nonPrecision,
         Overall::Passed, CriterionId::StepDownAltitude},
        {"an NDB approach's missed approach into the hold",
         "APP-NDB-C200-MAPTIME-MDA560-HOLD-S36" + wind, Standard::Faa, nonPrecision,
         Overall::Passed, CriterionId::MissedHeading, enteredAndCircled},
        {"a VOR approach's missed approach into the hold",
         "APP-VOR-C090-MAPD1.0-MDA480-HOLD-S37" + wind, Standard::Easa, nonPrecision,
         Overall::Passed, CriterionId::MissedAltitude, enteredAndCircled},
        {"an NDB approach's step-down by a cross radial, then into the hold",
         "APP-NDB-C200-MAPTIME-MDA560-SDR290/900-HOLD-S36" + wind, Standard::Faa, nonPrecision,
         Overall::Passed, CriterionId::StepDownAltitude, enteredAndCircled},
        {"an ILS's missed approach into the hold", "ILS-C045-HOLD-S38" + wind, Standard::Faa, ils,
         Overall::Passed, CriterionId::HoldingAirspace, enteredAndCircled},
        {"a VOR approach from the FAF, timed, with a step-down",
         "APP-VOR-C150-MAPTIME-MDA500-SD2.5/1000-INSIGHT-S35" + wind, Standard::Easa, nonPrecision,
         Overall::Passed, CriterionId::FinalVorCourse},
    };
    // Each row is copied, since the list is const and the name is about to change.
    for (FlightCase row : each) {
      // Says in the name which round the row belongs to, as the wording is otherwise the same in
      // both.
      row.what += wind.empty() ? " in calm air" : " in wind";
      rows.push_back(row);
    }
  }
  return rows;
}
INSTANTIATE_TEST_SUITE_P(TextbookFlightsPass, GradedFlights,
                         ::testing::ValuesIn(textbookFlights()));

// Taken over after the orientation's answer: the answer given before the hand-over stands, and
// the flight to the station ends the task there.
TEST(GradedTakeOver, KeepsTheAnswerGivenBeforeTheHandOverAndEndsAtTheStation) {
  // Splits one good flight in two after its answer, then asks two things of the second part: that
  // the task still ends there with the earlier answer carried over, and that its grade holds only
  // what the new pilot flew.
  const grading::Exercise exercise = exerciseOf("ORIENT-S11");
  WorldPilot pilot(exercise);
  orientAndFly(pilot, Standard::Faa);
  const grading::Track& flight = pilot.track();
  // The answer is read with front() from here on, so there must be one, and exactly one keeps it
  // clear which answer the hand-over follows.
  ASSERT_EQ(flight.answers.size(), 1u);
  // A whole second between 19 and 20 seconds after the answer: one given at 95.4 s puts the
  // hand-over at 95 + 20 = 115 s.
  const double handOver = std::floor(flight.answers.front().time) + 20;
  auto [before, after] = test_support::splitAt(flight, handOver);
  // The first part is given the flight's answers outright, so the checks below do not depend on
  // how the split deals with them.
  before.answers = flight.answers;
  grading::Track withAnswers = after;
  // Answers carried over must get a time below zero, which marks them as given before the new
  // pilot's flight began. An answer left at its old time would look as if it had been given during
  // the second part.
  withAnswers.answers = grading::answersBefore(before, handOver);
  ASSERT_EQ(withAnswers.answers.size(), 1u);
  EXPECT_LT(withAnswers.answers.front().time, 0);
  EXPECT_TRUE(grading::taskDone(exercise, Standard::Faa, withAnswers)) << "at the station";
  // The grading is given `after`, not the copy with the answers put in, so it has to take the
  // earlier answer from `before` by itself.
  const grading::Grade grade = grading::gradeTakeOver(exercise, Standard::Faa, before, after, true);
  EXPECT_EQ(grade.overall, Overall::Passed) << describe(grade);
  // The radial was found by the one who flew before, so the new pilot is neither credited with it
  // nor blamed for it.
  EXPECT_EQ(criterionOf(grade, CriterionId::RadialFound), nullptr) << "answered before";
  ASSERT_NE(criterionOf(grade, CriterionId::DeviationToStation), nullptr);
  EXPECT_TRUE(criterionOf(grade, CriterionId::DeviationToStation)->passed);
}

// Taken over on the glideslope: the vectors and the intercept were the replayed flight's and
// are left out; the final and the missed approach are the new pilot's.
TEST(GradedTakeOver, OnTheGlideslopeKeepsOnlyTheFinalAndTheMissedApproach) {
  const grading::Exercise exercise = exerciseOf("ILS-C045-MISSED-S31");
  WorldPilot pilot(exercise);
  flyIls(pilot, Standard::Faa);
  // The complete flight has to pass first. Otherwise a failed take-over would not show whether the
  // split or the flying was to blame.
  const grading::Grade whole = grading::gradeAttempt(exercise, Standard::Faa, pilot.track(), false);
  ASSERT_EQ(whole.overall, Overall::Passed) << describe(whole);
  // Stays zero if no capture is found. If there were several, the loop would end on the last one
  // listed. A capture at 412.7 s gives 412 + 30 = 442 s, by which time the aircraft is settled on
  // the glideslope.
  double handOver = 0;
  for (const grading::Event& event : whole.events)
    if (event.kind == grading::EventKind::GlideslopeCapture) handOver = std::floor(event.time) + 30;
  // Fails when there was no capture, which leaves 0, and also when it came within the first
  // second, which gives just 30. Either way there would be no approach before the hand-over to
  // leave out.
  ASSERT_GT(handOver, 30);
  const auto [before, after] = test_support::splitAt(pilot.track(), handOver);
  const grading::Grade grade =
      grading::gradeTakeOver(exercise, Standard::Faa, before, after, false);
  EXPECT_EQ(grade.overall, Overall::Passed) << describe(grade);
  // Absent, not merely passed: these belong to the part flown before the hand-over, and the new
  // pilot's grade must not list them.
  for (const CriterionId gone : {CriterionId::VectorHeading, CriterionId::ApproachAltitude,
                                 CriterionId::ApproachAirspeed, CriterionId::InterceptLocalizer})
    EXPECT_EQ(criterionOf(grade, gone), nullptr) << grading::criterionSpec(gone).storedName;
  for (const CriterionId kept : {CriterionId::FinalGlideslope, CriterionId::MissedApproachStart})
    ASSERT_NE(criterionOf(grade, kept), nullptr) << grading::criterionSpec(kept).storedName;
}

// Taken over once turned inbound after a procedure turn (on the ILS or a VOR approach), or a
// hold in lieu of it: the reversal was the replayed flight's and is left out; the approach from
// there is the new pilot's.
TEST(GradedTakeOver, AfterTheCourseReversalKeepsOnlyTheApproach) {
  // `turnedIn` is the event that ends the reversal and from which the hand-over is timed. `gone`
  // and `kept` need not name every criterion; one that is in neither list is not checked.
  struct Case {
    std::string code;
    std::function<void(WorldPilot&)> flight;
    grading::EventKind turnedIn;
    std::vector<CriterionId> gone;
    std::vector<CriterionId> kept;
  };
  const std::vector<Case> cases = {
      {"ILS-C270-INSIGHT-PTL-S40",
       [](WorldPilot& p) { flyProcedureTurn(p, Standard::Faa, ReversalForm::FortyFive); },
       grading::EventKind::InboundTurn,
       {CriterionId::ReversalSide, CriterionId::ReversalDistance, CriterionId::ReversalIntercept,
        CriterionId::OutboundFromFix, CriterionId::ReversalHeading},
       {CriterionId::BelowProcedureAltitude, CriterionId::FinalLocalizer}},
      {"APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S40",
       [](WorldPilot& p) { flyProcedureTurn(p, Standard::Faa, ReversalForm::FortyFive); },
       grading::EventKind::InboundTurn,
       {CriterionId::ReversalSide, CriterionId::ReversalDistance, CriterionId::ReversalIntercept,
        CriterionId::OutboundFromFix, CriterionId::ReversalHeading},
       {CriterionId::BelowProcedureAltitude, CriterionId::FinalVorCourse, CriterionId::AboveMda}},
      {"ILS-C180-INSIGHT-HOLDL-S42",
       [](WorldPilot& p) { flyHoldInLieu(p, Standard::Faa); },
       grading::EventKind::EntryFlown,
       // Over the fix inbound the glideslope is already flown: its altitude before it is gone.
       {CriterionId::HoldEntry, CriterionId::HoldingAirspace, CriterionId::BelowProcedureAltitude},
       {CriterionId::FinalLocalizer}},
  };
  // A failed ASSERT ends the whole test, so the cases after it are not run. An EXPECT lets the
  // rest go on, and the trace tells which code it came from.
  for (const Case& row : cases) {
    SCOPED_TRACE(row.code);
    const grading::Exercise exercise = exerciseOf(row.code);
    WorldPilot pilot(exercise);
    row.flight(pilot);
    const grading::Grade whole =
        grading::gradeAttempt(exercise, Standard::Faa, pilot.track(), false);
    ASSERT_EQ(whole.overall, Overall::Passed) << describe(whole);
    double handOver = 0;
    // The last event of the kind listed sets the time, 20 seconds on from its whole second, so
    // that the hand-over comes clearly after the reversal. An event at 300.6 s gives 320 s.
    for (const grading::Event& event : whole.events)
      if (event.kind == row.turnedIn) handOver = std::floor(event.time) + 20;
    // Guards the split below: with no such event the time is still 0, and the flight would be cut
    // at its very start.
    ASSERT_GT(handOver, 20);
    const auto [before, after] = test_support::splitAt(pilot.track(), handOver);
    const grading::Grade grade =
        grading::gradeTakeOver(exercise, Standard::Faa, before, after, false);
    EXPECT_EQ(grade.overall, Overall::Passed) << describe(grade);
    for (const CriterionId gone : row.gone)
      EXPECT_EQ(criterionOf(grade, gone), nullptr) << grading::criterionSpec(gone).storedName;
    // Checks the other direction: leaving out the reversal must not take the approach's own
    // criteria with it.
    for (const CriterionId kept : row.kept)
      ASSERT_NE(criterionOf(grade, kept), nullptr) << grading::criterionSpec(kept).storedName;
  }
}

// The debrief charts what the grading judged, for every tracked course: an orientation's chart
// names the course judged, as its criterion does, and a hold's shows the inbound course; each
// marks the moment of the largest deviation measured.
TEST(GradedCharts, NameTheCourseJudgedAndMarkTheLargestDeviation) {
  struct Case {
    std::string code;
    std::function<void(WorldPilot&)> flight;
    std::string title;
  };
  // The titles are parts of the full ones. The station's name is taken from the parsed exercise,
  // so the expected title follows the code and no name is written down twice.
  const std::vector<Case> cases = {
      {"ORIENT-S11", [](WorldPilot& p) { orientAndFly(p, Standard::Faa); },
       "to " + exerciseOf("ORIENT-S11").stations.front().name + ", from where your turn ended"},
      {"HOLD-VOR-R090-RIGHT-H270-S2", [](WorldPilot& p) { flyHold(p, Standard::Faa); },
       "Inbound course 270"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const grading::Exercise exercise = exerciseOf(c.code);
    WorldPilot pilot(exercise);
    c.flight(pilot);
    const grading::Grade grade =
        grading::gradeAttempt(exercise, Standard::Faa, pilot.track(), false);
    const std::vector<grading::StripChart> charts =
        grading::stripCharts(exercise, Standard::Faa, pilot.track(), grade);
    // There must be exactly one chart, since the lines below look at the first alone.
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_NE(charts.front().title.find(c.title), std::string::npos) << charts.front().title;
    EXPECT_FALSE(charts.front().marks.empty());
    // Only a grade that carries this criterion is compared further, here the orientation's. For
    // the others the title has been checked already.
    if (const grading::Criterion* judged = criterionOf(grade, CriterionId::DeviationToStation)) {
      // Relies on the limit's text ending in the course as three digits. If it ends in 087, the
      // title must begin with "Course 087", whose ten characters are the seven of "Course " and
      // the three digits. A text shorter than three characters would make substr throw.
      const std::string course = judged->limitText.substr(judged->limitText.size() - 3);
      EXPECT_EQ(charts.front().title.substr(0, 10), "Course " + course);
    }
  }
}

// A direct entry lasts until the aircraft is on its outbound leg, not the first circuit's four
// minutes: the debrief's legs say so.
TEST(GradedHoldLegs, ADirectEntryLastsUntilTheOutboundLeg) {
  // From heading 150, a right turn to the outbound heading of 030 goes through 240 degrees: 210 to
  // north and 30 more. That makes it a long entry, and still far shorter than a circuit.
  const grading::Exercise exercise = exerciseOf("HOLD-VOR-R030-RIGHT-H150-S8");
  WorldPilot pilot(exercise);
  EXPECT_EQ(flyHold(pilot, Standard::Faa), grading::HoldEntry::Direct);
  const grading::Grade grade = grading::gradeAttempt(exercise, Standard::Faa, pilot.track(), false);
  // The legs come from the events of the grade together with the length of the flight, so both
  // must be of the same flight.
  const std::vector<grading::HoldLeg> legs = grading::holdLegs(grade, pilot.seconds());
  // Both of the first two legs are read by index below, so the test has to stop here if there are
  // fewer.
  ASSERT_GE(legs.size(), 2u);
  // The turn takes 240 / 3 = 80 seconds, and with 12 either way the entry may last from 68 to 92.
  // If it ran on through the first circuit it would come out near 240 seconds, far outside that.
  EXPECT_EQ(legs[0].name, "entry");
  // The turn of 240 degrees at standard rate, and a few seconds to settle on the heading.
  EXPECT_NEAR(legs[0].seconds, 240.0 / 3, 12);
  EXPECT_EQ(legs[1].name, "first circuit");
}

}  // namespace
}  // namespace norvane::training
