// The two editions of the simulator share one implementation; what an edition lacks is decided
// here, once, by the constants of the edition.
#pragma once

#include <span>
#include <string_view>

#include "sim/scrambled_text.h"

namespace norvane {

struct TitleRow {
  int row;
  int colour;
  std::string_view text;
};

struct StoredRow {
  int row;
  int colour;
  ScrambledLine line;
};

struct Edition {
  std::string_view title;  // product, version, maker and year
  std::span<const TitleRow> helpRows;
  std::span<const StoredRow> storedRows;  // the title screen's scrambled rows
  bool hasScript;                         // commands come from DEMO.NRV, not the keyboard
  bool hasWind;                           // wind commands, drift and the wind indicator
  bool hasNdbSelection;                   // three NDBs and the N command
  bool hasStatusRow;                      // message line and switch boxes
  bool hasRecorder;                       // record, view, erase, track
  bool hasMarks;                          // marks F1-F8 and the marks file
  bool hasOmniLine;                       // the selected course drawn on the map
  bool hasAircraftSwitch;                 // the A command
};

const Edition& demoEdition();
const Edition& simEdition();
const Edition& trainerEdition();

}  // namespace norvane
