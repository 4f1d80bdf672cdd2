/*
 * Shows the trainer's menu and returns what the pilot wants next, keeping the settings in the
 * caller's MenuChoices. showMenu draws the fixed rows once, then loops: it turns the silhouette a
 * step, takes a waiting key, and repaints the changeable rows through writeChoices. An exercise is
 * drawn the moment its row's key is pressed, so a later change of wind, arrival or approach counts
 * from the next draw and leaves the code on screen alone. Text is written in Copy mode, and Xor
 * with light red is put back after it for the silhouette.
 */
#include "menu_screen.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/panel.h"
#include "display/title_screen.h"
#include "grading/exercise_type.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "sim/shape_table.h"
#include "training/text_screens.h"
#include "training/trainer_keys.h"

namespace norvane::training {

namespace {

using grading::ExerciseType;
using grading::HoldArrival;

// The rows stop short of the turning aircraft at the bottom left, whose nose reaches more than
// four rows up on the 350-line screens; so they follow each other without a blank row between.
constexpr int kTitleRow = 1;
constexpr int kIntroductionRow = 2;
constexpr int kFirstTypeRow = 3;  // under the line of the introduction
// One row a type of the type table; a type past these needs the rows below moved down, and the
// silhouette leaves no room for that without a row freed above.
constexpr int kTypeRowsRoom = 9;
// The rows below are counted from this one, so changing the room for types shifts them all
// together.
constexpr int kBookRow = kFirstTypeRow + kTypeRowsRoom;
constexpr int kDrillsRow = kBookRow + 1;
constexpr int kStandardRow = kBookRow + 2;
constexpr int kCardRow = kBookRow + 3;
constexpr int kWindRow = kBookRow + 4;
constexpr int kArrivalRow = kBookRow + 5;
constexpr int kReadoutRow = kBookRow + 6;
constexpr int kCodeLabelRow = kBookRow + 7;
constexpr int kCodeRow = kBookRow + 8;
// The keys' row names the help too, so that nine types fit above the silhouette.
constexpr int kKeysRow = kBookRow + 9;
constexpr int kSilhouetteRow = 26;
constexpr int kSilhouetteRowsUp = 5;  // the rows its nose reaches, counting its own
// At present the two sides are equal: the keys' row is 3 + 9 + 9 = 21 and the silhouette reaches
// up to 26 - 5 = 21. One more row anywhere above fails the build.
static_assert(kKeysRow <= kSilhouetteRow - kSilhouetteRowsUp,
              "the menu's rows stop short of the silhouette");
constexpr int kChoiceColour = kLightGreen;
constexpr int kBookColour = kYellow;
constexpr int kDrillsColour = kLightCyan;
constexpr int kCodeColour = kYellow;
constexpr int kProblemColour = kLightRed;

// Every row of the menu is the same width, so its left edges line up when centred.
std::string padded(std::string text) {
  // This also cuts: a text over 56 characters, such as a long book line, loses its end.
  text.resize(56, ' ');
  return text;
}

// The approaches share one row, where A chooses among them; every other type has a row of its
// own, in the type table's order.
constexpr std::uint8_t kApproachChoiceKey = 'A';
struct ApproachChoiceName {
  ApproachChoice choice;
  std::string_view name;
};
// The order here is both the order on the row and the order in which A steps through them.
constexpr std::array<ApproachChoiceName, 4> kApproachChoices{{
    {ApproachChoice::Ils, "ILS"},
    {ApproachChoice::Localizer, "LOC"},
    {ApproachChoice::Vor, "VOR"},
    {ApproachChoice::Ndb, "NDB"},
}};

// These two types share one row and one key; typeOfKey tells them apart again by the chosen
// approach.
bool onApproachRow(ExerciseType type) {
  return type == ExerciseType::IlsApproach || type == ExerciseType::NonPrecisionApproach;
}

// The menu's rows: the first type of each, in the type table's order.
std::vector<ExerciseType> rowTypes() {
  // Both the numbers on screen and the keys accepted come from this list, so they agree whatever
  // the type table holds.
  std::vector<ExerciseType> rows;
  bool approachShown = false;
  for (const grading::ExerciseTypeSpec* spec : grading::exerciseTypes()) {
    if (onApproachRow(spec->type)) {
      // The second approach type adds no row, so the types after it move up: a table of hold, ILS,
      // non-precision and one more gives three rows, and the last is chosen with 3.
      if (approachShown) continue;
      approachShown = true;
    }
    rows.push_back(spec->type);
  }
  return rows;
}

// The rows are chosen by their place in the menu: 1 for the first.
char typeKey(std::size_t index) {
  // Gives a digit for indexes 0 to 8, which covers the nine rows showMenu allows at most.
  return static_cast<char>('1' + index);
}

char lastTypeKey() {
  // Needs at least one row, as the subtraction is unsigned.
  return typeKey(rowTypes().size() - 1);
}

std::string approachRowText(ApproachChoice chosen) {
  std::string text = "Approach, A chooses:";
  // The chosen approach stands in brackets and the others between blanks: with the VOR chosen the
  // row reads "ILS  LOC  [VOR] NDB".
  for (const ApproachChoiceName& choice : kApproachChoices)
    text += choice.choice == chosen ? " [" + std::string(choice.name) + "]"
                                    : " " + std::string(choice.name) + " ";
  return text;
}

ApproachChoice nextApproach(ApproachChoice choice) {
  // The remainder wraps the last entry round to the first, so NDB is followed by ILS.
  for (std::size_t i = 0; i < kApproachChoices.size(); ++i)
    if (kApproachChoices[i].choice == choice)
      return kApproachChoices[(i + 1) % kApproachChoices.size()].choice;
  return ApproachChoice::Ils;
}

// Looks the row up instead of fixing it, since it depends on where the first approach stands in
// the type table.
int approachRow() {
  const std::vector<ExerciseType> rows = rowTypes();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (onApproachRow(rows[i])) return kFirstTypeRow + static_cast<int>(i);
  return kFirstTypeRow;
}

void writeApproachRow(Run& run, const MenuChoices& c) {
  const int row = approachRow();
  // The number is worked back from the row: row 5 is the third from kFirstTypeRow, hence key 3.
  // The colour is the ILS type's whichever approach is chosen.
  writeRow(run, row, grading::exerciseTypeSpec(ExerciseType::IlsApproach).menuColour,
           padded(std::string(1, typeKey(static_cast<std::size_t>(row - kFirstTypeRow))) + " - " +
                  approachRowText(c.approach)));
}

std::string_view windName(WindChoice wind) {
  switch (wind) {
    case WindChoice::Calm:
      return "calm";
    case WindChoice::Shown:
      return "a wind, shown on the panel";
    case WindChoice::Hidden:
      return "a wind, not shown";
  }
  return "";
}

std::string_view arrivalName(const std::optional<HoldArrival>& arrival) {
  if (!arrival) return "any arrival heading";
  switch (*arrival) {
    case HoldArrival::Direct:
      return "an arrival for a direct entry";
    case HoldArrival::Teardrop:
      return "an arrival for a teardrop entry";
    case HoldArrival::Parallel:
      return "an arrival for a parallel entry";
    case HoldArrival::Edge:
      return "an arrival near a sector edge";
    // Reads the same as no choice. E never reaches this value, but a caller could pass it in, and
    // nextArrival then goes on to no choice.
    case HoldArrival::Heading:
      return "any arrival heading";
  }
  return "";
}

// E steps from no choice through direct, teardrop, parallel and edge, then back to no choice.
std::optional<HoldArrival> nextArrival(const std::optional<HoldArrival>& arrival) {
  if (!arrival) return HoldArrival::Direct;
  switch (*arrival) {
    case HoldArrival::Direct:
      return HoldArrival::Teardrop;
    case HoldArrival::Teardrop:
      return HoldArrival::Parallel;
    case HoldArrival::Parallel:
      return HoldArrival::Edge;
    default:
      return std::nullopt;
  }
}

void writeChoices(Run& run, const MenuChoices& c) {
  // Copy mode lets new text replace the old; in Xor the two would mix.
  run.g.setWriteMode(WriteMode::Copy);
  writeApproachRow(run, c);
  writeRow(run, kStandardRow, kChoiceColour,
           padded("S - standard: " + std::string(standardLongName(c.standard))));
  writeRow(run, kCardRow, kChoiceColour,
           padded(std::string("R - ADF needle on: ") +
                  (c.card == AdfCard::Rmi ? "an RMI, the card turns" : "a fixed card")));
  writeRow(run, kWindRow, kChoiceColour, padded("W - wind: " + std::string(windName(c.wind))));
  writeRow(run, kArrivalRow, kChoiceColour,
           padded("E - hold: " + std::string(arrivalName(c.holdArrival))));
  writeRow(run, kReadoutRow, kChoiceColour,
           padded(std::string("I - heading readout: ") +
                  (c.headingReadout ? "three digits over the indicator" : "off")));
  // Until an exercise is drawn or typed, these two rows hold the prompt and an empty code.
  if (c.exercise) {
    writeRow(run, kCodeLabelRow, kScreenTextColour,
             std::string(grading::exerciseTypeName(c.exercise->type)) +
                 " - exercise code for your instructor:");
    writeRow(run, kCodeRow, kCodeColour, grading::exerciseCode(*c.exercise));
  } else {
    writeRow(run, kCodeLabelRow, kScreenTextColour,
             std::string("Choose an exercise with 1 to ") + lastTypeKey() +
                 ", or type its code after C.");
    writeRow(run, kCodeRow, kCodeColour, "");
  }
  // drawFirstSilhouette sets neither mode nor colour and relies on these two, which is why
  // showMenu calls it after writeChoices.
  run.g.setWriteMode(WriteMode::Xor);
  run.g.setColor(kLightRed);
}

void drawFirstSilhouette(Run& run) {
  TitleMemory& title = run.title;
  // The height and outline are stored in run.title, not in locals, so they outlive this call.
  title.titleAircraftY = rowTop(run, kSilhouetteRow);
  const int centreX = run.g.getMaxX() / 6;
  // Points count from 1: the first comes from kShapeTable[kAircraftFirstRow] and goes to
  // outlinePoints[1], leaving index 0 unused here.
  for (int i = 1; i <= kAircraftPoints; ++i) {
    const ShapeRow& shape = kShapeTable[kAircraftFirstRow - 1 + i];
    const ScreenPoint p =
        run.tables.tablePoint(centreX, title.titleAircraftY, shape.angle + kUpright, shape.radius);
    title.outlinePoints[i] = {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)};
  }
  // Each line joins a point to the next, so there is one line fewer than points.
  for (int i = 1; i < kAircraftPoints; ++i) {
    run.g.line(title.outlinePoints[i].x, title.outlinePoints[i].y, title.outlinePoints[i + 1].x,
               title.outlinePoints[i + 1].y);
  }
}

// What is wrong with a typed code, short enough for one row: the grading's message without
// the code itself and the list of examples after it.
std::string shortCodeError(const std::string& error) {
  std::string text = error;
  // Cuts through the quote, colon and blank that end the quoted code, three characters. An error
  // of the form "X1": unknown type. Codes look like ... becomes "unknown type"; a message without
  // these marks passes whole.
  if (const auto field = text.find("\": "); field != std::string::npos)
    text = text.substr(field + 3);
  if (const auto examples = text.find(". Codes look like"); examples != std::string::npos)
    text = text.substr(0, examples);
  return text;
}

bool isCodeCharacter(std::uint8_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == '-' ||
         code == '/' || code == '.';
}

// The code an instructor handed out, typed on the code row; ESC leaves the menu as it was.
void typeCode(Run& run, MenuChoices& choices) {
  constexpr std::size_t kLongestCode = 60;
  std::string typed;
  // Stays on the label row while the pilot corrects the code, until another ENTER replaces it or
  // ends the typing.
  std::string problem;
  for (;;) {
    run.g.setWriteMode(WriteMode::Copy);
    if (problem.empty()) {
      writeRow(run, kCodeLabelRow, kScreenTextColour,
               "Type the code, [ENTER] to take it, [ESC] to leave it:");
    } else {
      writeRow(run, kCodeLabelRow, kProblemColour, problem);
    }
    writeRow(run, kCodeRow, kCodeColour, typed + "_");
    // Put back before each wait, so every way out of this loop leaves the mode and colour the
    // silhouette needs.
    run.g.setWriteMode(WriteMode::Xor);
    run.g.setColor(kLightRed);
    const std::uint8_t code = waitForKey(run);
    // Leaves choices untouched; showMenu repaints afterwards, which puts the label and the former
    // code back.
    if (code == key::kEsc) return;
    if (code == key::kBackspace) {
      if (!typed.empty()) typed.pop_back();
    } else if (code == key::kEnter) {
      grading::ParsedExercise parsed = grading::parseExerciseCode(typed);
      if (parsed.exercise) {
        // The former exercise is replaced only once the new code has parsed, so a bad code never
        // loses it.
        choices.exercise = std::move(parsed.exercise);
        return;
      }
      // The typed text is kept after an error, so a slip can be mended with backspace.
      problem = shortCodeError(parsed.error);
    } else if (isCodeCharacter(code) && typed.size() < kLongestCode) {
      typed += static_cast<char>(code);
    }
  }
}

std::optional<ExerciseType> typeOfKey(std::uint8_t code, ApproachChoice approach) {
  const std::vector<ExerciseType> rows = rowTypes();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Keys are compared with the same typeKey that labelled the rows, and a key past the last row
    // gives nothing.
    if (typeKey(i) != code) continue;
    if (!onApproachRow(rows[i])) return rows[i];
    // Every choice but the ILS is the one non-precision type; which aid it flies on goes
    // separately, through aidOf.
    return approach == ApproachChoice::Ils ? ExerciseType::IlsApproach
                                           : ExerciseType::NonPrecisionApproach;
  }
  return std::nullopt;
}

std::optional<grading::ApproachAid> aidOf(ApproachChoice choice) {
  switch (choice) {
    case ApproachChoice::Localizer:
      return grading::ApproachAid::Localizer;
    case ApproachChoice::Vor:
      return grading::ApproachAid::Vor;
    case ApproachChoice::Ndb:
      return grading::ApproachAid::Ndb;
    case ApproachChoice::Ils:
      break;
  }
  // The ILS names no aid, since its exercise type already says what is flown.
  return std::nullopt;
}

}  // namespace

std::string_view standardLongName(grading::Standard standard) {
  // Any standard other than the FAA's is named as EASA's.
  return standard == grading::Standard::Faa ? "FAA instrument rating ACS"
                                            : "EASA instrument rating skill test";
}

grading::Exercise drawExercise(Run& run, ExerciseType type, const MenuChoices& choices) {
  grading::RandomOptions options;
  options.holdArrival = choices.holdArrival;
  // The three wind choices become two flags: calm is no wind, shown is wind without hiding, hidden
  // is wind with hiding.
  options.wind = choices.wind != WindChoice::Calm;
  options.hideWind = choices.wind == WindChoice::Hidden;
  // Set from the menu's approach for every type drawn, not just for approaches.
  options.approachAid = aidOf(choices.approach);
  // The machine clock in milliseconds is as good a seed as any; the code keeps it.
  const auto ms = static_cast<std::uint64_t>(run.machine.nowMicros() / 1000);
  // The large multiplier sets the seeds of neighbouring milliseconds far apart, and the remainder
  // keeps them from 0 to kMaxSeed. The product is unsigned 64-bit, so an overflow simply wraps.
  const auto seed = static_cast<std::uint32_t>((ms * 2654435761ULL) % (grading::kMaxSeed + 1));
  return grading::randomExercise(type, seed, options);
}

MenuAction showMenu(Run& run, MenuChoices& choices) {
  run.machine.showKeyScreen(kMenuKeyScreen);
  beginFramedScreen(run);
  writeRow(run, kTitleRow, kScreenTitleColour, run.edition.title);
  writeRow(run, kIntroductionRow, kScreenTextColour,
           "Graded instrument exercises, debriefed as on a check ride.");
  const std::vector<ExerciseType> rows = rowTypes();
  // A tenth type would be written over the book's row and have no digit for its key, so the menu
  // stops before drawing any type.
  if (rows.size() > static_cast<std::size_t>(kTypeRowsRoom))
    throw std::logic_error("more exercise types than the menu has rows for");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const grading::ExerciseTypeSpec& spec = grading::exerciseTypeSpec(rows[i]);
    // The approaches' row is left to writeChoices, since its text changes with A.
    if (!onApproachRow(rows[i]))
      writeRow(run, kFirstTypeRow + static_cast<int>(i), spec.menuColour,
               padded(std::string(1, typeKey(i)) + " - " + std::string(spec.menuLine)));
  }
  // This row and the next two do not change while the menu is open, so they are written once.
  writeRow(run, kBookRow, kBookColour, padded("B - the book: " + choices.bookLine));
  writeRow(run, kDrillsRow, kDrillsColour,
           padded("D - quick drills: hold entries, radials, bearings"));
  writeRow(run, kKeysRow, kScreenKeysColour,
           std::string("Select [1-") + lastTypeKey() +
               "] exercise or [C]ode, [ENTER] fly it, [H]elp, [ESC]-quit");
  writeChoices(run, choices);
  drawFirstSilhouette(run);

  // Must begin at the angle drawFirstSilhouette drew at, so that the turning carries on from the
  // outline on screen.
  int angle = kUpright;
  for (;;) {
    run.machine.delay(10);
    turnTitleAircraft(run, angle);
    // Advances one degree a turn of the loop and goes from 359 back to 0.
    angle = angle == 359 ? 0 : angle + 1;
    // Checked first so that reading never waits for a key and the aircraft goes on turning.
    if (!run.machine.keyPressed()) continue;
    const std::uint8_t code = readPlainKey(run);
    // Pressing the same number again draws another exercise of that type from a new seed.
    if (const auto type = typeOfKey(code, choices.approach)) {
      choices.exercise = drawExercise(run, *type, choices);
    } else if (code == key::kEnter && choices.exercise) {
      // ENTER before any exercise is chosen fails this test, matches nothing further down and is
      // ignored.
      return MenuAction::Fly;
    } else if (code == key::kEsc) {
      return MenuAction::Quit;
    } else if (code == 'C') {
      typeCode(run, choices);
    } else if (code == 'H') {
      return MenuAction::Help;
    } else if (code == 'B') {
      return MenuAction::Book;
    } else if (code == 'D') {
      return MenuAction::Drills;
    } else if (code == 'S') {
      choices.standard = choices.standard == grading::Standard::Faa ? grading::Standard::Easa
                                                                    : grading::Standard::Faa;
    } else if (code == 'R') {
      choices.card = choices.card == AdfCard::Fixed ? AdfCard::Rmi : AdfCard::Fixed;
    } else if (code == 'W') {
      choices.wind = choices.wind == WindChoice::Calm    ? WindChoice::Shown
                     : choices.wind == WindChoice::Shown ? WindChoice::Hidden
                                                         : WindChoice::Calm;
    } else if (code == 'E') {
      choices.holdArrival = nextArrival(choices.holdArrival);
    } else if (code == 'I') {
      choices.headingReadout = !choices.headingReadout;
    } else if (code == kApproachChoiceKey) {
      // This alters the row, not the exercise already drawn; the number must be pressed again for
      // the new approach.
      choices.approach = nextApproach(choices.approach);
    } else {
      // Keys without a meaning skip the repainting.
      continue;
    }
    // Repaints all the changeable rows after each change, and after typeCode, which wrote over the
    // two code rows.
    writeChoices(run, choices);
  }
}

}  // namespace norvane::training
