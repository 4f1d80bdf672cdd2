/*
 * Describes two exercise types flown along a course, the VOR radial and the NDB bearing, as tables
 * of functions. The types share CourseTask and most of the functions, which ask isVor where they
 * differ. readCourse or drawCourse settles the task, placeCourseStart works out the starting
 * place, heading and time limit from it, and the sentences and charts read the result. Homing
 * takes a branch of its own through these steps, and neither reading nor drawing it sets a radial,
 * sense or intercept angle.
 */
#include "grading/course_types.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "grading/assessment.h"
#include "grading/chart_maker.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/exercise_draws.h"
#include "grading/seeded_draws.h"
#include "platform/palette.h"

namespace norvane::grading {
namespace {

constexpr int kLeastIntercept = 30;
constexpr int kMostIntercept = 90;
// Drawn angles are multiples of this; a code written by hand may hold any whole angle between the
// limits.
constexpr int kInterceptStep = 5;

bool isVor(const Exercise& exercise) {
  return exercise.type == ExerciseType::VorRadial;
}

void readCourse(CodeFields& fields, Exercise& exercise) {
  CourseTask& task = exercise.course;
  // HOME is the whole task, so nothing more is read; for a VOR it is not recognised and fails as a
  // radial.
  if (!isVor(exercise) && fields.peek() == "HOME") {
    fields.take("HOME");
    task.homing = true;
    return;
  }
  if (isVor(exercise)) {
    task.radial = degreesField(fields, "R", "radial");
  } else {
    const std::string& field = fields.peek();
    // Tested here although degreesField checks the tag too, because its message would leave out
    // HOME.
    if (field.rfind('B', 0) != 0) badField("NDB task", field, "HOME or B001 to B360");
    task.radial = degreesField(fields, "B", "bearing");
  }
  task.sense = senseField(fields);
  task.interceptAngle = taggedNumber(fields, "I", 2, kLeastIntercept, kMostIntercept,
                                     "intercept angle", "I30 to I90");
}

void readNdbCourse(CodeFields& fields, Exercise& exercise) {
  exercise.stationKind = StationKind::Ndb;
  readCourse(fields, exercise);
}

// The reverse of readCourse: radial 45, To and angle 60 on a VOR give "VOR-R045-TO-I60". The angle
// needs no padding, since its limits keep it at two digits.
std::string courseFields(const Exercise& exercise) {
  const CourseTask& task = exercise.course;
  const bool vor = isVor(exercise);
  std::string code = vor ? "VOR" : "NDB";
  if (!vor && task.homing) return code + "-HOME";
  return code + (vor ? "-R" : "-B") + degrees3(task.radial) +
         (task.sense == CourseSense::To ? "-TO" : "-FROM") + "-I" +
         std::to_string(task.interceptAngle);
}

void drawCourse(Exercise& exercise, SeededDraws& draws, const RandomOptions&) {
  CourseTask& task = exercise.course;
  // One NDB exercise in three is homing.
  task.homing = !isVor(exercise) && draws.between(0, 2) == 0;
  if (task.homing) return;
  task.radial = draws.between(1, 360);
  task.sense = draws.coin() ? CourseSense::To : CourseSense::From;
  task.interceptAngle = kInterceptStep * draws.between(kLeastIntercept / kInterceptStep,
                                                       kMostIntercept / kInterceptStep);
}

StationKind vorStation(const Exercise&) {
  return StationKind::VorDme;
}

StationKind ndbStation(const Exercise&) {
  return StationKind::Ndb;
}

void placeHomingStart(Exercise& exercise, SeededDraws& draws) {
  const Position station = exercise.stations.front().place;
  const double distance = draws.between(5.0, 8.0);
  exercise.startPlace = moved(station, draws.between(1, 360), distance);
  const double side = draws.coin() ? 1.0 : -1.0;
  // The start heading is 30 to 90 degrees to one side of the bearing to the station, so the needle
  // begins well off the nose and the pilot has to turn.
  exercise.startHeading =
      normalizeDegrees(bearingTo(exercise.startPlace, station) + side * draws.between(30, 90));
  // Twice the slowest direct flight and three minutes more: a flight of 200 seconds gives 580
  // before wholeMinutesAtLeast.
  exercise.timeLimitSeconds =
      wholeMinutesAtLeast(2 * slowestSecondsToFly(exercise, distance) + 180);
}

// Works backwards from a point on the course: picks where the course is to be met, then sets the
// start back from there along the intercept heading. The first station, the start airspeed and the
// task must already be filled in.
void placeCourseStart(Exercise& exercise, SeededDraws& draws) {
  // An NDB whose ADF is to fail stands beside a VOR/DME, for the pilot to go on by; the task is
  // still flown on the NDB.
  if (!isVor(exercise) && exercise.failure && exercise.failure->instrument == Instrument::Adf)
    exercise.stations.front().kind = StationKind::VorDmeNdb;
  const CourseTask& task = exercise.course;
  if (task.homing) {
    placeHomingStart(exercise, draws);
    return;
  }
  const Position station = exercise.stations.front().place;
  const double course = trackedCourse(exercise);
  const bool inbound = task.sense == CourseSense::To;
  const double side = draws.coin() ? 1.0 : -1.0;  // +1: the start lies right of the course
  const double intercept = task.interceptAngle;
  // With course 090, the start on the right and an intercept of 30, the heading is 060: the
  // aircraft comes from the south and closes on the course from its right.
  const double heading = normalizeDegrees(course - side * intercept);
  const double interceptDistance = inbound ? draws.between(4.0, 6.0) : draws.between(3.0, 6.0);
  const Position interceptPoint =
      moved(station, inbound ? course + 180.0 : course, interceptDistance);
  // Far enough from the course that the needle starts beyond full scale, and outbound never so
  // far back that the start lies behind the station.
  constexpr double kStartDeviation = 12;
  double leg = 2.5;
  if (!inbound) {
    // Leaves the start at least 1.0 past the station, measured along the course. Meeting it at 3.0
    // with an intercept of 30 gives 2.0 / 0.866, so the leg shrinks to about 2.31. The floor of
    // 0.1 keeps the divisor away from zero near 90 degrees.
    leg = std::min(leg, (interceptDistance - 1.0) /
                            std::max(std::cos(intercept * std::numbers::pi / 180), 0.1));
  }
  Position start = moved(interceptPoint, heading + 180.0, leg);
  // Lengthens the leg until the start is 12 degrees off the course. An intercept of 30 met at 6.0
  // begins at about 8.7 degrees and stops at a leg of 4.5, about 12.8. The loop ends because the
  // angle grows towards the intercept angle, which is at least 30.
  while (inbound && std::abs(angularDeviation(start, station, course)) < kStartDeviation) {
    leg += 0.5;
    start = moved(interceptPoint, heading + 180.0, leg);
  }
  exercise.startPlace = start;
  exercise.startHeading = heading;
  // Three minutes of tracking at the start airspeed, so 6.0 at 120 knots; inbound, the way to the
  // station is added because the task goes on beyond it.
  const double tracked = exercise.startAirspeed / 60.0 * 3.0 + (inbound ? interceptDistance : 0);
  exercise.timeLimitSeconds =
      wholeMinutesAtLeast(1.5 * slowestSecondsToFly(exercise, leg + tracked) + 120);
}

Exercise courseReview(const Exercise& failed, std::uint32_t seed, const RandomOptions& options) {
  Exercise review = randomExercise(failed.type, seed, options);
  review.course.homing = failed.course.homing;
  review.course.sense = failed.course.sense;
  return review;
}

std::string startSentence(const Exercise& exercise) {
  return "Fly heading " + headingText(exercise.startHeading) + ".";
}

std::vector<std::string> vorSentences(const Exercise& exercise) {
  const CourseTask& task = exercise.course;
  const std::string name = stationLabel(taskStation(exercise));
  const std::string course = headingText(trackedCourse(exercise));
  // Inbound, the course is the reverse of the radial, so the sentence gives both: the 045 radial
  // is flown on course 225.
  if (task.sense == CourseSense::To)
    return {startSentence(exercise), "Intercept the " + degrees3(task.radial) + " radial of " +
                                         name + " inbound, course " + course +
                                         ", and track it to the station and beyond."};
  return {startSentence(exercise), "Intercept the " + degrees3(task.radial) + " radial of " + name +
                                       " outbound, course " + course + ", and track it."};
}

std::vector<std::string> ndbSentences(const Exercise& exercise) {
  const CourseTask& task = exercise.course;
  const std::string name = stationLabel(taskStation(exercise));
  if (task.homing)
    return {startSentence(exercise),
            "Home to " + name +
                ": turn to put the needle on the nose and keep it there to the station."};
  const bool to = task.sense == CourseSense::To;
  return {startSentence(exercise),
          "Intercept the " + degrees3(task.radial) + " bearing " + (to ? "to " : "from ") + name +
              (to ? " and track it to the station and beyond." : " and track it.")};
}

std::vector<StripChart> courseCharts(const ChartMaker& maker) {
  const Exercise& exercise = maker.exercise();
  const double tolerance = courseTolerance(exercise.stationKind, maker.standard()).value;
  std::vector<StripChart> charts;
  if (exercise.course.homing) {
    charts.push_back(maker.chart("Needle off the nose", "deg", tolerance, 0, maker.endTime(),
                                 maker.homingDeviation()));
  } else {
    const double course = trackedCourse(exercise);
    charts.push_back(maker.chart("Course " + chartDegrees(course), "deg", tolerance, 0,
                                 maker.endTime(), maker.courseDeviation(course)));
  }
  // back() is the chart just added by either branch. The time stays unset when the grade has no
  // Established event.
  charts.back().establishedTime = maker.eventTime(EventKind::Established);
  return charts;
}

}  // namespace

// The entries must keep the order in which ExerciseTypeSpec declares them, as C++ requires of
// designated initialisers.
const ExerciseTypeSpec kVorRadialType{
    .type = ExerciseType::VorRadial,
    .name = "VOR radial",
    .codeWord = "VOR",
    .codeExamples = "VOR-R045-TO-I60-S4821",
    .menuLine = "VOR radial: intercept and track, TO or FROM  ",
    .help = {"VOR-R045-TO-I60: the 045 radial inbound (TO) or outbound (FROM), met at an",
             "  intercept angle of 30 to 90 degrees (I30 to I90)"},
    .menuColour = kLightRed,
    .answer = PilotAnswer::None,
    .mainCriterion = CriterionId::TimeWithinTolerance,
    .readFields = readCourse,
    .writeFields = courseFields,
    .drawSpelled = drawCourse,
    .stationKind = vorStation,
    .placeStart = placeCourseStart,
    .reviewLike = courseReview,
    .taskSentences = vorSentences,
    .assess = assessCourse,
    .planned = plannedCourse,
    .charts = courseCharts,
    .watchTask = watchCourse,
};

// Of the functions, those that read the fields, choose the station and word the task differ from
// the VOR type's; a change to any other affects both types.
const ExerciseTypeSpec kNdbBearingType{
    .type = ExerciseType::NdbBearing,
    .name = "NDB bearing",
    .codeWord = "NDB",
    .codeExamples = "NDB-HOME-S7, NDB-B120-FROM-I45-S7",
    .menuLine = "NDB bearing: home, or track to or from      ",
    .help = {"NDB-B120-FROM-I45: the bearing 120 to (TO) or from (FROM) the NDB, met as a",
             "  VOR radial is; NDB-HOME: home to the NDB with the needle on the nose"},
    .menuColour = kLightRed,
    .answer = PilotAnswer::None,
    .mainCriterion = CriterionId::TimeWithinTolerance,
    .readFields = readNdbCourse,
    .writeFields = courseFields,
    .drawSpelled = drawCourse,
    .stationKind = ndbStation,
    .placeStart = placeCourseStart,
    .reviewLike = courseReview,
    .taskSentences = ndbSentences,
    .assess = assessCourse,
    .planned = plannedCourse,
    .charts = courseCharts,
    .watchTask = watchCourse,
};

}  // namespace norvane::grading
