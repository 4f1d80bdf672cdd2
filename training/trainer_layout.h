// Where the parts of the trainer's panel stand. Its dials sit on the editions' panel anchors;
// its own windows and texts are offsets from those dial centres, kept here as the editions'
// are in sim/panel_layout.h, and the rims and the two text rows above the dials are placed from
// them on the screen at hand. EGA's dials are flatter, so some windows sit closer to the centre.
#pragma once

#include "platform/settings.h"
#include "sim/run.h"

namespace norvane::training {

struct TrainerPanelLayout {
  int rimBeyondDial = 1;  // the rim's radius past the dial radius

  // The two text rows between the map and the dials, each a row of the 8x8 font.
  int textRowStep = 9;
  int textRowsHeight = 17;

  // The VOR face's unit, a sixth of its rim radius: dots every unit, full scale at five.
  int vorDotsInRim = 6;

  // The small texts inside the heading and ADF dials below their centre, a row apart.
  int lowerTextTop = 40;
  int lowerTextStep = 10;
  int dmeNumberLeft = -16;
  int dialLabelLeft = -12;  // "DME", "ADF", "RMI"

  // The heading readout's window at the top of the heading card, under the lubber line's foot
  // (one pixel below the long ticks' top), wide for three digits and their margins.
  int readoutLeft = -13;
  int readoutRight = 12;
  int readoutBelowTicks = 1;
  int readoutHeight = 9;

  // The flag and OBS windows inside the VOR dial, from its centre.
  int vorWindowLeft = 30;
  int vorFlagTop = -30;  // above the centre
  int vorFlagRight = 61;
  int vorOffLeft = 34;  // "OFF" is one letter shorter than "FROM" and " TO "
  int vorOffRight = 57;
  int vorObsTop = 20;
  int vorObsRight = 53;
  int vorObsLabelBelow = 10;  // "OBS" under the course

  // "NO NDB" across the ADF dial where its needle would be, at the VOR flag's height.
  int adfFlagTop = -30;
  int adfFlagLeft = -24;
  int adfFlagRight = 23;

  // The turn scale's L and R, from the standard-rate marks.
  int turnLeftLetter = -12;
  int turnRightLetter = 5;
};

constexpr TrainerPanelLayout trainerPanelLayout(Adapter adapter) {
  TrainerPanelLayout layout;
  switch (adapter) {
    case Adapter::Vga:
      break;
    case Adapter::Hercules:
      layout.rimBeyondDial = 2;
      layout.lowerTextTop = 30;
      break;
    default:  // EGA
      layout.rimBeyondDial = 2;
      layout.lowerTextTop = 30;
      layout.vorFlagTop = -20;
      layout.adfFlagTop = -20;
      layout.vorObsTop = 10;
      break;
  }
  return layout;
}

// The rims and the text rows on this screen, in pixels.
struct TrainerPanelPlaces {
  int rimRadius;
  int rimHeight;  // the rim's half height on the screen
  int row1Y;      // the two text rows between the map and the dials
  int row2Y;
  int vorDot;  // the VOR face's unit
};

TrainerPanelPlaces trainerPanelPlaces(const Run& run);

}  // namespace norvane::training
