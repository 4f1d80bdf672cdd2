/*
 * Shows the help as a run of framed pages, from the keys through the instruments, approaches and
 * codes to the grading's rules and numbers. Some text is typed in the arrays here; the key rows,
 * exercise types, criteria and standards are read from their own tables, so those pages follow a
 * change there, while figures quoted in the typed text have to be edited by hand. The typed pages
 * are mostly written whole, and the longer lists are split to fit the screen's height. showHelp
 * goes through them in a fixed order, and ESC at a page's prompt ends the help from there.
 */
#include "help_screen.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "grading/criterion_table.h"
#include "grading/exercise_type.h"
#include "grading/standards.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "training/source_labels.h"
#include "training/text_screens.h"
#include "training/trainer_keys.h"

namespace norvane::training {

namespace {

// One row of a page. The text is a view and is not owned, so it may point only at literals or at
// tables that outlive the page, not at a string built on the spot.
struct HelpLine {
  int colour;
  std::string_view text;
};

// The flight's keys come first, from the trainer's table of them (trainer_keys.h).
constexpr int kFlightKeyColour = kLightRed;
constexpr int kScreenKeyColour = kLightCyan;  // the keys of the other screens
constexpr int kHeadingColour = kYellow;
constexpr int kTextColour = kLightGrey;
constexpr int kNoteColour = kWhite;
// In the tables: a graded criterion, or a number of one standard, stands out from the rest.
constexpr int kStandsOutColour = kWhite;
// For rows that do not stand out: criteria that are not graded under the FAA's standard, and
// numbers that both standards share.
constexpr int kBackgroundRowColour = kCyan;
constexpr int kPageKeyColour = kLightGreen;

// Rows closer together than the title screen's, so a page holds the whole table.
constexpr int kVgaRowPixels = 14;
// For each adapter other than VGA. The smaller step makes up for a lower screen: 350 lines hold as
// many rows at 10 pixels as 480 lines do at 14.
constexpr int kOtherRowPixels = 10;
constexpr int kRowsAboveFirstLine = 2;
constexpr int kLeftMargin = 8;
// Pixels at the foot of the screen left out when the rows that fit are counted.
constexpr int kBottomMargin = 20;
// Under the standards' table: a gap, the source key's lines and the page key.
constexpr int kRowsBelowStandards = 7;

// Written on the first page under the flight's keys and told apart from them by colour. These rows
// are typed by hand, so a key changed in a menu or on the debrief has to be changed here as well.
constexpr std::array kMoreKeys{
    HelpLine{kScreenKeyColour, "Menu B: the book of exercises, its progress and what to fly next"},
    HelpLine{kScreenKeyColour,
             "Menu D: quick drills (hold entries, radials, bearings); I: heading readout"},
    HelpLine{kScreenKeyColour,
             "Menu A: the approach row's approach (ILS, LOC, VOR or NDB), then 7 draws one"},
    HelpLine{kScreenKeyColour,
             "Debrief D details, S picture, V replay: P F SPACE J, C takes the controls"},
};

// Each entry is one row on the screen. Nothing here wraps text, so a long sentence is split by
// hand, and the leading spaces mark the rows that continue it.
constexpr std::array kInstructorNotes{
    HelpLine{kTextColour, "While a line of the instructor's is open the world waits. The wind"},
    HelpLine{kTextColour, "  changes the shorter way round; calm is 000/0. The cursor starts on"},
    HelpLine{kTextColour,
             "  the aircraft and moves 0.25 nm a press; the heading stays unless typed."},
    HelpLine{kTextColour, "A reposition starts the task afresh: the flight from it is graded as a"},
    HelpLine{kTextColour,
             "  new start from there (its time limit too), what came before is drawn."},
    HelpLine{kTextColour, "Every change is marked on the debrief (W, w, R) and in the results; an"},
    HelpLine{kTextColour,
             "  attempt the instructor changed is practice: the book does not count it."},
};

constexpr std::array kInstruments{
    HelpLine{kHeadingColour, "Instruments"},
    HelpLine{kTextColour,
             "DI  heading card; the DME below it shows --.- when the station has none"},
    HelpLine{kTextColour,
             "VOR linear needle, full scale 10 degrees (dots every 2), pegged beyond;"},
    HelpLine{kTextColour,
             "    TO when the course is within 90 degrees of the bearing to the station,"},
    HelpLine{kTextColour, "    FROM otherwise, OFF when the station sends no VOR"},
    HelpLine{kTextColour,
             "ADF fixed card, or RMI whose card turns with the heading; without an NDB"},
    HelpLine{kTextColour, "    it shows NO NDB and no needle"},
    HelpLine{kTextColour,
             "Turn scale with marks at standard rate (3 degrees a second) left and right;"},
    HelpLine{kTextColour,
             "    airspeed in knots, the wind as direction/knots, the stopwatch mm:ss"},
    HelpLine{kTextColour,
             "ILS on the VOR dial: LOC, the localizer's needle (full scale 2.5 degrees,"},
    HelpLine{kTextColour, "    no TO/FROM, the OBS moves nothing) and across it the glideslope's"},
    HelpLine{kTextColour,
             "    (full scale 0.7 degrees, up: the path is above); OFF and GS are flags"},
    HelpLine{kTextColour,
             "Altimeter in the ADF's place where altitude is flown: the hundreds hand, the"},
    HelpLine{kTextColour, "    thousands in its window, the altitude and the vertical speed (VS)"},
    HelpLine{kTextColour, "Failed: the VOR shows OFF, the ADF NO NDB with its needle parked on"},
    HelpLine{kTextColour,
             "    the wing tip, the DME --.-, the DI (and the RMI's card) stops under"},
    HelpLine{kTextColour, "    a red cross: turn by the clock. -FAILHDG or -FAILADF120 in a code"},
    HelpLine{kTextColour,
             "    fails it at the start or 120 s in; the instructor's F4 to F7 at will"},
    HelpLine{kTextColour, "    (an NDB approach: the ADF takes the VOR's place beside it)"},
    HelpLine{kHeadingColour, "What the trainer leaves out"},
    HelpLine{kNoteColour,
             "No terrain, no airspeed error, no bank, no instrument errors: the aircraft"},
    HelpLine{kNoteColour,
             "turns at the rate set and flies at the airspeed set, in the wind given;"},
    HelpLine{kNoteColour,
             "the vertical speed is set directly too: no aircraft performance. An ILS"},
    HelpLine{kNoteColour, "has no back course: behind the localizer's antenna it shows OFF."},
};

// The approaches and the altitude exercises: their keys, the chart's symbols and the numbers.
constexpr std::array kApproachGuide{
    HelpLine{kHeadingColour, "Approaches and altitude"},
    HelpLine{kTextColour,
             "Keypad 9 / 3 set the vertical speed by 100 ft/min (at most 1500), 7 levels"},
    HelpLine{kTextColour,
             "    off; the stick's column sets it too. Keypad 8 / 2: the approach speed."},
    HelpLine{kTextColour,
             "Altitude exercises: level off at the altitude without passing it; descend"},
    HelpLine{kTextColour,
             "    at the rate given; cross a DME fix at the altitude. Lead the level-off"},
    HelpLine{kTextColour, "    by a tenth of the vertical speed: 50 ft at 500 ft/min."},
    HelpLine{kTextColour,
             "The ILS: vectors at 2000 ft to the localizer, the glideslope captured from"},
    HelpLine{kTextColour,
             "    below (about 5 x groundspeed ft/min on its 3 degrees) to the DA, 200 ft."},
    HelpLine{kHeadingColour, "The chart (C on an ILS's clearance)"},
    HelpLine{kTextColour,
             "Plan, north up: final course (solid) from where the vectors join it, the"},
    HelpLine{kTextColour,
             "    runway to scale, the FAF a triangle named by its DME (FAF D6.1), the"},
    HelpLine{kTextColour,
             "    missed approach track dashed with its arrow. Profile: the glideslope"},
    HelpLine{kTextColour, "    dashed, the intercept altitude level to the FAF, the FAF, the DA."},
    HelpLine{kHeadingColour, "The numbers (each with its source on the last pages)"},
    HelpLine{kTextColour,
             "Altitude within 100 ft while level or at a fix (FAA ACS; EASA: height);"},
    HelpLine{kTextColour,
             "    heading 10 deg (ACS) or 5 (EASA); localizer and glideslope 3/4 scale"},
    HelpLine{kTextColour, "    (ACS) or half (EASA); an overshoot of 100 ft and a descent's rate"},
    HelpLine{kTextColour, "    +/- 100 ft/min are the trainer's own."},
    HelpLine{kNoteColour,
             "No terrain, no landing, no aircraft performance: a minimum altitude is a"},
    HelpLine{kNoteColour,
             "    number to keep, an approach ends at the DA or on the missed approach."},
};

// What every code has after its type's fields.
constexpr std::array<std::string_view, 4> kEveryCode{
    "Each code ends in its seed, S0 to S999999, and may add a wind: -WIND270/15 or",
    "  -HIDDENWIND270/15 for one the pilot is not told. Letters in either case.",
    "Then a failure may follow: -FAILHDG, failed from the start, or -FAILADF120,",
    "  failing 120 s in (VOR, ADF, DME or HDG); report one in flight with F.",
};

// The arrivals onto an approach, an option of any approach's code.
constexpr std::array<std::string_view, 22> kArrivals{
    "Arrivals onto any approach (ILS, NDB, VOR, LOC): an option after the weather",
    "  (none)  vectors: the heading and altitude given, onto the final course",
    "  PTL, PTR  a procedure turn: outbound over the FAF, any course reversal on",
    "    the manoeuvring side (left or right of the outbound course) within 10 nm",
    "    of the FAF (-D5 to -D15 for another distance), then the inbound course.",
    "    Taught: the 45/180 (2 minutes outbound, 45 degrees off for 1 minute, 180",
    "    the other way, intercept at 45 degrees); the 80/260 is accepted.",
    "  HOLDL, HOLDR  a hold in lieu of the procedure turn at the FAF, left or",
    "    right turns: the entry its sector calls for, then inbound; over once back",
    "    over the FAF inbound. Judged as a hold's entry and airspace are.",
    "  ARC-D12-R330  the 12 DME arc (D8 to D15) from the 330 radial the shorter",
    "    way round onto the final approach course; judged as an arc's band and",
    "    lead radial are, on the approach's DME (none with an NDB at the FAF).",
    "Each is flown at the intercept altitude, never below it before the FAF",
    "  inbound (the trainer's own); then the approach goes on as from vectors.",
    "A procedure turn is judged (the trainer's own): at most 0.5 nm off the",
    "  manoeuvring side before turning back, within the chart's distance of the",
    "  FAF, established inbound at least 1 nm before it; outbound the final",
    "  course's tolerance (localizer, VOR or NDB); the leg before the turn back",
    "  held on its heading (ACS 10 degrees, EASA 5).",
    "  For example ILS-C180-MISSED-ARC-D12-R090-S4 or, on a VOR approach,",
    "  APP-VOR-C270-MAPSTN-MDA480-INSIGHT-PTL-S5.",
};

// How the grading judges, in the words of its rules.
constexpr std::array<std::string_view, 30> kRules{
    "Direction: a TO course is flown toward the station and passes it (the line",
    "  through it square to the course, crossed within 1 nm); a FROM course away",
    "  from it; a homing reaches the NDB. Flying the reciprocal fails.",
    "Cone: within 0.5 nm of the station nothing is judged, nor counts as on course.",
    "Established: 15 s within tolerance (more than 2 nm from the station, or 0.5 nm",
    "  on a hold's inbound leg); the largest deviation and the time within",
    "  tolerance are judged from the end of those 15 s. Never established fails.",
    "Near the station (within 2 nm) an angle is judged by the distance it means:",
    "  outside only when also 2 nm x tan(limit) off (0.26 nm at 7.5, 0.17 at 5).",
    "Holding airspace (own, after ICAO's construction): the still-air paths of the",
    "  pattern and of the sector's entries (each with its first circuit) at the",
    "  speed flown, widened by 0.5 nm and the wind's drift over the time flown from",
    "  the fix, up to 2 minutes. The ACS asks for the airspace but gives no shape.",
    "Time and distance: the answer against the rule (seconds / degrees changed =",
    "  minutes) on the bearing change as flown and timed; the true time beside it.",
    "Non-precision approaches: the vectors' heading to the final course, altitude",
    "  and speed to the FAF; the final course to the MAP (LOC 75 %/50 % of full",
    "  scale, VOR 7.5/5 degrees, NDB 10 (PTS)/5); the MDA once reached +100 (ACS)/",
    "  +50 (EASA) to the MAP, never below it; own: a step-down's minimum kept to",
    "  its fix, the descent begun within 0.5 nm of the FAF, no turn before the MAP,",
    "  the missed approach begun within 3 s after it. A MAP by time is its place,",
    "  5 nm past the FAF, where the table's time runs out at the groundspeed flown.",
    "Missed approach into the hold: altitude 100 ft, heading to the fix 10 (ACS)",
    "  or 5 (EASA) degrees; then the hold, graded as the hold exercise grades it.",
    "Roles: graded criteria decide the result; advisory ones are shown. A number",
    "  of the trainer's own is graded where a standard names the task, no figure.",
    "Failures: a criterion read off an instrument is judged until it failed, or not",
    "  at all when failed from the start; with the heading indicator failed the",
    "  turns' rate is graded. A failure in flight is reported with F within 30 s;",
    "  after the ADF fails the NDB's VOR is flown to the station, judged as a VOR.",
};

// Any role other than Graded reads as advice.
std::string roleWord(grading::Role role) {
  return role == grading::Role::Graded ? "graded" : "advice";
}

// The source of a criterion's number under `standard`: its row's, or none for one shown only.
std::string criterionSource(const grading::CriterionSpec& spec, grading::Standard standard) {
  // A criterion without a limit has no row to name; the dash keeps its column filled.
  if (!spec.limit) return "-";
  return std::string(shortSourceName(grading::limitFor(*spec.limit, standard).source));
}

// One row of the criteria's table. The fields start at columns 0, 31, 41, 49 and 59, and the
// heading row typed in showHelp is spaced to match, so a width changed here has to be changed
// there too. A name is cut at 30 characters; the other fields are only padded, so a longer source
// would push the rest to the right.
std::string criterionLine(const grading::CriterionSpec& spec) {
  char text[96];
  // The std::string copies give %s a terminated string and live until the call has returned, so
  // the pointers into them hold. A row longer than the buffer is cut at 95 characters.
  std::snprintf(
      text, sizeof text, "%-30.30s %-9s %-7s %-9s %s", std::string(spec.displayName).c_str(),
      criterionSource(spec, grading::Standard::Faa).c_str(), roleWord(spec.faaRole).c_str(),
      criterionSource(spec, grading::Standard::Easa).c_str(), roleWord(spec.easaRole).c_str());
  return text;
}

// One row of the standards' table, with its fields at columns 0, 51, 56, 62 and 68 to match the
// heading row in showHelp. The meaning is cut at 50 characters so that the numbers stay in line.
std::string standardsLine(const grading::StandardsRow& row) {
  // A row that names no standard holds for both.
  const std::string who = row.standard ? std::string(grading::standardName(*row.standard)) : "both";
  char text[96];
  // %g drops trailing zeros, so 10 and 0.75 print as they stand, set to the right in five places.
  std::snprintf(text, sizeof text, "%-50.50s %-4s %5g %-5s %s", std::string(row.meaning).c_str(),
                who.c_str(), row.value, std::string(row.unit).c_str(),
                std::string(shortSourceName(row.source)).c_str());
  return text;
}

int lineTop(const Run& run, int line) {
  return (run.display.adapterKind == Adapter::Vga ? kVgaRowPixels : kOtherRowPixels) *
         (line + kRowsAboveFirstLine);
}

void writeLine(Run& run, int line, int colour, std::string_view text) {
  run.g.setColor(colour);
  run.g.outTextXY(kLeftMargin, lineTop(run, line), text);
}

// Writes the prompt on the given line and waits. False means ESC, and the callers then leave the
// help at once. On the last page both answers lead back to the menu, so its prompt does not
// mention ESC.
bool waitForPage(Run& run, int line, bool last) {
  writeLine(
      run, line, kPageKeyColour,
      last ? "Any key: back to the menu" : "Any key: next page        [ESC] back to the menu");
  return waitForKey(run) != key::kEsc;
}

// The last line a page's text may take, leaving room for its prompt.
int lastTextLine(const Run& run) {
  return (run.g.getMaxY() - kBottomMargin) / (lineTop(run, 1) - lineTop(run, 0)) - 2;
}

// Groups of lines under `heading`, in as many pages as they need: a group that does not fit
// under the last one begins the next page. False once the pilot leaves the help.
bool showPagedGroups(Run& run, std::string_view heading,
                     const std::vector<std::vector<HelpLine>>& groups) {
  const int last = lastTextLine(run);
  // Kept outside the page loop, so each page goes on with the group where the last one stopped.
  std::size_t next = 0;
  // Tested at the end, so that the heading and a prompt appear even when there are no groups.
  do {
    beginFramedScreen(run);
    writeLine(run, 0, kHeadingColour, heading);
    int line = 1;
    for (; next < groups.size(); ++next) {
      const int size = static_cast<int>(groups[next].size());
      // With a bound of 30 and 25 as the next free line, a group of 5 still fits and one of 6
      // waits for the next page. The test on line lets the first group of a page through whatever
      // its size; without it a group taller than the screen would never be written and the loop
      // would not end.
      if (line > 1 && line + size > last) break;
      // An empty row is a gap between groups, so it is dropped when its group opens a page, right
      // under the heading. It still counts in the group's size above.
      for (const HelpLine& help : groups[next])
        if (line > 1 || !help.text.empty()) writeLine(run, line++, help.colour, help.text);
    }
    // The prompt is never the last one here, because showHelp has more pages after each of these
    // lists.
    if (!waitForPage(run, line + 1, false)) return false;
  } while (next < groups.size());
  return true;
}

// Each exercise type's name and code lines, then what every code has after them.
std::vector<std::vector<HelpLine>> codeGroups() {
  // The rows view the type table's own names and help, so nothing is copied and that table has to
  // stay in place while the pages are shown.
  std::vector<std::vector<HelpLine>> groups;
  for (const grading::ExerciseTypeSpec* type : grading::exerciseTypes()) {
    // This reference holds only until groups grows again, which happens at the next type, after
    // the group is filled.
    std::vector<HelpLine>& group = groups.emplace_back();
    group.push_back({type->menuColour, type->name});
    // Empty help lines are skipped, so a type with few of them leaves no gaps in its group.
    for (const std::string_view help : type->help)
      if (!help.empty()) group.push_back({kTextColour, help});
  }
  std::vector<HelpLine>& common = groups.emplace_back();
  common.push_back({kTextColour, ""});
  for (const std::string_view line : kEveryCode)
    common.push_back({kTextColour, line});
  return groups;
}

// The rules, a group each: a rule's first line, then its lines indented under it.
std::vector<std::vector<HelpLine>> ruleGroups() {
  // A rule stays whole on one page because its lines form one group. The one on direction has
  // three rows; the one on the cone stands alone.
  std::vector<std::vector<HelpLine>> groups;
  for (const std::string_view rule : kRules) {
    // A line that does not begin with a space opens a new rule. The test for no groups covers a
    // first line that is indented, where back() would have nothing to return.
    if (groups.empty() || !rule.starts_with(' ')) groups.emplace_back();
    groups.back().push_back({kTextColour, rule});
  }
  return groups;
}

}  // namespace

// Each page starts on a fresh frame with line back at 0, and line then counts the rows as they are
// written. The prompt goes on line + 1, which leaves one row empty above it.
void showHelp(Run& run) {
  beginFramedScreen(run);
  int line = 0;
  writeLine(run, line++, kHeadingColour, "Keys");
  // keyRow gives the row for a key of the trainer's table, so a key added to that table appears
  // here with no change to this page, though the page grows by a row.
  for (const KeyHelp& key : flightKeys())
    writeLine(run, line++, kFlightKeyColour, keyRow(key));
  for (const HelpLine& help : kMoreKeys)
    writeLine(run, line++, help.colour, help.text);
  if (!waitForPage(run, line + 1, false)) return;

  beginFramedScreen(run);
  line = 0;
  writeLine(run, line++, kHeadingColour, "The instructor's keys, in flight");
  for (const KeyHelp& key : instructorKeys())
    writeLine(run, line++, kFlightKeyColour, keyRow(key));
  // An empty row between the keys and the notes on them.
  ++line;
  for (const HelpLine& help : kInstructorNotes)
    writeLine(run, line++, help.colour, help.text);
  if (!waitForPage(run, line + 1, false)) return;

  beginFramedScreen(run);
  line = 0;
  for (const HelpLine& help : kInstruments)
    writeLine(run, line++, help.colour, help.text);
  if (!waitForPage(run, line + 1, false)) return;

  beginFramedScreen(run);
  line = 0;
  for (const HelpLine& help : kApproachGuide)
    writeLine(run, line++, help.colour, help.text);
  if (!waitForPage(run, line + 1, false)) return;

  if (!showPagedGroups(run, "The exercises and their codes", codeGroups())) return;

  beginFramedScreen(run);
  line = 0;
  // The first entry is the page's heading and takes the heading's colour, so the loop below starts
  // at the second.
  writeLine(run, line++, kHeadingColour, kArrivals.front());
  for (std::size_t i = 1; i < kArrivals.size(); ++i)
    writeLine(run, line++, kTextColour, kArrivals[i]);
  if (!waitForPage(run, line + 1, false)) return;

  // As many pages as the criteria need, each leaving room for its prompt.
  const auto criteria = grading::criterionTable();
  // The same bound as for the grouped pages, used here row by row, since each criterion is a
  // single line.
  const int lastCriterionLine = lastTextLine(run);
  // The header advances nothing; the inner loop does. Each page takes at least one criterion as
  // long as the bound is above 2, and that is what ends this loop. An empty table shows no page.
  for (std::size_t next = 0; next < criteria.size();) {
    beginFramedScreen(run);
    writeLine(run, 0, kHeadingColour,
              "What is judged: each criterion, its number's source and its role");
    // Spaced by hand to stand over the columns of criterionLine.
    writeLine(run, 1, kTextColour,
              "criterion                      FAA       role    EASA      role");
    line = 2;
    for (; next < criteria.size() && line < lastCriterionLine; ++next)
      writeLine(
          run, line++,
          criteria[next].faaRole == grading::Role::Graded ? kStandsOutColour : kBackgroundRowColour,
          criterionLine(criteria[next]));
    if (!waitForPage(run, line + 1, false)) return;
  }

  if (!showPagedGroups(run, "How the grading judges", ruleGroups())) return;

  const auto table = grading::standardsTable();
  std::size_t next = 0;
  while (next < table.size()) {
    beginFramedScreen(run);
    writeLine(run, 0, kHeadingColour, "The numbers the grading uses, and where each comes from");
    // Spaced by hand to stand over the columns of standardsLine.
    writeLine(run, 1, kTextColour,
              "what                                               who  value unit  source");
    const int last = (run.g.getMaxY() - kBottomMargin) / (lineTop(run, 1) - lineTop(run, 0)) -
                     kRowsBelowStandards;
    line = 2;
    for (; next < table.size() && line < last; ++next)
      writeLine(run, line++, table[next].standard ? kStandsOutColour : kBackgroundRowColour,
                standardsLine(table[next]));
    // Leaves a row empty between the numbers and the source key.
    ++line;
    for (const std::string_view key : kSourceKey)
      writeLine(run, line++, kTextColour, key);
    // The only prompt that can be the last: it changes its words once the table has run out, and
    // the loop then ends whichever key is pressed.
    if (!waitForPage(run, line + 1, next == table.size())) return;
  }
}

}  // namespace norvane::training
