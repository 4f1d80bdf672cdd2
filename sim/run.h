// One run of the program: the machine it runs on, its edition, and everything the routines of
// the flight share. A test builds a fresh run on a headless machine in one line.
//
// The editions' flight state is only named here: the trainer keeps its own state and draws
// through the rest of the run, so a change to sim/state.h recompiles only the routines of the
// editions that read it.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"
#include "platform/random_generator.h"
#include "sim/degree_tables.h"
#include "sim/display.h"
#include "sim/edition.h"
#include "sim/panel_anchors.h"
#include "sim/title_memory.h"

namespace norvane {

struct SimulationState;

struct Run {
  Run(Machine& machine, const Edition& edition);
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

 private:
  std::unique_ptr<SimulationState> ownedState_;

 public:
  SimulationState& state;  // sim/state.h
  RandomGenerator random;
  // Where DEMO.NRV is read from: the current folder's, or an installed one.
  std::string demoScriptName = "DEMO.NRV";
  std::unique_ptr<RecordFile> demoScript;  // DEMO.NRV, nullptr when it could not be opened
};

}  // namespace norvane
