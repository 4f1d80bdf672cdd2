#include "clearance_screen.h"

#include <string>

#include "platform/keys.h"
#include "training/menu_screen.h"
#include "training/text_screens.h"

namespace norvane::training {

namespace {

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
  }
  return station.name;
}

}  // namespace

bool showClearance(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                   AdfCard card) {
  beginFramedScreen(run);
  writeRow(run, 2, 14, "Clearance: " + std::string(grading::exerciseTypeName(exercise.type)));
  int row = 4;
  for (const std::string& line : grading::clearanceText(exercise))
    writeRow(run, row++, 15, line);
  ++row;
  for (const grading::Station& station : exercise.stations)
    writeRow(run, row++, 3, stationLine(station));
  ++row;
  writeRow(run, row++, 7, "Graded by the " + std::string(standardLongName(standard)));
  writeRow(run, row++, 7,
           card == AdfCard::Rmi ? "The ADF needle is on an RMI" : "The ADF has a fixed card");
  ++row;
  writeRow(run, row++, 7, "Exercise code:");
  writeRow(run, row, 14, grading::exerciseCode(exercise));
  writeRow(run, 25, 10, "Select [ENTER] to fly, [ESC] back to the menu");
  for (;;) {
    const std::uint8_t code = waitForKey(run);
    if (code == key::kEnter) return true;
    if (code == key::kEsc) return false;
  }
}

}  // namespace norvane::training
