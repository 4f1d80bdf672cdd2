// The closing text written on the text screen when the program ends.
#pragma once

#include "sim/run.h"

namespace norvane {

// Writes one stored line, unscrambling it one character at a time, and ends the line.
void writeExitLine(Run& run, const ScrambledLine& line);

void writeClosingText(Run& run);

}  // namespace norvane
