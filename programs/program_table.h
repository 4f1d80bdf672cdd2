// Every program by its name, for the build that holds them all in one module (the browser
// page) and chooses one at start, with the keys each program reads on each of its screens.
#pragma once

#include <span>
#include <string_view>

#include "platform/machine.h"

namespace norvane {

// A key as the page's on-screen pad offers it: its name as NORVANE_KEYS reads it ("KP4",
// "ENTER", "N") and what it does there, in a few words.
struct PadKey {
  std::string_view name;
  std::string_view does;
};

// The keys that matter on one of the program's screens, in the order the pad shows them.
struct PadScreen {
  std::string_view name;
  std::span<const PadKey> keys;
};

struct ProgramEntry {
  std::string_view name;
  std::string_view title;  // what the start page offers it as
  // The whole process of the program: its arguments after the name, its display backend.
  int (*run)(int argc, char** argv, const BackendMaker& makeWindow);
  std::span<const PadScreen> screens;  // the first is the one a start shows
};

std::span<const ProgramEntry> programTable();

// The program of that name, or nullptr.
const ProgramEntry* findProgram(std::string_view name);

}  // namespace norvane
