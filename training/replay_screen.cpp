/*
 * Plays a flight log back on the trainer's panel and map until the pilot leaves or takes over. The
 * loop reads at most one key a turn into ReplayControl, looks up the logged state at the resulting
 * position, draws it, then lets the control advance. Event times become pass numbers by one shared
 * rounding, which serves both the jumps and the caption.
 */
#include "training/replay_screen.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "sim/display.h"
#include "training/flight_screen.h"
#include "training/replay_control.h"
#include "training/text_screens.h"
#include "training/trainer_keys.h"

namespace norvane::training {
namespace {

// `reached`: the events the last jump reached, named in the caption until the next key.
std::string replayCaption(const ReplayControl& control, const std::string& reached) {
  const std::int64_t seconds = control.position() / kPassesPerSecond;
  char text[128];
  std::snprintf(text, sizeof text, "REPLAY %s %02d:%02d  %s%sP F SPACE J C ESC",
                control.paused() ? "PAUSED"
                                 : (control.speed() == 1   ? "1X"
                                    : control.speed() == 4 ? "4X"
                                                           : "16X"),
                static_cast<int>(seconds / 60), static_cast<int>(seconds % 60), reached.c_str(),
                reached.empty() ? "" : "  ");
  return text;
}

std::int64_t passOf(const grading::Event& event) {
  return std::llround(event.time * kPassesPerSecond);
}

// The events marked at `pass`, in capitals, joined by "+"; empty when none is.
std::string eventsAt(const grading::Grade& grade, std::int64_t pass) {
  std::string names;
  for (const grading::Event& event : grade.events) {
    // J stops on a pass made by passOf, so comparing through it again matches exactly; several
    // events can share one pass.
    if (passOf(event) != pass) continue;
    if (!names.empty()) names += " + ";
    for (const char c : grading::eventName(event.kind))
      names += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return names;
}

}  // namespace

std::optional<HandOver> replayFlight(Run& run, const grading::Exercise& exercise,
                                     grading::Standard standard, AdfCard card, const FlightLog& log,
                                     const grading::Grade& grade, const ReplayWatcher& watcher,
                                     bool headingReadout) {
  // Leaves before touching the screen; the caller gets the same answer as for ESC.
  if (log.states.empty()) return std::nullopt;
  run.machine.showKeyScreen(kReplayKeyScreen);
  std::vector<std::int64_t> marks;
  for (const grading::Event& event : grade.events)
    marks.push_back(passOf(event));
  ReplayControl control(log.lastPass, marks);
  // The track as a point a flight second, the way the live track was sampled.
  grading::Polyline everySecond;
  // Index n holds the position at second n, which the growing track below relies on.
  for (std::int64_t pass = 0; pass <= log.lastPass; pass += kPassesPerSecond)
    everySecond.push_back(stateAtPass(log, pass).aircraft.position);

  clearWholeScreen(run);
  FlightScreen screen(run, exercise, standard, card);
  // A reposition's jump falls before the first whole second at or after it.
  std::vector<std::size_t> jumps;
  // Rounds up to whole seconds: a reposition at 12.5 s breaks the line before point 13, one at
  // exactly 12 s before point 12.
  for (const grading::InstructorChange& change : log.instructorChanges)
    if (change.kind == grading::ChangeKind::Reposition)
      jumps.push_back(static_cast<std::size_t>(
          (std::llround(change.time * kPassesPerSecond) + kPassesPerSecond - 1) /
          kPassesPerSecond));
  screen.breakTrackBefore(std::move(jumps));
  screen.drawPanel();
  screen.showHeadingReadout(headingReadout);
  grading::Polyline track;
  std::string reached;
  for (;;) {
    if (run.machine.keyPressed()) {
      const std::uint8_t code = readPlainKey(run);
      const ReplayRequest request = control.key(code);
      // Must follow key(), which has by then moved the position to the mark; any other key clears
      // the names.
      reached = code == 'J' ? eventsAt(grade, control.position()) : "";
      switch (request) {
        case ReplayRequest::Back:
          return std::nullopt;
        case ReplayRequest::TakeOver: {
          HandOver handOver{stateAtPass(log, control.position()), control.position()};
          // The logged pass count, pause and end request belong to the replayed flight; left as
          // they are, they would carry into the new one.
          handOver.state.passes = 0;
          handOver.state.paused = false;
          handOver.state.endRequested = false;
          return handOver;
        }
        case ReplayRequest::None:
          break;
      }
    }
    const TrainerState state = stateAtPass(log, control.position());
    const std::size_t seconds = static_cast<std::size_t>(control.position() / kPassesPerSecond);
    // Rebuilt each time because P at the end goes back to pass 0, where the track must shrink
    // again. At 75 s it holds 76 points, second 0 included.
    track.assign(everySecond.begin(), everySecond.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                seconds + 1, everySecond.size())));
    screen.draw(state, replayCaption(control, reached), &track);
    if (watcher) watcher(state);
    run.machine.endPass();
    // Advancing after drawing lets pass 0 be seen before the replay moves.
    control.pass();
  }
}

}  // namespace norvane::training
