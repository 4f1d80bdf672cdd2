// The debrief: the map zoomed to the flight with the flown track, the ideal path and its
// tolerance band and the marks of what happened; the table of every criterion; the result.
#pragma once

#include <string>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/track.h"
#include "sim/run.h"

namespace norvane::training {

// D the page of charts and coaching, V the replay, S the debrief saved as a picture.
enum class DebriefAction { Again, NewOfType, Menu, Details, Replay, Save };

// The line under the table: where the result and its flight log were kept, or why not.
struct DebriefNote {
  std::string text;
  bool failure = false;  // something was not kept, or not known to be safe
};

// How the map and the strip charts mark an event: its letter and colour.
struct EventMark {
  char letter;
  int colour;
};
EventMark eventMark(grading::EventKind kind);

DebriefAction showDebrief(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                          const grading::Track& track, const grading::Grade& grade,
                          const DebriefNote& note);

}  // namespace norvane::training
