// What an exercise type is, declared in one place a type: the words of its code and how its
// fields read and write, what its seed draws, where its flight starts and how long it may take,
// what its clearance says, how it is graded and charted, its line in the menu and the answer
// its pilot gives. Everything that differs between types asks its descriptor; a new type is a
// file pair that defines one, an enumerator of `ExerciseType` and a row of the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grading/criterion_table.h"
#include "grading/exercise.h"
#include "grading/standards.h"

namespace norvane::grading {

class CodeFields;
class SeededDraws;
class ChartMaker;
class TaskWatch;
struct Assessment;
struct IdealPath;
struct StripChart;
struct Track;

// What the pilot enters during the flight, beside flying it: nothing, the radial set on the
// OBS (ENTER), or minutes typed in.
enum class PilotAnswer { None, Radial, Minutes };

struct ExerciseTypeSpec {
  ExerciseType type;
  std::string_view name;          // "VOR radial"
  std::string_view codeWord;      // the code's first field: "VOR"
  std::string_view codeExamples;  // how its codes look, for the message on a bad code
  std::string_view menuLine;      // after the menu's "1 - "
  // What its code spells, for the help screen: one or two lines of at most kHelpLineWidth.
  std::array<std::string_view, 2> help;
  int menuColour;  // a name of platform/palette.h
  PilotAnswer answer;
  CriterionId mainCriterion;  // the value the book's trend follows

  // The code: the fields after its word and before the seed, read and written back.
  void (*readFields)(CodeFields& fields, Exercise& exercise);
  std::string (*writeFields)(const Exercise& exercise);  // "VOR-R045-TO-I60"

  // The draws: what a random exercise spells, the station's kind, the start and time limit.
  void (*drawSpelled)(Exercise& exercise, SeededDraws& draws, const RandomOptions& options);
  StationKind (*stationKind)(const Exercise& exercise);
  void (*placeStart)(Exercise& exercise, SeededDraws& draws);
  // A fresh exercise from `seed` that asks of the pilot what `failed` asked.
  Exercise (*reviewLike)(const Exercise& failed, std::uint32_t seed, const RandomOptions& options);

  // The clearance's sentences of the task (the wind and the time limit follow them).
  std::vector<std::string> (*taskSentences)(const Exercise& exercise);

  Assessment (*assess)(const Exercise& exercise, Standard standard, const Track& track);
  IdealPath (*planned)(const Exercise& exercise, Standard standard);
  std::vector<StripChart> (*charts)(const ChartMaker& maker);

  // Whether the task is done, followed as the flight goes on (`task_watch.h`). A type without
  // one has its whole track assessed each time it is asked: the same answer, at a cost that
  // grows with the flight.
  std::unique_ptr<TaskWatch> (*watchTask)(const Exercise& exercise, Standard standard) = nullptr;
};

inline constexpr std::size_t kHelpLineWidth = 78;

// Every type, in the menu's order.
std::span<const ExerciseTypeSpec* const> exerciseTypes();

const ExerciseTypeSpec& exerciseTypeSpec(ExerciseType type);

}  // namespace norvane::grading
