// The trainer's title and menu: the exercise types, the standard, the ADF card, the wind and the
// hold's arrival to draw an exercise with, and the code of the one drawn.
#pragma once

#include <optional>
#include <string>

#include "grading/exercise.h"
#include "grading/standards.h"
#include "sim/run.h"
#include "training/trainer_panel.h"

namespace norvane::training {

enum class WindChoice { Calm, Shown, Hidden };

// The approach the menu's approach row draws: the ILS or a non-precision approach on its aid.
enum class ApproachChoice { Ils, Localizer, Vor, Ndb };

struct MenuChoices {
  grading::Standard standard = grading::Standard::Faa;
  AdfCard card = AdfCard::Fixed;
  bool headingReadout = false;  // three digits over the heading indicator
  WindChoice wind = WindChoice::Calm;
  std::optional<grading::HoldArrival> holdArrival;  // none: any arrival heading
  ApproachChoice approach = ApproachChoice::Ils;    // what the approach row draws
  std::optional<grading::Exercise> exercise;        // the one drawn last
  std::string bookLine;                             // what the book offers next
};

enum class MenuAction { Fly, Help, Book, Drills, Quit };

// Shows the menu until the pilot flies the drawn exercise, asks for help, or quits.
MenuAction showMenu(Run& run, MenuChoices& choices);

// A new exercise of `type` with the menu's wind and arrival, from a seed of the machine clock.
grading::Exercise drawExercise(Run& run, grading::ExerciseType type, const MenuChoices& choices);

std::string_view standardLongName(grading::Standard standard);

}  // namespace norvane::training
