// The words every type's clearance is made of: the station as the pilot's chart names it and a
// heading or course in three digits.
#pragma once

#include <string>

#include "grading/exercise.h"

namespace norvane::grading {

// "KORVA VOR/DME", "KORVA NDB", "KORVA VOR/DME and NDB", "KORVA VOR (no DME)", "KORVA ILS/DME",
// "KORVA LOC/DME".
std::string stationLabel(const Station& station);

// "090": a heading or course, 360 for north.
std::string headingText(double degrees);

}  // namespace norvane::grading
