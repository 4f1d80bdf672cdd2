#include "grading/exercise.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "grading/seeded_draws.h"

namespace norvane::grading {
namespace {

constexpr std::string_view kAcceptedCodes =
    "VOR-R045-TO-I60-S4821, NDB-HOME-S7, NDB-B120-FROM-I45-S7, HOLD-NDB-R030-RIGHT-H250-S12 "
    "(or DIRECT, TEARDROP, PARALLEL, EDGE for H250), ARC-R090-D10-R180-S5, ORIENT-S99, "
    "TIME-NDB-S42; each may end in -WIND270/15 or -HIDDENWIND270/15";

constexpr int kLeastIntercept = 30;
constexpr int kMostIntercept = 90;
constexpr int kLeastArcDistance = 4;
constexpr int kMostArcDistance = 12;
// Between the arc's radials the shorter way round: enough to fly, never a half circle whose
// direction the code could not tell.
constexpr int kLeastArcSpan = 20;
constexpr int kMostArcSpan = 160;
constexpr int kMostWindKnots = 40;

// Station names: invented, pronounceable, and none a real navaid's identifier.
constexpr std::array<std::string_view, 12> kStationNames{"ARVEN", "BELTA", "CORIN", "DUNMO",
                                                         "ELSKE", "FARNE", "GORSA", "HALTA",
                                                         "ISKRA", "JOLBE", "KARNO", "LUVEN"};

// The free values drawn for what a code spells and those drawn for the flight come from
// separate streams, so that spelling a value in the code never changes the others; each type
// has streams of its own, so one seed gives unlike exercises of different types.
std::uint64_t spelledStream(ExerciseType type) {
  return 2 * static_cast<std::uint64_t>(type) + 1;
}
std::uint64_t flightStream(ExerciseType type) {
  return 2 * static_cast<std::uint64_t>(type) + 2;
}

std::string degrees3(int degrees) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", degrees);
  return text;
}

std::string headingText(double degrees) {
  return degrees3(displayDegrees(degrees));
}

std::string_view arrivalWord(HoldArrival arrival) {
  switch (arrival) {
    case HoldArrival::Direct:
      return "DIRECT";
    case HoldArrival::Teardrop:
      return "TEARDROP";
    case HoldArrival::Parallel:
      return "PARALLEL";
    case HoldArrival::Edge:
      return "EDGE";
    case HoldArrival::Heading:
      break;
  }
  return "";
}

// ---- Reading a code ----

// A code split at its dashes, read front to back; every failure names the field.
class CodeFields {
 public:
  explicit CodeFields(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::size_t begin = 0;
    while (true) {
      const std::size_t dash = upper.find('-', begin);
      fields_.push_back(upper.substr(begin, dash - begin));
      if (dash == std::string::npos) break;
      begin = dash + 1;
    }
  }

  bool atEnd() const { return next_ >= fields_.size(); }
  const std::string& peek() const {
    static const std::string kNone;
    return atEnd() ? kNone : fields_[next_];
  }
  std::string take(std::string_view what) {
    if (atEnd()) throw std::invalid_argument("the code ends before its " + std::string(what));
    return fields_[next_++];
  }

 private:
  std::vector<std::string> fields_;
  std::size_t next_ = 0;
};

// Text from the command line as a message may quote it: one line of printable characters, not
// too long to read.
std::string quoted(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  std::string shown;
  for (const char c : text.substr(0, kLongest))
    shown += c >= ' ' && c <= '~' ? c : '?';
  if (text.size() > kLongest) shown += "...";
  return "\"" + shown + "\"";
}

[[noreturn]] void badField(std::string_view what, const std::string& field,
                           std::string_view accepted) {
  throw std::invalid_argument(std::string(what) + " " + quoted(field) + ": accepted " +
                              std::string(accepted));
}

// Digits only, no sign, no leading zero unless exactly `width` digits are required.
std::optional<int> number(std::string_view digits, std::size_t width) {
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  if (width != 0 && digits.size() != width) return std::nullopt;
  if (width == 0 && digits.size() > 1 && digits.front() == '0') return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// A tag letter(s) and a number within limits: "R045", "I60", "D10", "S4821".
int tagged(CodeFields& fields, std::string_view tag, std::size_t width, int least, int most,
           std::string_view what, std::string_view accepted) {
  const std::string field = fields.take(what);
  if (field.rfind(tag, 0) == 0) {
    const std::optional<int> value = number(std::string_view(field).substr(tag.size()), width);
    if (value && *value >= least && *value <= most) return *value;
  }
  badField(what, field, accepted);
}

int degreesField(CodeFields& fields, std::string_view tag, std::string_view what) {
  return tagged(fields, tag, 3, 1, 360, what,
                std::string(tag) + "001 to " + std::string(tag) + "360 (north is 360)");
}

CourseSense senseField(CodeFields& fields) {
  const std::string field = fields.take("TO or FROM");
  if (field == "TO") return CourseSense::To;
  if (field == "FROM") return CourseSense::From;
  badField("direction", field, "TO or FROM");
}

StationKind stationField(CodeFields& fields) {
  const std::string field = fields.take("station (VOR or NDB)");
  if (field == "VOR") return StationKind::VorDme;
  if (field == "NDB") return StationKind::Ndb;
  badField("station", field, "VOR or NDB");
}

Wind windField(const std::string& field, bool& hidden) {
  constexpr std::string_view kShown = "WIND";
  constexpr std::string_view kHidden = "HIDDENWIND";
  constexpr std::string_view kAccepted = "WIND270/15 or HIDDENWIND270/15 (001 to 360, 1 to 40 kt)";
  std::string_view rest = field;
  hidden = rest.rfind(kHidden, 0) == 0;
  if (hidden) {
    rest.remove_prefix(kHidden.size());
  } else if (rest.rfind(kShown, 0) == 0) {
    rest.remove_prefix(kShown.size());
  } else {
    badField("wind", field, kAccepted);
  }
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) badField("wind", field, kAccepted);
  const std::optional<int> direction = number(rest.substr(0, slash), 3);
  const std::optional<int> knots = number(rest.substr(slash + 1), 0);
  if (!direction || *direction < 1 || *direction > 360 || !knots || *knots < 1 ||
      *knots > kMostWindKnots)
    badField("wind", field, kAccepted);
  return {static_cast<double>(*direction), static_cast<double>(*knots)};
}

void readCourse(CodeFields& fields, Exercise& exercise) {
  CourseTask& task = exercise.course;
  if (exercise.type == ExerciseType::NdbBearing && fields.peek() == "HOME") {
    fields.take("HOME");
    task.homing = true;
    return;
  }
  if (exercise.type == ExerciseType::VorRadial) {
    task.radial = degreesField(fields, "R", "radial");
  } else {
    const std::string& field = fields.peek();
    if (field.rfind('B', 0) != 0) badField("NDB task", field, "HOME or B001 to B360");
    task.radial = degreesField(fields, "B", "bearing");
  }
  task.sense = senseField(fields);
  task.interceptAngle =
      tagged(fields, "I", 2, kLeastIntercept, kMostIntercept, "intercept angle", "I30 to I90");
}

void readHold(CodeFields& fields, Exercise& exercise) {
  HoldTask& task = exercise.hold;
  exercise.stationKind = stationField(fields);
  task.radial = degreesField(
      fields, "R", exercise.stationKind == StationKind::Ndb ? "bearing from the NDB" : "radial");
  const std::string turns = fields.take("turns");
  if (turns == "RIGHT") {
    task.turns = TurnDirection::Right;
  } else if (turns == "LEFT") {
    task.turns = TurnDirection::Left;
  } else {
    badField("turns", turns, "RIGHT or LEFT");
  }
  const std::string& arrival = fields.peek();
  for (const HoldArrival request :
       {HoldArrival::Direct, HoldArrival::Teardrop, HoldArrival::Parallel, HoldArrival::Edge}) {
    if (arrival == arrivalWord(request)) {
      fields.take("arrival");
      task.arrival = request;
      return;
    }
  }
  if (arrival.rfind('H', 0) != 0)
    badField("arrival", arrival, "H001 to H360, DIRECT, TEARDROP, PARALLEL or EDGE");
  task.arrival = HoldArrival::Heading;
  task.arrivalHeading = degreesField(fields, "H", "arrival heading");
}

void readArc(CodeFields& fields, Exercise& exercise) {
  ArcTask& task = exercise.arc;
  task.startRadial = degreesField(fields, "R", "radial outbound");
  task.distanceNm =
      tagged(fields, "D", 0, kLeastArcDistance, kMostArcDistance, "arc distance", "D4 to D12");
  const std::string finalField = fields.peek();
  task.finalRadial = degreesField(fields, "R", "final radial");
  const double span = std::abs(angleDifference(task.finalRadial, task.startRadial));
  if (span < kLeastArcSpan || span > kMostArcSpan)
    badField("final radial", finalField, "one 20 to 160 degrees round from the radial outbound");
}

Exercise readCode(std::string_view text) {
  CodeFields fields(text);
  Exercise exercise;
  const std::string type = fields.take("type");
  if (type == "VOR") {
    exercise.type = ExerciseType::VorRadial;
    readCourse(fields, exercise);
  } else if (type == "NDB") {
    exercise.type = ExerciseType::NdbBearing;
    exercise.stationKind = StationKind::Ndb;
    readCourse(fields, exercise);
  } else if (type == "HOLD") {
    exercise.type = ExerciseType::Hold;
    readHold(fields, exercise);
  } else if (type == "ARC") {
    exercise.type = ExerciseType::DmeArc;
    readArc(fields, exercise);
  } else if (type == "ORIENT") {
    exercise.type = ExerciseType::Orientation;
  } else if (type == "TIME") {
    exercise.type = ExerciseType::TimeDistance;
    exercise.stationKind = stationField(fields);
  } else {
    badField("exercise type", type, "VOR, NDB, HOLD, ARC, ORIENT or TIME");
  }
  exercise.seed = static_cast<std::uint32_t>(
      tagged(fields, "S", 0, 0, static_cast<int>(kMaxSeed), "seed", "S0 to S999999"));
  if (!fields.atEnd()) exercise.wind = windField(fields.take("wind"), exercise.windHidden);
  if (!fields.atEnd()) {
    const std::string extra = fields.take("end");
    throw std::invalid_argument(quoted(extra) + " after the end of the code");
  }
  return exercise;
}

// ---- The flight drawn from the seed ----

double startAirspeed(SeededDraws& draws) {
  return 90.0 + 10.0 * draws.between(0, 3);
}

// Whole minutes, so the limit reads well on the clearance.
double minutesAtLeast(double seconds) {
  return 60.0 * std::ceil(seconds / 60.0);
}

// The slowest groundspeed the exercise's wind allows, for sizing its time limit.
double slowestGroundspeed(const Exercise& exercise) {
  return exercise.startAirspeed - (exercise.wind ? exercise.wind->knots : 0.0);
}

double secondsToFly(const Exercise& exercise, double nauticalMiles) {
  return 3600.0 * nauticalMiles / slowestGroundspeed(exercise);
}

void placeCourseStart(Exercise& exercise, SeededDraws& draws) {
  const CourseTask& task = exercise.course;
  const Position station = exercise.stations.front().place;
  if (task.homing) {
    const double distance = draws.between(5.0, 8.0);
    exercise.startPlace = moved(station, draws.between(1, 360), distance);
    const double side = draws.coin() ? 1.0 : -1.0;
    exercise.startHeading =
        normalizeDegrees(bearingTo(exercise.startPlace, station) + side * draws.between(30, 90));
    exercise.timeLimitSeconds = minutesAtLeast(2 * secondsToFly(exercise, distance) + 180);
    return;
  }
  const double course = trackedCourse(exercise);
  const bool inbound = task.sense == CourseSense::To;
  const double side = draws.coin() ? 1.0 : -1.0;  // +1: the start lies right of the course
  const double intercept = task.interceptAngle;
  const double heading = normalizeDegrees(course - side * intercept);
  const double interceptDistance = inbound ? draws.between(4.0, 6.0) : draws.between(3.0, 6.0);
  const Position interceptPoint =
      moved(station, inbound ? course + 180.0 : course, interceptDistance);
  // Far enough from the course that the needle starts beyond full scale, and outbound never so
  // far back that the start lies behind the station.
  constexpr double kStartDeviation = 12;
  double leg = 2.5;
  if (!inbound) {
    leg = std::min(leg, (interceptDistance - 1.0) /
                            std::max(std::cos(intercept * std::numbers::pi / 180), 0.1));
  }
  Position start = moved(interceptPoint, heading + 180.0, leg);
  while (inbound && std::abs(angularDeviation(start, station, course)) < kStartDeviation) {
    leg += 0.5;
    start = moved(interceptPoint, heading + 180.0, leg);
  }
  exercise.startPlace = start;
  exercise.startHeading = heading;
  const double tracked = exercise.startAirspeed / 60.0 * 3.0 + (inbound ? interceptDistance : 0);
  exercise.timeLimitSeconds = minutesAtLeast(1.5 * secondsToFly(exercise, leg + tracked) + 120);
}

double holdArrivalHeading(const Exercise& exercise, SeededDraws& draws) {
  const HoldTask& task = exercise.hold;
  const double inbound = task.radial + 180.0;
  double sectorAngle = 0;
  switch (task.arrival) {
    case HoldArrival::Heading:
      return task.arrivalHeading;
    case HoldArrival::Direct:
      sectorAngle = 296 + draws.between(0, 168);
      break;
    case HoldArrival::Teardrop:
      sectorAngle = draws.between(116, 174);
      break;
    case HoldArrival::Parallel:
      sectorAngle = draws.between(186, 284);
      break;
    case HoldArrival::Edge: {
      constexpr std::array<int, 3> kEdges{110, 180, 290};
      sectorAngle = kEdges[static_cast<std::size_t>(draws.between(0, 2))] + draws.between(-4, 4);
      break;
    }
  }
  return displayDegrees(headingForSectorAngle(sectorAngle, inbound, task.turns));
}

void placeHoldStart(Exercise& exercise, SeededDraws& draws) {
  HoldTask& task = exercise.hold;
  task.arrivalHeading = static_cast<int>(holdArrivalHeading(exercise, draws));
  // Two minutes out on the arrival heading, upwind of the fix by the drift, so that holding
  // the heading brings the aircraft over the fix.
  constexpr double kArrivalSeconds = 120;
  const Position velocity =
      groundVelocity(task.arrivalHeading, exercise.startAirspeed, exercise.wind.value_or(Wind{}));
  const Position fix = exercise.stations.front().place;
  exercise.startPlace = {fix.x - velocity.x * kArrivalSeconds / 3600.0,
                         fix.y - velocity.y * kArrivalSeconds / 3600.0};
  exercise.startHeading = task.arrivalHeading;
  // A circuit takes four minutes at any speed (two timed legs, two standard-rate turns); room
  // for the entry, the circuit after it and one more.
  constexpr double kCircuitSeconds = 240;
  exercise.timeLimitSeconds = minutesAtLeast(kArrivalSeconds + 3 * kCircuitSeconds + 180);
}

void placeArcStart(Exercise& exercise) {
  const ArcTask& task = exercise.arc;
  const double distance = std::max(1.5, task.distanceNm - 2.5);
  exercise.startPlace = moved(exercise.stations.front().place, task.startRadial, distance);
  exercise.startHeading = task.startRadial;
  const double span = std::abs(angleDifference(task.finalRadial, task.startRadial));
  const double arcLength = task.distanceNm * span * std::numbers::pi / 180.0;
  const double flown = task.distanceNm - distance + arcLength + exercise.startAirspeed / 60.0 * 2;
  exercise.timeLimitSeconds = minutesAtLeast(1.5 * secondsToFly(exercise, flown) + 120);
}

void placeOrientationStart(Exercise& exercise, SeededDraws& draws) {
  const double distance = draws.between(4.0, 10.0);
  exercise.startPlace = moved(exercise.stations.front().place, draws.between(1, 360), distance);
  exercise.startHeading = draws.between(1, 360);
  exercise.timeLimitSeconds = minutesAtLeast(1.5 * secondsToFly(exercise, distance + 3) + 300);
}

void placeTimeDistanceStart(Exercise& exercise, SeededDraws& draws) {
  const Position station = exercise.stations.front().place;
  exercise.startPlace = moved(station, draws.between(1, 360), draws.between(4.0, 10.0));
  const double wingTip = draws.coin() ? 90.0 : -90.0;  // the station off the right or left wing
  exercise.startHeading = normalizeDegrees(bearingTo(exercise.startPlace, station) - wingTip);
  exercise.timeLimitSeconds = 480;
}

StationKind fixedStationKind(const Exercise& exercise) {
  switch (exercise.type) {
    case ExerciseType::NdbBearing:
      return StationKind::Ndb;
    case ExerciseType::Hold:
      return exercise.stationKind;
    case ExerciseType::TimeDistance:
      return exercise.stationKind == StationKind::Ndb ? StationKind::Ndb : StationKind::Vor;
    case ExerciseType::DmeArc:
      return StationKind::VorDmeNdb;
    case ExerciseType::VorRadial:
    case ExerciseType::Orientation:
      break;
  }
  return StationKind::VorDme;
}

// Fills in everything the code does not spell, from the seed alone.
Exercise withFlight(Exercise exercise) {
  SeededDraws draws(exercise.seed, flightStream(exercise.type));
  exercise.stationKind = fixedStationKind(exercise);
  Station station;
  station.name = kStationNames[static_cast<std::size_t>(
      draws.between(0, static_cast<int>(kStationNames.size()) - 1))];
  station.kind = exercise.stationKind;
  exercise.stations = {station};
  exercise.startAirspeed = startAirspeed(draws);
  switch (exercise.type) {
    case ExerciseType::VorRadial:
    case ExerciseType::NdbBearing:
      placeCourseStart(exercise, draws);
      break;
    case ExerciseType::Hold:
      placeHoldStart(exercise, draws);
      break;
    case ExerciseType::DmeArc:
      placeArcStart(exercise);
      break;
    case ExerciseType::Orientation:
      placeOrientationStart(exercise, draws);
      break;
    case ExerciseType::TimeDistance:
      placeTimeDistanceStart(exercise, draws);
      break;
  }
  return exercise;
}

// ---- Clearances ----

std::string stationLabel(const Station& station) {
  switch (station.kind) {
    case StationKind::VorDme:
      return station.name + " VOR/DME";
    case StationKind::Ndb:
      return station.name + " NDB";
    case StationKind::VorDmeNdb:
      return station.name + " VOR/DME and NDB";
    case StationKind::Vor:
      return station.name + " VOR (no DME)";
  }
  return station.name;
}

// Where a pattern on `radial` from the fix lies, in the eight points of the compass.
std::string_view compassPoint(double radial) {
  constexpr std::array<std::string_view, 8> kPoints{"north", "northeast", "east", "southeast",
                                                    "south", "southwest", "west", "northwest"};
  const int sector = static_cast<int>(std::floor(normalizeDegrees(radial + 22.5) / 45.0)) % 8;
  return kPoints[static_cast<std::size_t>(sector)];
}

std::vector<std::string> wrapped(const std::vector<std::string>& sentences) {
  constexpr std::size_t kWidth = 60;
  std::vector<std::string> lines;
  for (const std::string& sentence : sentences) {
    std::string line;
    std::size_t begin = 0;
    while (begin < sentence.size()) {
      std::size_t end = sentence.find(' ', begin);
      if (end == std::string::npos) end = sentence.size();
      const std::string word = sentence.substr(begin, end - begin);
      if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      begin = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string windSentence(const Exercise& exercise) {
  if (!exercise.wind) return "Wind calm.";
  if (exercise.windHidden) return "Wind not given: find it from your drift.";
  return "Wind " + degrees3(displayDegrees(exercise.wind->fromDegrees)) + " at " +
         std::to_string(static_cast<int>(exercise.wind->knots)) + " knots.";
}

std::vector<std::string> taskSentences(const Exercise& exercise) {
  const Station& station = exercise.stations.front();
  const std::string name = stationLabel(station);
  const std::string start = "Fly heading " + headingText(exercise.startHeading) + ".";
  switch (exercise.type) {
    case ExerciseType::VorRadial: {
      const CourseTask& task = exercise.course;
      const std::string course = headingText(trackedCourse(exercise));
      if (task.sense == CourseSense::To)
        return {start, "Intercept the " + degrees3(task.radial) + " radial of " + name +
                           " inbound, course " + course +
                           ", and track it to the station and beyond."};
      return {start, "Intercept the " + degrees3(task.radial) + " radial of " + name +
                         " outbound, course " + course + ", and track it."};
    }
    case ExerciseType::NdbBearing: {
      const CourseTask& task = exercise.course;
      if (task.homing)
        return {start,
                "Home to " + name +
                    ": turn to put the needle on the nose and keep it there to the station."};
      const bool to = task.sense == CourseSense::To;
      return {start, "Intercept the " + degrees3(task.radial) + " bearing " +
                         (to ? "to " : "from ") + name +
                         (to ? " and track it to the station and beyond." : " and track it.")};
    }
    case ExerciseType::Hold: {
      const HoldTask& task = exercise.hold;
      const bool ndb = station.kind == StationKind::Ndb;
      return {"Proceed to " + name + " on heading " + degrees3(task.arrivalHeading) + ".",
              "Hold " + std::string(compassPoint(task.radial)) + " of " + name + " on the " +
                  degrees3(task.radial) + (ndb ? " bearing from the NDB" : " radial") +
                  ", inbound course " + headingText(task.radial + 180.0) + ", " +
                  std::string(turnDirectionName(task.turns)) + " turns, one-minute legs."};
    }
    case ExerciseType::DmeArc: {
      const ArcTask& task = exercise.arc;
      return {"Track the " + degrees3(task.startRadial) + " radial of " + name + " outbound.",
              "Join the " + std::to_string(task.distanceNm) + " DME arc " +
                  (task.clockwise() ? "clockwise" : "anticlockwise") + ", fly it to the " +
                  degrees3(task.finalRadial) + " radial and track that radial inbound, course " +
                  headingText(task.finalRadial + 180.0) + "."};
    }
    case ExerciseType::Orientation:
      return {"You are somewhere near " + name + " on heading " +
                  headingText(exercise.startHeading) + ".",
              "Find the radial you are on: centre the needle with FROM and press ENTER. Then "
              "turn and fly to the station."};
    case ExerciseType::TimeDistance: {
      const double relative =
          angleDifference(bearingTo(exercise.startPlace, station.place), exercise.startHeading);
      return {name + " is off your " + (relative > 0 ? "right" : "left") +
                  " wing tip. Hold heading " + headingText(exercise.startHeading) + ".",
              "Time a 10-degree change of bearing and enter the minutes to the station."};
    }
  }
  return {};
}

}  // namespace

std::string_view exerciseTypeName(ExerciseType type) {
  switch (type) {
    case ExerciseType::VorRadial:
      return "VOR radial";
    case ExerciseType::NdbBearing:
      return "NDB bearing";
    case ExerciseType::Hold:
      return "Hold";
    case ExerciseType::DmeArc:
      return "DME arc";
    case ExerciseType::Orientation:
      return "Orientation";
    case ExerciseType::TimeDistance:
      return "Time and distance";
  }
  return "";
}

bool ArcTask::clockwise() const {
  return angleDifference(finalRadial, startRadial) > 0;
}

const Station& taskStation(const Exercise& exercise) {
  if (exercise.stations.empty()) throw std::logic_error("an exercise without its station");
  return exercise.stations.front();
}

double trackedCourse(const Exercise& exercise) {
  const CourseTask& task = exercise.course;
  if (exercise.type == ExerciseType::VorRadial && task.sense == CourseSense::To)
    return normalizeDegrees(task.radial + 180.0);
  return normalizeDegrees(task.radial);
}

std::string exerciseCode(const Exercise& exercise) {
  std::string code;
  switch (exercise.type) {
    case ExerciseType::VorRadial:
    case ExerciseType::NdbBearing: {
      const CourseTask& task = exercise.course;
      const bool vor = exercise.type == ExerciseType::VorRadial;
      code = vor ? "VOR" : "NDB";
      if (!vor && task.homing) {
        code += "-HOME";
      } else {
        code += (vor ? "-R" : "-B") + degrees3(task.radial) +
                (task.sense == CourseSense::To ? "-TO" : "-FROM") + "-I" +
                std::to_string(task.interceptAngle);
      }
      break;
    }
    case ExerciseType::Hold: {
      const HoldTask& task = exercise.hold;
      code = std::string("HOLD-") + (exercise.stationKind == StationKind::Ndb ? "NDB" : "VOR") +
             "-R" + degrees3(task.radial) +
             (task.turns == TurnDirection::Right ? "-RIGHT-" : "-LEFT-") +
             (task.arrival == HoldArrival::Heading ? "H" + degrees3(task.arrivalHeading)
                                                   : std::string(arrivalWord(task.arrival)));
      break;
    }
    case ExerciseType::DmeArc:
      code = "ARC-R" + degrees3(exercise.arc.startRadial) + "-D" +
             std::to_string(exercise.arc.distanceNm) + "-R" + degrees3(exercise.arc.finalRadial);
      break;
    case ExerciseType::Orientation:
      code = "ORIENT";
      break;
    case ExerciseType::TimeDistance:
      code = exercise.stationKind == StationKind::Ndb ? "TIME-NDB" : "TIME-VOR";
      break;
  }
  code += "-S" + std::to_string(exercise.seed);
  if (exercise.wind) {
    code += exercise.windHidden ? "-HIDDENWIND" : "-WIND";
    code += degrees3(displayDegrees(exercise.wind->fromDegrees)) + "/" +
            std::to_string(static_cast<int>(exercise.wind->knots));
  }
  return code;
}

ParsedExercise parseExerciseCode(std::string_view text) {
  ParsedExercise parsed;
  try {
    parsed.exercise = withFlight(readCode(text));
  } catch (const std::invalid_argument& fault) {
    parsed.error = "bad exercise code " + quoted(text) + ": " + fault.what() +
                   ". Codes look like " + std::string(kAcceptedCodes);
  }
  return parsed;
}

Exercise randomExercise(ExerciseType type, std::uint32_t seed, const RandomOptions& options) {
  Exercise exercise;
  exercise.type = type;
  exercise.seed = seed % (kMaxSeed + 1);
  SeededDraws draws(exercise.seed, spelledStream(type));
  switch (type) {
    case ExerciseType::VorRadial:
    case ExerciseType::NdbBearing:
      exercise.course.homing = type == ExerciseType::NdbBearing && draws.between(0, 2) == 0;
      if (!exercise.course.homing) {
        exercise.course.radial = draws.between(1, 360);
        exercise.course.sense = draws.coin() ? CourseSense::To : CourseSense::From;
        exercise.course.interceptAngle = 5 * draws.between(kLeastIntercept / 5, kMostIntercept / 5);
      }
      break;
    case ExerciseType::Hold:
      exercise.stationKind = draws.coin() ? StationKind::VorDme : StationKind::Ndb;
      exercise.hold.radial = draws.between(1, 360);
      exercise.hold.turns = draws.coin() ? TurnDirection::Right : TurnDirection::Left;
      exercise.hold.arrival = options.holdArrival.value_or(HoldArrival::Heading);
      exercise.hold.arrivalHeading = draws.between(1, 360);
      break;
    case ExerciseType::DmeArc: {
      exercise.arc.startRadial = draws.between(1, 360);
      exercise.arc.distanceNm = draws.between(kLeastArcDistance, kMostArcDistance);
      const int span = 10 * draws.between(4, 9) * (draws.coin() ? 1 : -1);
      exercise.arc.finalRadial = displayDegrees(exercise.arc.startRadial + span);
      break;
    }
    case ExerciseType::Orientation:
      break;
    case ExerciseType::TimeDistance:
      exercise.stationKind = draws.coin() ? StationKind::VorDme : StationKind::Ndb;
      break;
  }
  if (options.wind) {
    exercise.wind = Wind{10.0 * draws.between(1, 36), 5.0 * draws.between(1, 4)};
    exercise.windHidden = options.hideWind;
  }
  if (exercise.hold.arrival != HoldArrival::Heading) exercise.hold.arrivalHeading = 360;
  return withFlight(exercise);
}

std::vector<std::string> clearanceText(const Exercise& exercise) {
  std::vector<std::string> sentences = taskSentences(exercise);
  sentences.push_back(windSentence(exercise));
  sentences.push_back("Time limit " +
                      std::to_string(static_cast<int>(exercise.timeLimitSeconds / 60)) +
                      " minutes.");
  return wrapped(sentences);
}

}  // namespace norvane::grading
