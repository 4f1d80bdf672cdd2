/*
 * Shows one exercise's clearance and waits for the pilot to fly it or go back. showClearance has
 * the page drawn from the top down with one running row number, then reads keys until ENTER
 * returns true or ESC returns false. Nothing is kept between calls: the exercise, standard and
 * card passed in decide the whole page.
 */
#include "clearance_screen.h"

#include <string>

#include "platform/keys.h"
#include "training/approach_chart.h"
#include "training/menu_screen.h"
#include "training/text_screens.h"

namespace norvane::training {

namespace {

constexpr int kTitleRow = 2;
constexpr int kFirstClearanceRow = 4;
constexpr int kKeysRow = 25;
constexpr int kClearanceColour = kWhite;
constexpr int kStationColour = kCyan;
constexpr int kCodeColour = kYellow;
constexpr std::uint8_t kChartKey = 'C';

std::string stationLine(const grading::Station& station) {
  switch (station.kind) {
    case grading::StationKind::VorDme:
      return station.name + ": VOR/DME";
    case grading::StationKind::Ndb:
      return station.name + ": NDB";
    case grading::StationKind::VorDmeNdb:
      return station.name + ": VOR/DME and NDB at one place";
    case grading::StationKind::Vor:
      return station.name + ": VOR without DME";
    case grading::StationKind::Ils:
      return station.name + ": ILS with DME at the threshold";
    case grading::StationKind::Localizer:
      return station.name + ": localizer with DME at the threshold";
  }
  // Reached by a kind outside the cases above; the bare name still gives a line.
  return station.name;
}

// The rows follow from the text: n clearance lines and m stations put the exercise code on row 10
// + n + m, so 5 lines and 2 stations end on row 17. The keys stay on their fixed row.
void drawClearance(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                   AdfCard card) {
  beginFramedScreen(run);
  writeRow(run, kTitleRow, kScreenTitleColour,
           "Clearance: " + std::string(grading::exerciseTypeName(exercise.type)));
  int row = kFirstClearanceRow;
  for (const std::string& line : grading::clearanceText(exercise))
    writeRow(run, row++, kClearanceColour, line);
  ++row;
  for (const grading::Station& station : exercise.stations)
    writeRow(run, row++, kStationColour, stationLine(station));
  ++row;
  writeRow(run, row++, kScreenTextColour,
           "Graded by the " + std::string(standardLongName(standard)));
  writeRow(run, row++, kScreenTextColour,
           card == AdfCard::Rmi ? "The ADF needle is on an RMI" : "The ADF has a fixed card");
  ++row;
  writeRow(run, row++, kScreenTextColour, "Exercise code:");
  writeRow(run, row, kCodeColour, grading::exerciseCode(exercise));
  writeRow(run, kKeysRow, kScreenKeysColour,
           hasApproachChart(exercise)
               ? "Select [ENTER] to fly, [C] the chart, [ESC] back to the menu"
               : "Select [ENTER] to fly, [ESC] back to the menu");
}

}  // namespace

bool showClearance(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                   AdfCard card) {
  drawClearance(run, exercise, standard, card);
  for (;;) {
    const std::uint8_t code = waitForKey(run);
    if (code == key::kEnter) return true;
    if (code == key::kEsc) return false;
    // The same test as for the keys' line, so C works just when the page offers it.
    if (code == kChartKey && hasApproachChart(exercise)) {
      drawApproachChart(run, exercise);
      // The key is dropped: ENTER or ESC here closes the chart and neither flies nor leaves.
      waitForKey(run);
      drawClearance(run, exercise, standard, card);
    }
  }
}

}  // namespace norvane::training
