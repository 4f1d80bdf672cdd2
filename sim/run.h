// One run of the program: the machine it runs on, its edition, and everything the routines of
// the flight share. A test builds a fresh run on a headless machine in one line.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"
#include "platform/random_generator.h"
#include "sim/degree_tables.h"
#include "sim/display.h"
#include "sim/edition.h"
#include "sim/panel_anchors.h"
#include "sim/state.h"
#include "sim/title_memory.h"

namespace norvane {

struct Run {
  Run(Machine& machine, const Edition& edition)
      : machine(machine), g(machine.graphics()), edition(edition) {}
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Machine& machine;
  Graphics& g;
  const Edition& edition;

  Display display;
  DegreeTables tables;
  TitleMemory title;
  PanelAnchors panel;
  SimulationState state;
  RandomGenerator random;
  // Where DEMO.NRV is read from: the current folder's, or an installed one.
  std::string demoScriptName = "DEMO.NRV";
  std::unique_ptr<RecordFile> demoScript;  // DEMO.NRV, nullptr when it could not be opened
};

}  // namespace norvane
