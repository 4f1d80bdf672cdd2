// The simulation state: one plain struct, owned by one run. Every routine of the flight reads
// and writes it; the order of the main loop is what keeps it consistent.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim/points.h"

namespace norvane {

// A snapshot the pilot can return to, in the field order of the marks file.
struct Mark {
  double thrust = 0;
  double obs = 90;
  double heading = 270;
  double x = 50;
  double y = 0;
  double windDirection = 360;
  double windSpeed = 0;
};

struct FlightSample;  // recorder list node

// The VOR indicator's flag window. The letters are what a state dump prints; any other value
// writes an empty window.
enum class NavFlag : char {
  From = 'f',
  To = 't',
  Nav = 'n',    // too close to the station for a bearing
  Unset = ' ',  // nothing written yet
};

struct AircraftState {
  double aircraftX = 50;  // map pixels from the map origin, x right
  double aircraftY = 0;   // y down
  // Direction angle: moves at screen angle heading + 90. The pilot reads it 180 degrees away,
  // on a map with north at the top: pilotHeading() in sim/pilot_heading.h.
  double heading = 270;
  double turnRate = 0;  // degrees per pass
  double thrust = 0;    // map pixels per pass along the heading
};

struct RadioState {
  std::array<double, 4> ndbX{0, 0, 400, 0};  // index 1..3; 0 unused
  std::array<double, 4> ndbY{0, 0, -100, 0};
  int selectedNdb = 1;
  double radial = 0;
  double stationDistance = 0;
  double relativeBearing = 0;
  double obs = 90;
  double cdiAngle = 0;
  NavFlag navFlag = NavFlag::From;
};

struct WindState {
  double windDirection = 360;
  double windSpeed = 0;
};

struct ControlState {
  bool keyboardControl = true;
  bool joystickControl = false;
  std::int16_t joyCentreX = 0;
  std::int16_t joyCentreY = 0;
  std::int16_t leverCentre = 0;
  double leverThrust = 0;
};

struct SwitchState {
  bool quitRequested = false;
  bool omniOn = false;
  bool omniLineSynced = true;
  bool trackOn = false;
  bool aircraftOn = true;
};

struct RecorderState {
  bool recording = false;
  bool viewing = false;
  FlightSample* flightHead = nullptr;
  FlightSample* flightCursor = nullptr;
};

struct ScriptState {
  std::uint16_t scriptWait = 0;
  std::uint8_t commandCode = 0;
  // The script has no further item: missing, unreadable or read to its end.
  bool scriptExhausted = false;
  std::string caption;  // the caption on the screen
};

// What each instrument last drew, so it redraws only on change.
struct AdfMemory {
  std::array<Point, 5> adfNeedle{};  // 1..4: tip, tail, barbs
  std::array<Point, 5> adfNeedleOld{};
  std::int16_t adfDrawnBearing = 0;
};

struct VorMemory {
  Point vorNeedleEnd;
  Point vorNeedleEndOld;
  double cdiShown = 0;
  NavFlag navFlagShown = NavFlag::Unset;
  double obsShown = 0;
};

struct DiMemory {
  double diCardHeading = 270;
};

struct DmeMemory {
  double dmeShown = 0;
};

struct WindMemory {
  std::array<Point, 5> windArrow{};
  std::array<Point, 5> windArrowOld{};
  double windDirShown = 0;
  double windSpeedShown = -1;
};

struct ThrustTurnMemory {
  std::int16_t speedBarShown = 0;
  std::int16_t turnMarkerShown = 0;
};

struct MapAircraftMemory {
  std::int16_t mapAircraftX = 0;
  std::int16_t mapAircraftY = 0;
  std::array<Point16, 17> mapAircraft{};  // 1..16
  std::array<Point16, 17> mapAircraftOld{};
  double mapAircraftScale = 0.0005859375;  // 0.6 / 1024
};

struct SimulationState {
  AircraftState aircraft;
  RadioState radio;
  WindState wind;
  ControlState controls;
  SwitchState switches;
  RecorderState recorder;
  ScriptState script;
  std::array<Mark, 9> marks{};  // 1..8 for F1..F8
  AdfMemory adf;
  VorMemory vor;
  DiMemory di;
  DmeMemory dme;
  WindMemory windIndicator;
  ThrustTurnMemory thrustTurn;
  MapAircraftMemory mapAircraft;
};

}  // namespace norvane
