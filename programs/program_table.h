// Every program by its name, for the build that holds them all in one module (the browser
// page) and chooses one at start.
#pragma once

#include <span>
#include <string_view>

#include "platform/machine.h"

namespace norvane {

struct ProgramEntry {
  std::string_view name;
  std::string_view title;  // what the start page offers it as
  // The whole process of the program: its arguments after the name, its display backend.
  int (*run)(int argc, char** argv, const BackendMaker& makeWindow);
};

std::span<const ProgramEntry> programTable();

// The program of that name, or nullptr.
const ProgramEntry* findProgram(std::string_view name);

}  // namespace norvane
