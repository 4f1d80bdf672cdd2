/*
 * Runs the trainer's short quizzes on hold entries, VOR orientation and ADF bearings, from the
 * menu through a round of questions to a record in the results file. The menu starts a round, the
 * round gives each question a seed, and one asking function per kind draws the picture, waits for
 * the keys, judges the answer and shows the result. These functions share a screen object that
 * holds the map view and the question's text; it must be begun before anything is written on it.
 * An unanswered question ended with ESC yields no answer, while a question that ran out of time
 * yields a wrong one. A round with no answers is not recorded.
 */
#include "training/drill_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "display/message_line.h"
#include "grading/grade.h"
#include "grading/results_file.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "training/fitted_text.h"
#include "training/map_view.h"
#include "training/text_screens.h"
#include "training/trainer_keys.h"
#include "training/trainer_panel.h"

namespace norvane::training {
namespace {

using grading::DrillAnswer;
using grading::DrillKind;
using grading::HoldEntry;
using grading::Position;

constexpr int kQuestionColour = kWhite;
constexpr int kPromptColour = kYellow;
constexpr int kRightColour = kLightGreen;
constexpr int kWrongColour = kLightRed;
constexpr int kHintColour = kLightGrey;
constexpr int kTemplateColour = kLightGrey;
constexpr int kArrivalColour = kYellow;
constexpr int kEdgeColour = kLightCyan;
constexpr int kBandColour = kDarkGrey;
constexpr int kLabelColour = kLightGrey;
constexpr int kBearingLineColour = kLightMagenta;

constexpr std::size_t kLongestTyped = 3;  // three digits of a radial or bearing
constexpr double kPictureHalfNm = 3;      // the map shows this far around the fix or station
// Shorter than kPictureHalfNm, so the whole arrival line lies within the map, and longer than
// kAircraftBeforeFixNm, so part of it shows behind the aircraft.
constexpr double kArrivalNm = 2.6;        // the arrival track drawn towards the fix
constexpr double kAircraftBeforeFixNm = 1;
constexpr double kStationDistanceNm = 2;  // where the orientation drills place the aircraft
constexpr double kSectorLabelNm = 1.9;
constexpr int kTextLines = 3;  // the question's lines at the top of the map
// The map's lines of text, a row of the 8x8 font each: inset from the map's edges, a line
// apart, the prompt's above its foot; a label reaches half a row either side of its point and
// stays between the question's lines and the prompt.
constexpr int kTextInset = 3;
constexpr int kTextLineStep = 10;
constexpr int kTextRowHeight = 8;
constexpr int kPromptAboveFoot = 12;
constexpr int kLabelHalfHeight = 4;
constexpr int kLabelAbovePrompt = 12;  // the lowest a label's point goes
// Each drill takes two rows and starts four rows after the one before, so three drills begin at
// rows 6, 10 and 14, clear of the note at row 22.
constexpr int kDrillMenuFirstRow = 6;
constexpr int kDrillMenuKeysRow = 25;
constexpr int kDrillMenuNoteRow = 22;
constexpr std::size_t kDrillMenuNoteColumns = 72;  // inside the frame, as the book's rows

const grading::TurnDirection kRightTurns = grading::TurnDirection::Right;

// Pads with zeros to three places, so 7 becomes 007. A longer number would keep its extra digits.
std::string threeDigits(int degrees) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", degrees);
  return text;
}

std::string secondsText(double seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

// The screen of one question: the map above, the panel below, text lines over the map.
class DrillScreen {
 public:
  // Keeps a reference, so the run must outlive the screen. The view is set by begin, which has to
  // come before ask, write, label or clearPicture.
  explicit DrillScreen(Run& run) : run_(run) {}

  // A fresh screen: the map over `centre` and the panel showing `state`'s readings from
  // `station`, the heading written over its indicator.
  void begin(const Position& centre, const TrainerState& state, const grading::Station& station) {
    clearWholeScreen(run_);
    drawTrainerPanel(run_, panel_);
    // Asks for a square of 3 NM to each side of the centre, 6 NM across.
    view_ = fitMap(run_,
                   {{centre.x - kPictureHalfNm, centre.y - kPictureHalfNm},
                    {centre.x + kPictureHalfNm, centre.y + kPictureHalfNm}},
                   0);
    clearMap(run_, view_);
    leaveMap(run_);
    PanelReadings readings = readPanel(run_, state, station, std::nullopt, false);
    readings.headingReadout = true;
    updateTrainerPanel(run_, panel_, readings, AdfCard::Fixed);
  }

  // The question's lines at the top of the map, written again whenever the map is cleared.
  void ask(std::vector<std::string> lines) {
    // The lines are kept as well as written, because clearPicture wipes them off the map and
    // askAgain needs them. Lines past the third are dropped, which keeps the result line below
    // them free.
    question_ = std::move(lines);
    question_.resize(std::min<std::size_t>(question_.size(), kTextLines));
    for (std::size_t i = 0; i < question_.size(); ++i)
      write(static_cast<int>(i), kQuestionColour, question_[i]);
  }

  // A clear map for another picture; the question goes over it again once it is drawn.
  void clearPicture() {
    clearMap(run_, view_);
    leaveMap(run_);
  }
  // The stored lines are passed by value, so ask moves from a copy and not from the member it is
  // assigning to.
  void askAgain() { ask(question_); }

  const MapView& view() const { return view_; }

  // A line of text at the top of the map (lines 0 up to kTextLines - 1) or, for kPromptLine,
  // at its foot.
  void write(int line, int colour, const std::string& text) {
    const int top = lineTop(line);
    run_.g.setWriteMode(WriteMode::Copy);
    run_.g.setColor(colour);
    writeInBox(run_, {view_.left + kTextInset, top, view_.right - kTextInset, top + kTextRowHeight},
               text);
  }

  // A word at a world point of the map, centred on it.
  void label(const Position& place, int colour, std::string_view text) {
    const ScreenPoint at = toScreen(view_, place);
    const int left = at.x - Graphics::textWidth(text) / 2;
    // Kept between the question's lines and the prompt on the flatter screens too.
    const int y = std::clamp(at.y, lineTop(kResultLine + 1) + kLabelHalfHeight,
                             lineTop(kPromptLine) - kLabelAbovePrompt);
    run_.g.setColor(colour);
    writeInBox(
        run_,
        {left - 1, y - kLabelHalfHeight, left + Graphics::textWidth(text), y + kLabelHalfHeight},
        text);
  }

  // Lines start at 3, 13, 23 and 33 pixels below the map's top, the last being the result line.
  // The prompt is measured from the foot instead, so it stays there whatever the map's height.
  int lineTop(int line) const {
    return line == kPromptLine ? view_.bottom - kPromptAboveFoot
                               : view_.top + kTextInset + kTextLineStep * line;
  }

  // Negative, so it cannot be mistaken for a line counted from the top.
  static constexpr int kPromptLine = -1;
  static constexpr int kResultLine = kTextLines;

 private:
  Run& run_;
  MapView view_;
  // Filled by drawTrainerPanel and handed on to updateTrainerPanel, so the panel must be drawn
  // before its readings are updated.
  PanelMemory panel_;
  std::vector<std::string> question_;
};

// Quit means ESC before the answer was complete; the asking functions then return an empty Asked,
// which ends the round without counting the question.
enum class Ending { Answered, TimeUp, Quit };

// The seconds run from the start of the wait, after the question is drawn, so drawing time is not
// charged to the student.
struct Waited {
  Ending ending = Ending::Answered;
  double seconds = 0;
};

// Waits for the answer, showing the seconds left; `onKey` takes each key (upper case) and
// says when the answer is complete.
Waited waitForAnswer(Run& run, DrillScreen& screen, const std::function<bool(std::uint8_t)>& onKey,
                     const std::function<std::string()>& prompt) {
  const std::int64_t shown = run.machine.nowMicros();
  // No count of seconds left equals -1, so the first pass writes the prompt at once.
  int secondsLeftShown = -1;
  for (;;) {
    const double seconds = static_cast<double>(run.machine.nowMicros() - shown) / 1e6;
    // Tested before the keyboard is read, so a key still waiting when the limit is reached does
    // not count, and a half-typed answer ends as time up.
    if (seconds >= grading::kDrillAnswerSeconds) return {Ending::TimeUp, seconds};
    // Rounded up, so the count starts at the full limit and 1 stays on show until the time is
    // gone: 0.2 s left reads as 1.
    const int left = static_cast<int>(std::ceil(grading::kDrillAnswerSeconds - seconds));
    if (left != secondsLeftShown) {
      secondsLeftShown = left;
      screen.write(DrillScreen::kPromptLine, kPromptColour,
                   prompt() + "  " + std::to_string(left) + " s");
    }
    if (!run.machine.keyPressed()) {
      // Keeps the loop from spinning while no key is down. It also makes the measured time coarse
      // by about 10 ms.
      run.machine.delay(10);
      continue;
    }
    const std::uint8_t code = readPlainKey(run);
    if (code == key::kEsc) return {Ending::Quit, seconds};
    if (code == key::kExtended) continue;
    if (onKey(code)) return {Ending::Answered, seconds};
    // The key may have changed what the prompt shows. Without this the typed digit would appear
    // only when the count of seconds next changed.
    screen.write(DrillScreen::kPromptLine, kPromptColour,
                 prompt() + "  " + std::to_string(left) + " s");
  }
}

// Takes a digit or BACKSPACE into `typed`; true when the key was one of them.
bool typeDigit(std::string& typed, std::uint8_t code) {
  // BACKSPACE counts as taken even when nothing is typed, so the caller need not treat an empty
  // entry apart.
  if (code == key::kBackspace) {
    if (!typed.empty()) typed.pop_back();
    return true;
  }
  // A fourth digit is refused and leaves the entry as it was; it must be corrected with BACKSPACE.
  if (code >= '0' && code <= '9' && typed.size() < kLongestTyped) {
    typed += static_cast<char>(code);
    return true;
  }
  return false;
}

// The number as typed, or nothing when it is empty or above 360, in which case the callers ignore
// ENTER. 0 and 360 both pass. The text holds at most three digits, as typeDigit builds it, so
// std::stoi can neither overflow nor fail to find a number.
std::optional<int> degreesTyped(const std::string& typed) {
  if (typed.empty()) return std::nullopt;
  const int value = std::stoi(typed);
  if (value > 360) return std::nullopt;
  return value;
}

// After the answer: SPACE or ENTER for the next question, ESC ends the round.
bool nextQuestion(Run& run, DrillScreen& screen) {
  // Replaces the countdown at the map's foot; keys other than the three tested below are ignored.
  screen.write(DrillScreen::kPromptLine, kHintColour,
               "[SPACE] next question   [ESC] end the round");
  for (;;) {
    const std::uint8_t code = waitForKey(run);
    if (code == key::kEsc) return false;
    if (code == key::kSpace || code == key::kEnter) return true;
  }
}

// The result line under the question, green or red.
void writeResult(DrillScreen& screen, const DrillAnswer& answer, const std::string& why) {
  // The words are chosen by comparing the given answer with "time up", so the asking functions
  // must store exactly that text when the limit passes. A line reads, for example, "RIGHT 3.4 s: "
  // and then the reason.
  screen.write(DrillScreen::kResultLine, answer.right ? kRightColour : kWrongColour,
               (answer.right                ? "RIGHT "
                : answer.given == "time up" ? "TIME UP "
                                            : "WRONG ") +
                   secondsText(answer.seconds) + ": " + why);
}

// The outcome of one question: its answer (none when the round was ended before it), and
// whether the round goes on.
struct Asked {
  // ESC pressed at the result still leaves the answer here with `more` false, so the round ends
  // but the answer is kept.
  std::optional<DrillAnswer> answer;
  bool more = false;
};

// ---- The hold entry ----

HoldEntry entryOfKey(std::uint8_t code, bool& known) {
  known = true;
  switch (code) {
    case 'D':
      return HoldEntry::Direct;
    case 'T':
      return HoldEntry::Teardrop;
    case 'P':
      return HoldEntry::Parallel;
    default:
      known = false;
      return HoldEntry::Direct;
  }
}

// Shifts each character by the distance from 'a' to 'A' without testing it, so the names must
// consist of lower-case letters alone; a space or a capital would come out as another character.
std::string upperName(HoldEntry entry) {
  std::string name(grading::holdEntryName(entry));
  for (char& c : name)
    c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// Near a sector's edge two entries are accepted, and both are named so that the result does not
// present one as the sole answer.
std::string expectedEntry(const grading::EntryCall& call) {
  std::string text(grading::holdEntryName(call.recommended));
  if (call.nearEdge()) text += " or " + std::string(grading::holdEntryName(call.alsoCorrect));
  return text;
}

// The sectors around the fix: each edge with its band, each sector named where an aircraft
// arriving in it comes from, and the arrival drawn in them.
void drawSectorPicture(DrillScreen& screen, Run& run, const grading::EntryQuestion& question,
                       const grading::EntryCall& call, std::optional<HoldEntry> chosen) {
  // Sector angles are measured from the inbound course, the reciprocal of the hold's radial:
  // radial 090 gives inbound 270. They are turned into directions from the fix by `from`, which
  // takes the turn direction into account, so left-hand holds need no separate drawing.
  const grading::HoldTask& task = question.hold.hold;
  const Position fix = grading::taskStation(question.hold).place;
  const double inbound = task.radial + 180.0;
  const double band =
      grading::limitFor(grading::Limit::EntryEdgeBand, grading::Standard::Faa).value;
  const auto from = [&](double sectorAngle) {
    // An aircraft whose sector angle this is arrives from the reciprocal of its heading.
    return grading::headingForSectorAngle(sectorAngle, inbound, task.turns) + 180.0;
  };
  screen.clearPicture();
  const MapView& view = screen.view();
  for (const grading::Polyline& line :
       grading::plannedPath(question.hold, grading::Standard::Faa).path)
    drawMapPolyline(run, view, line, kTemplateColour, LineStyle::Centre);
  // The edges divide the circle into teardrop from 110 to 180, parallel from 180 to 290, and
  // direct from 290 through 0 to 110. The rays are 6 NM long, more than the 4.24 NM from the
  // centre to a corner of the square asked for.
  for (const double edge : {110.0, 180.0, 290.0}) {
    for (const double side : {-band, band})
      drawMapPolyline(run, view, {fix, grading::moved(fix, from(edge + side), kPictureHalfNm * 2)},
                      kBandColour, LineStyle::Centre);
    drawMapPolyline(run, view, {fix, grading::moved(fix, from(edge), kPictureHalfNm * 2)},
                    kEdgeColour, LineStyle::Solid);
  }
  // The arrival line and the aircraft lie on the reciprocal of the heading, so the aircraft points
  // at the fix: arriving on 050, it sits to the 230 side.
  drawMapPolyline(run, view, {grading::moved(fix, task.arrivalHeading + 180.0, kArrivalNm), fix},
                  kArrivalColour, LineStyle::Solid);
  Aircraft aircraft;
  aircraft.position = grading::moved(fix, task.arrivalHeading + 180.0, kAircraftBeforeFixNm);
  aircraft.heading = task.arrivalHeading;
  drawMapAircraft(run, view, aircraft);
  drawMapStations(run, view, question.hold.stations, 0);
  leaveMap(run);
  struct Sector {
    HoldEntry entry;
    double middle;  // its middle sector angle
  };
  // Labels go in the middle of each sector: (110 + 180) / 2 = 145 and (180 + 290) / 2 = 235. The
  // direct sector is 180 degrees wide and crosses zero, so its middle is 290 + 90 = 380, or 20.
  for (const Sector sector : {Sector{HoldEntry::Teardrop, 145}, Sector{HoldEntry::Parallel, 235},
                              Sector{HoldEntry::Direct, 20}}) {
    // Being accepted is tested first, so near an edge two names turn green. The student's choice
    // turns red only if it was not accepted, and after a time up no name is red.
    const int colour = call.accepts(sector.entry)          ? kRightColour
                       : chosen && *chosen == sector.entry ? kWrongColour
                                                           : kLabelColour;
    screen.label(grading::moved(fix, from(sector.middle), kSectorLabelNm), colour,
                 upperName(sector.entry));
  }
  // clearPicture removed the question, and writing it last puts it over the lines drawn since.
  screen.askAgain();
}

// Draws the hold and the arrival, takes one key as the whole answer, and shows the sector picture
// when the answer is not right. The aircraft's place and heading are set before begin, which reads
// the panel from them.
Asked askEntry(Run& run, std::uint32_t seed) {
  const grading::EntryQuestion question = grading::entryQuestion(seed);
  const grading::HoldTask& task = question.hold.hold;
  const grading::Station& fix = grading::taskStation(question.hold);
  TrainerState state;
  state.aircraft.position =
      grading::moved(fix.place, task.arrivalHeading + 180.0, kAircraftBeforeFixNm);
  state.aircraft.heading = task.arrivalHeading;
  DrillScreen screen(run);
  screen.begin(fix.place, state, fix);
  const MapView& view = screen.view();
  for (const grading::Polyline& line :
       grading::plannedPath(question.hold, grading::Standard::Faa).path)
    drawMapPolyline(run, view, line, kTemplateColour, LineStyle::Centre);
  drawMapPolyline(run, view,
                  {grading::moved(fix.place, task.arrivalHeading + 180.0, kArrivalNm), fix.place},
                  kArrivalColour, LineStyle::Solid);
  drawMapStations(run, view, question.hold.stations, 0);
  drawMapAircraft(run, view, state.aircraft);
  leaveMap(run);
  // The clearance without its wind and time limit, which a drill does not have.
  std::vector<std::string> clearance = grading::clearanceText(question.hold);
  // Drops the last two lines, so it relies on clearanceText putting the wind and time limit there.
  // The test avoids an unsigned wrap when there are two lines or fewer.
  clearance.resize(clearance.size() > 2 ? clearance.size() - 2 : 0);
  screen.ask(clearance);

  std::optional<HoldEntry> chosen;
  const Waited waited = waitForAnswer(
      run, screen,
      [&](std::uint8_t code) {
        bool known = false;
        const HoldEntry entry = entryOfKey(code, known);
        // Set only by a key that also ends the wait, so `chosen` is empty exactly when the time
        // ran out, and a stray key changes nothing.
        if (known) chosen = entry;
        return known;
      },
      [] { return std::string("Entry at the fix? [D]irect [T]eardrop [P]arallel"); });
  if (waited.ending == Ending::Quit) return {};

  const grading::EntryCall call = grading::entryCall(question);
  DrillAnswer answer;
  answer.question = grading::exerciseCode(question.hold);
  answer.given = chosen ? std::string(grading::holdEntryName(*chosen)) : "time up";
  answer.expected = expectedEntry(call);
  answer.right = chosen && call.accepts(*chosen);
  answer.seconds = waited.seconds;
  char why[96];
  const int inbound = grading::displayDegrees(task.radial + 180.0);
  // The subtraction is shown in the order that suits the turns, with the angle brought within the
  // circle. For right turns, heading 050 less inbound 270 is -220, shown as 140, which falls in
  // the teardrop sector.
  if (task.turns == kRightTurns) {
    std::snprintf(why, sizeof why, "%s: d = %03.0f (heading %03d - inbound %03d)",
                  answer.expected.c_str(), call.sectorAngle, task.arrivalHeading, inbound);
  } else {
    std::snprintf(why, sizeof why, "%s: d = %03.0f (inbound %03d - heading %03d, left turns)",
                  answer.expected.c_str(), call.sectorAngle, inbound, task.arrivalHeading);
  }
  // The picture comes before the result line because clearing the map would wipe the result.
  if (!answer.right) drawSectorPicture(screen, run, question, call, chosen);
  writeResult(screen, answer, why);
  return {answer, nextQuestion(run, screen)};
}

// ---- The VOR orientation and the ADF bearing ----

grading::Station drillStation(grading::StationKind kind) {
  // The drill's map needs no real place, so the station sits at the origin and the aircraft is
  // placed relative to it.
  return {"DRILL", {0, 0}, kind};
}

// The station, the aircraft on its heading, and the line from the one to the other.
void drawWhereYouAre(Run& run, DrillScreen& screen, const grading::Station& station,
                     const Aircraft& aircraft) {
  screen.clearPicture();
  const MapView& view = screen.view();
  drawMapPolyline(run, view, {station.place, aircraft.position}, kBearingLineColour,
                  LineStyle::Solid);
  drawMapStations(run, view, {station}, 0);
  drawMapAircraft(run, view, aircraft);
  leaveMap(run);
  screen.askAgain();
}

std::string sideText(bool ahead, bool right) {
  return std::string(ahead ? "ahead" : "behind") + ", " + (right ? "right" : "left");
}

// Places the aircraft 2 NM out on the radial worked out from the question, so panel, picture and
// expected answer all come from the same call. The student enters a radial and two sides in any
// order and confirms with ENTER.
Asked askOrientation(Run& run, std::uint32_t seed) {
  const grading::OrientationQuestion question = grading::orientationQuestion(seed);
  const grading::OrientationCall call = grading::orientationCall(question);
  const grading::Station station = drillStation(grading::StationKind::VorDme);
  TrainerState state;
  state.aircraft.position = grading::moved(station.place, call.radial, kStationDistanceNm);
  state.aircraft.heading = question.heading;
  state.obs = question.obs;
  DrillScreen screen(run);
  screen.begin(station.place, state, station);
  screen.ask({"The VOR's needle is centred. Which radial are you on, and",
              "where is the station: ahead or behind, left or right?"});

  std::string typed;
  std::optional<bool> ahead;
  std::optional<bool> right;
  const auto mark = [](const std::optional<bool>& value, const char* yes, const char* no) {
    return value ? std::string(*value ? yes : no) : std::string("?");
  };
  const Waited waited = waitForAnswer(
      run, screen,
      [&](std::uint8_t code) {
        // A digit or BACKSPACE never completes the answer. A side key pressed again replaces the
        // earlier choice, and ENTER is ignored until the radial is valid and both sides are
        // chosen.
        if (typeDigit(typed, code)) return false;
        if (code == 'A' || code == 'B') ahead = code == 'A';
        if (code == 'L' || code == 'R') right = code == 'R';
        return code == key::kEnter && degreesTyped(typed) && ahead && right;
      },
      [&] {
        return "Radial " + typed + "_  [A]head/[B]ehind " + mark(ahead, "A", "B") +
               "  [L]eft/[R]ight " + mark(right, "R", "L") + "  [ENTER]";
      });
  if (waited.ending == Ending::Quit) return {};

  DrillAnswer answer;
  answer.question = "OBS " + threeDigits(question.obs) + (question.from ? " FROM" : " TO") +
                    ", heading " + threeDigits(question.heading);
  answer.expected = threeDigits(call.radial) + " " + sideText(call.aheadRight, call.rightRight);
  answer.seconds = waited.seconds;
  // Parts entered before the limit are discarded. The optionals are read in the other branch
  // alone, where the key handler has already checked that each holds a value.
  if (waited.ending == Ending::TimeUp) {
    answer.given = "time up";
  } else {
    const grading::OrientationAnswer given{*degreesTyped(typed), *ahead, *right};
    answer.given = threeDigits(given.radial) + " " + sideText(given.ahead, given.right);
    answer.right = grading::orientationAnswerRight(question, given);
  }
  drawWhereYouAre(run, screen, station, state.aircraft);
  writeResult(screen, answer,
              "radial " + answer.expected + " (the station " +
                  threeDigits(static_cast<int>(call.relativeBearing)) + " relative)");
  return {answer, nextQuestion(run, screen)};
}

// The aircraft stands on the reciprocal of the bearing to the station: for a bearing of 040 it is
// placed to the 220 side.
Asked askBearing(Run& run, std::uint32_t seed) {
  const grading::BearingQuestion question = grading::bearingQuestion(seed);
  const int bearing = grading::magneticBearing(question);
  const grading::Station station = drillStation(grading::StationKind::Ndb);
  TrainerState state;
  state.aircraft.position = grading::moved(station.place, bearing + 180.0, kStationDistanceNm);
  state.aircraft.heading = question.heading;
  DrillScreen screen(run);
  screen.begin(station.place, state, station);
  screen.ask({"The ADF on its fixed card shows the relative bearing.",
              "What is the magnetic bearing to the station?"});

  std::string typed;
  const Waited waited = waitForAnswer(
      run, screen,
      [&](std::uint8_t code) {
        typeDigit(typed, code);
        return code == key::kEnter && degreesTyped(typed).has_value();
      },
      [&] { return "Bearing to the station " + typed + "_  [ENTER]"; });
  if (waited.ending == Ending::Quit) return {};

  DrillAnswer answer;
  answer.question = "heading " + threeDigits(question.heading) + ", relative " +
                    threeDigits(question.relativeBearing);
  answer.expected = threeDigits(bearing);
  answer.seconds = waited.seconds;
  if (waited.ending == Ending::TimeUp) {
    answer.given = "time up";
  } else {
    answer.given = threeDigits(*degreesTyped(typed));
    answer.right = grading::bearingAnswerRight(question, *degreesTyped(typed));
  }
  // Decides whether the sum shown needs its correction: heading 300 and relative 120 make 420,
  // less 360, which is 060. A sum of exactly 360 is shown without it.
  const bool acrossNorth = question.heading + question.relativeBearing > 360;
  drawWhereYouAre(run, screen, station, state.aircraft);
  writeResult(screen, answer,
              answer.expected + " = heading " + threeDigits(question.heading) + " + relative " +
                  threeDigits(question.relativeBearing) + (acrossNorth ? " less 360" : ""));
  return {answer, nextQuestion(run, screen)};
}

// What each drill asks, for its line on the drills' screen.
std::string_view drillTask(DrillKind kind) {
  switch (kind) {
    case DrillKind::HoldEntry:
      return "direct, teardrop or parallel";
    case DrillKind::VorOrientation:
      return "your radial, the station's side";
    case DrillKind::AdfBearing:
      return "bearing to the station";
  }
  return "";
}

}  // namespace

// Each question has its own seed from the round's seed and its index. An answer is stored before
// `more` is tested, so ending the round at a result does not lose that answer.
std::vector<DrillAnswer> runDrillRound(Run& run, DrillKind kind, std::uint32_t roundSeed) {
  run.machine.showKeyScreen(kDrillsKeyScreen);
  std::vector<DrillAnswer> answers;
  for (int i = 0; i < grading::kDrillQuestions; ++i) {
    const std::uint32_t seed = grading::drillQuestionSeed(roundSeed, i);
    Asked asked;
    switch (kind) {
      case DrillKind::HoldEntry:
        asked = askEntry(run, seed);
        break;
      case DrillKind::VorOrientation:
        asked = askOrientation(run, seed);
        break;
      case DrillKind::AdfBearing:
        asked = askBearing(run, seed);
        break;
    }
    if (asked.answer) answers.push_back(*asked.answer);
    if (!asked.more) break;
  }
  return answers;
}

std::string drillProgressText(const grading::DrillProgress& progress) {
  if (progress.answers == 0) return "not tried yet";
  char text[96];
  // The text from secondsText is a temporary that lives until snprintf returns, so its pointer is
  // valid for the call. The share is a fraction: 20 right of 24 gives 83%.
  std::snprintf(text, sizeof text, "%d %s  %.0f%% right  streak %d (best %d)  quickest %s",
                progress.answers, progress.answers == 1 ? "answer" : "answers",
                100.0 * progress.rightShare(), progress.streak, progress.bestStreak,
                progress.bestSeconds ? secondsText(*progress.bestSeconds).c_str() : "-");
  return text;
}

void showDrills(Run& run, const std::filesystem::path& dataFolder,
                const std::function<std::vector<grading::DrillProgress>()>& drillsNow,
                const std::function<void(const DrillRoundEnd&)>& roundEnded) {
  std::string note = "A round: " + std::to_string(grading::kDrillQuestions) + " questions, " +
                     std::to_string(static_cast<int>(grading::kDrillAnswerSeconds)) +
                     " s for each (the trainer's own)";
  for (;;) {
    // Asked for again on each pass, so the figures can take in the round just flown. The list
    // needs an entry for each of kDrillKinds in the same order, since it is indexed alongside
    // them.
    const std::vector<grading::DrillProgress> drills = drillsNow();
    run.machine.showKeyScreen(kDrillsKeyScreen);
    beginFramedScreen(run);
    writeRow(run, 2, kYellow, "Quick drills");
    writeRow(run, 4, kLightGrey, "What a flight takes minutes to ask, answered in seconds.");
    for (std::size_t i = 0; i < grading::kDrillKinds.size(); ++i) {
      const DrillKind kind = grading::kDrillKinds[i];
      const int row = kDrillMenuFirstRow + 4 * static_cast<int>(i);
      writeRow(run, row, kLightCyan,
               std::to_string(i + 1) + " - " + std::string(grading::drillTitle(kind)) + ": " +
                   std::string(drillTask(kind)));
      writeRow(run, row + 1, kLightGrey, drillProgressText(drills[i]));
    }
    // A note of a round not kept may name a long path: the path gives way, not the reason.
    writeRow(run, kDrillMenuNoteRow, kLightGrey, fitToColumns(note, kDrillMenuNoteColumns));
    writeRow(run, kDrillMenuKeysRow, kLightGreen, "[1-3] a round of that drill   [ESC] back");
    const std::uint8_t code = waitForKey(run);
    if (code == key::kEsc) return;
    // Digits past the last drill and all other keys redraw the menu. After this test the key less
    // '1' is a valid index.
    if (code < '1' || code >= '1' + grading::kDrillKinds.size()) continue;
    const DrillRoundEnd end =
        flyDrillRound(run, grading::kDrillKinds[static_cast<std::size_t>(code - '1')], dataFolder);
    roundEnded(end);
    note = end.note;
  }
}

// The clock's milliseconds are multiplied so that rounds started close together get seeds far
// apart, and the remainder keeps the seed from 0 to kMaxSeed. The returned note serves the menu,
// while the other fields tell the caller what became of the round.
DrillRoundEnd flyDrillRound(Run& run, DrillKind kind, const std::filesystem::path& dataFolder) {
  // The machine clock in milliseconds is as good a seed as any.
  const auto seed = static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(run.machine.nowMicros() / 1000) * 2654435761ULL) %
      (grading::kMaxSeed + 1));
  std::vector<DrillAnswer> answers = runDrillRound(run, kind, seed);
  if (answers.empty()) return {"No answer given: nothing kept.", false, Kept::No, ""};
  // The answers are moved into the record, so the counts below are taken from the record and no
  // longer from the vector.
  const grading::DrillRecord record =
      grading::makeDrillRecord(kind, std::move(answers), std::chrono::system_clock::now());
  const std::string said = std::string(grading::drillTitle(kind)) + ": " +
                           std::to_string(record.rightAnswers()) + " of " +
                           std::to_string(record.answers.size()) + " right. ";
  const std::string noFolder = "no HOME or XDG_DATA_HOME";
  // The round was answered but there is nowhere to write it, so it is reported as not kept, with
  // the reason, and the score is still shown.
  if (dataFolder.empty()) return {said + "Not kept: " + noFolder, true, Kept::No, noFolder};
  std::string error;
  const Kept kept = grading::appendDrillRecord(grading::resultsFilePath(dataFolder), record, error);
  // NotKnownSafe is passed on as its own outcome: the line was written, but the note and the
  // problem carry the error so that it does not read as a plain success.
  switch (kept) {
    case Kept::Yes:
      return {said + "Kept in the results.", true, kept, ""};
    case Kept::NotKnownSafe:
      return {said + "Kept, not known to be safe: " + error, true, kept, error};
    case Kept::No:
      break;
  }
  return {said + "Not kept: " + error, true, kept, error};
}

}  // namespace norvane::training
