// The trainer's panel below the map, in the editions' layout: the heading indicator with the DME
// on the left, the VOR in the middle, the ADF or RMI on the right, and above them the turn
// indicator and the readouts of airspeed, wind and stopwatch. Each part is redrawn whole, in its
// own box, only when what it shows has changed; the heading indicator's turning card and its DME
// figures are taken off and drawn again by themselves.
#pragma once

#include <optional>
#include <string>

#include "sim/run.h"
#include "training/radio_readings.h"
#include "training/trainer_state.h"

namespace norvane::training {

enum class AdfCard { Fixed, Rmi };

// What the panel shows, in the units it is drawn in: two readings that draw the same picture
// compare equal.
struct PanelReadings {
  int heading = 0;     // whole degrees, 0 up to 359
  int dmeTenths = -1;  // tenths of a nm; -1 without a DME
  VorFlag vorFlag = VorFlag::Off;
  int vorNeedle = 0;  // pixels right of the centre
  int obs = 360;
  int adfNeedle = 90;       // whole degrees relative to the nose
  bool ndbReceived = true;  // false: the station sends no NDB; the ADF shows NO NDB, no needle
  int turnMarker = 0;       // pixels right of the centre of the turn scale
  int airspeed = 90;
  bool windHidden = false;
  int windFrom = 0;
  int windKnots = 0;
  int stopwatchSeconds = 0;
  bool stopwatchRunning = false;
  std::string station;          // the selected station's name and what it sends
  bool headingReadout = false;  // the heading in three digits over its indicator
  // An ILS on the VOR dial: the localizer's needle (vorFlag To while it is received, as it
  // shows no TO or FROM) and the glideslope's.
  bool localizer = false;
  bool glideslopeReceived = false;
  int glideslopeNeedle = 0;  // pixels up from the centre: the path lies above
  // Where altitude is flown, the altimeter takes the ADF's place.
  bool altimeter = false;
  int altitude = 0;       // whole feet
  int verticalSpeed = 0;  // feet a minute, to the nearest 10
  // Failed instruments: the heading indicator stopped (`heading` where it stopped, under a red
  // mark), the ADF's needle parked (`adfNeedle` kParkedAdfNeedle) with NO NDB.
  bool headingFailed = false;
  bool adfFailed = false;
  // A locator approach flies the ADF with the altimeter: the ADF takes the VOR's place.
  bool adfInVorPlace = false;

  bool operator==(const PanelReadings&) const = default;
};

// What the heading indicator drew of the parts that change while it turns.
struct HeadingDialMemory {
  Framebuffer face;  // the screen with the dial's face and rim, before anything on them
  LineRuns card;     // the card's ticks and labels
  LineRuns dme;      // the DME figures
};

struct PanelMemory {
  bool drawn = false;  // nothing of the panel is on the screen yet
  PanelReadings shown;
  HeadingDialMemory headingDial;
};

// The readings of this pass, placed for this screen.
// `ils` is what the station sends when it is an ILS.
PanelReadings readPanel(const Run& run, const TrainerState& state, const grading::Station& station,
                        const std::optional<grading::Ils>& ils, bool windHidden);

// Computes the panel anchors for the open mode; the screen is cleared below the map.
void drawTrainerPanel(Run& run, PanelMemory& memory);
// Redraws each part whose reading changed, in copy mode.
void updateTrainerPanel(Run& run, PanelMemory& memory, const PanelReadings& readings, AdfCard card);

// The pixels the VOR needle moves for a full-scale deflection on this screen.
int vorFullScalePixels(const Run& run);

}  // namespace norvane::training
