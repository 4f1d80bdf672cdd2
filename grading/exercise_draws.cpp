#include "grading/exercise_draws.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "grading/exercise_type.h"
#include "grading/seeded_draws.h"

namespace norvane::grading {
namespace {

// Station names: invented, pronounceable, and none a real navaid's identifier.
constexpr std::array<std::string_view, 12> kStationNames{"ARVEN", "BELTA", "CORIN", "DUNMO",
                                                         "ELSKE", "FARNE", "GORSA", "HALTA",
                                                         "ISKRA", "JOLBE", "KARNO", "LUVEN"};

constexpr double kLeastAirspeed = 90;
constexpr double kAirspeedStep = 10;
constexpr int kAirspeedSteps = 3;

constexpr double kWindDirectionStep = 10;
constexpr double kWindSpeedStep = 5;
constexpr int kMostWindSteps = 4;

// The free values drawn for what a code spells and those drawn for the flight come from
// separate streams, so that spelling a value in the code never changes the others; each type
// has streams of its own, so one seed gives unlike exercises of different types.
std::uint64_t spelledStream(ExerciseType type) {
  return 2 * static_cast<std::uint64_t>(type) + 1;
}
std::uint64_t flightStream(ExerciseType type) {
  return 2 * static_cast<std::uint64_t>(type) + 2;
}

}  // namespace

std::string drawStationName(SeededDraws& draws, const std::vector<Station>& taken) {
  auto index =
      static_cast<std::size_t>(draws.between(0, static_cast<int>(kStationNames.size()) - 1));
  // The next name on from one taken, as many times as names are taken.
  for (std::size_t tries = 0; tries < taken.size(); ++tries) {
    const bool used = std::any_of(taken.begin(), taken.end(), [&](const Station& station) {
      return station.name == kStationNames[index];
    });
    if (!used) break;
    index = (index + 1) % kStationNames.size();
  }
  return std::string(kStationNames[index]);
}

double wholeMinutesAtLeast(double seconds) {
  return 60.0 * std::ceil(seconds / 60.0);
}

double slowestSecondsToFly(const Exercise& exercise, double nauticalMiles) {
  const double slowest = exercise.startAirspeed - (exercise.wind ? exercise.wind->knots : 0.0);
  return 3600.0 * nauticalMiles / slowest;
}

Exercise withDrawnFlight(Exercise exercise) {
  const ExerciseTypeSpec& spec = exerciseTypeSpec(exercise.type);
  SeededDraws draws(exercise.seed, flightStream(exercise.type));
  exercise.stationKind = spec.stationKind(exercise);
  Station station;
  station.name = kStationNames[static_cast<std::size_t>(
      draws.between(0, static_cast<int>(kStationNames.size()) - 1))];
  station.kind = exercise.stationKind;
  exercise.stations = {station};
  exercise.startAirspeed = kLeastAirspeed + kAirspeedStep * draws.between(0, kAirspeedSteps);
  spec.placeStart(exercise, draws);
  return exercise;
}

Exercise randomExercise(ExerciseType type, std::uint32_t seed, const RandomOptions& options) {
  Exercise exercise;
  exercise.type = type;
  exercise.seed = seed % (kMaxSeed + 1);
  SeededDraws draws(exercise.seed, spelledStream(type));
  exerciseTypeSpec(type).drawSpelled(exercise, draws, options);
  if (options.wind) {
    exercise.wind = Wind{kWindDirectionStep * draws.between(1, 36),
                         kWindSpeedStep * draws.between(1, kMostWindSteps)};
    exercise.windHidden = options.hideWind;
  }
  return withDrawnFlight(exercise);
}

}  // namespace norvane::grading
