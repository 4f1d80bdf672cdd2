// What an instructor changed during a flight: the wind, what the panel shows of it, or the
// aircraft's place. Each change is kept with the track, marked on the debrief, named in the
// results line, and makes the attempt one the book's progress leaves out; a reposition also
// begins a fresh phase, graded as a new start of the exercise's task from the new place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/geometry.h"
#include "grading/instrument_failures.h"

namespace norvane::grading {

enum class ChangeKind {
  Wind,         // a new wind at once
  GradualWind,  // a new wind reached over kGradualWindSeconds
  WindShown,    // the panel shows the wind from then on
  WindHidden,   // the panel hides it from then on
  Reposition,   // the aircraft put at a new place with a new heading
};

// The word a flight log keeps the kind by, and the kind of a word (none for one unknown).
std::string_view changeKindWord(ChangeKind kind);
std::optional<ChangeKind> changeKindOfWord(std::string_view word);

// How long a gradual wind change takes to reach its new wind.
inline constexpr double kGradualWindSeconds = 60;

struct InstructorChange {
  double time = 0;  // flight seconds of the change
  ChangeKind kind = ChangeKind::Wind;
  Position place;      // the aircraft's place then; for a reposition the new one
  double heading = 0;  // for a reposition, the new heading (degrees true)
  Wind wind;           // for a wind change, the wind set
  friend bool operator==(const InstructorChange&, const InstructorChange&) = default;
};

// What the results line says of the change: "wind 270/25 at once at 1:05",
// "reposition heading 090 at 2:10".
std::string changeText(const InstructorChange& change);

// What the results line says of an instrument the instructor's key failed or restored: "VOR
// failed at 1:05", "heading indicator restored at 3:40".
std::string failureKeyText(const FailureChange& change);

// The flight second the last reposition of `changes` put the aircraft anew; none without one.
std::optional<double> lastRepositionTime(const std::vector<InstructorChange>& changes);

}  // namespace norvane::grading
