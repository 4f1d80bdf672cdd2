// The instructor's station in flight, on function keys the flight itself never reads: F2 sets a
// new wind at once, F3 one reached gradually, F8 puts the aircraft at a place picked on the map
// with a heading, F9 shows or hides the wind on the panel. While a line of it is open the world
// waits, so the student loses no flight time to the instructor's typing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/instructor_change.h"
#include "platform/keys.h"
#include "training/trainer_state.h"

namespace norvane::training {

inline constexpr std::uint8_t kWindAtOnceScan = key::kScanF1 + 1;   // F2
inline constexpr std::uint8_t kGradualWindScan = key::kScanF1 + 2;  // F3
inline constexpr std::uint8_t kRepositionScan = key::kScanF1 + 7;   // F8
inline constexpr std::uint8_t kWindShownScan = key::kScanF1 + 8;    // F9

// An arrow key moves the reposition's cursor this far on the map.
inline constexpr double kCursorStepNm = 0.25;

// One pass of a gradual wind change under way: the wind turns the shorter way round and its
// speed goes evenly from the change's start to its goal, which it reaches exactly.
void stepGradualWind(TrainerState& state);

// Whether the panel hides the wind: as the exercise's clearance says, unless the instructor
// turned it the other way.
bool windHiddenOnPanel(const grading::Exercise& exercise, const TrainerState& state);

class InstructorStation {
 public:
  // `mapArea`: the world the map shows, which the cursor never leaves.
  InstructorStation(const grading::Exercise& exercise, grading::Area mapArea)
      : exercise_(exercise), mapArea_(mapArea) {}

  // Whether one of the station's lines is open: it takes every key and the world waits.
  bool open() const { return entry_ != Entry::None; }

  // An extended key by its scan code; whether it was one of the station's. F9 changes the state
  // at once, giving the change made; the others open their line.
  bool takeScanKey(TrainerState& state, std::uint8_t scan,
                   std::optional<grading::InstructorChange>& change);

  // A key while a line is open (`scan` for an extended key, else `code`): the change made when
  // it was ENTER on a sound entry; nothing otherwise.
  std::optional<grading::InstructorChange> takeKey(TrainerState& state, std::uint8_t code,
                                                   std::optional<std::uint8_t> scan);

  // What the map's caption says while a line is open.
  std::string caption() const;

  // Where the aircraft would be put, while the reposition's line is open.
  std::optional<Aircraft> cursor() const;

 private:
  enum class Entry { None, WindAtOnce, GradualWind, Reposition };

  std::optional<grading::InstructorChange> enter(TrainerState& state);
  std::optional<grading::InstructorChange> setWind(TrainerState& state);
  std::optional<grading::InstructorChange> reposition(TrainerState& state);
  void moveCursor(std::uint8_t scan);

  const grading::Exercise& exercise_;
  grading::Area mapArea_;
  Entry entry_ = Entry::None;
  std::string typed_;
  bool refused_ = false;  // the last ENTER found the entry unsound
  Aircraft cursor_;
};

}  // namespace norvane::training
