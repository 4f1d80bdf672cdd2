// The sources of the grading's numbers in short, for tables that keep to one line a row.
#pragma once

#include <array>
#include <string_view>

#include "grading/standards.h"

namespace norvane::training {

// "FAA ACS", "FAA PTS", "EASA test", "ICAO", "own".
std::string_view shortSourceName(grading::Source source);

// What each short name stands for, a line each, for a key under such a table.
inline constexpr std::array<std::string_view, 3> kSourceKey{
    "FAA ACS: FAA instrument rating Airman Certification Standards; FAA PTS: the",
    "FAA's earlier practical test standards; EASA test: EASA instrument rating",
    "skill test; ICAO: procedure rules (holding); own: the trainer's own choice"};

}  // namespace norvane::training
