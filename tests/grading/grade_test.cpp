#include "grading/grade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "flight_builder.h"
#include "grading/criteria.h"
#include "grading/exercise_type.h"

namespace norvane::grading {
namespace {

// Whatever is flown, each criterion has the role its table gives under the standard chosen,
// its number comes from that standard (or the trainer or the procedure rules), and the result
// follows from the graded ones alone.
TEST(Grade, EveryCriterionHasItsTablesRoleAndOnlyTheChosenStandardsNumbers) {
  for (const ExerciseTypeSpec* spec : exerciseTypes()) {
    const ExerciseType type = spec->type;
    for (std::uint32_t seed = 0; seed < 5; ++seed) {
      RandomOptions options;
      options.wind = seed % 2 == 1;
      const Exercise exercise = randomExercise(type, seed, options);
      SCOPED_TRACE(exerciseCode(exercise));
      FlightBuilder flight(exercise.startPlace, exercise.startHeading, exercise.startAirspeed,
                           exercise.wind.value_or(Wind{}));
      flight.straight(90).answer(90).turn(90).straight(120);
      for (const Standard standard : {Standard::Faa, Standard::Easa}) {
        const Grade grade = gradeAttempt(exercise, standard, flight.track(), false);
        ASSERT_FALSE(grade.criteria.empty());
        bool gradedAllPassed = true;
        for (const Criterion& criterion : grade.criteria) {
          SCOPED_TRACE(criterion.name);
          EXPECT_FALSE(criterion.valueText.empty());
          EXPECT_FALSE(criterion.limitText.empty());
          // The role is the criterion table's, whatever the number's source; a standard's
          // number is only ever the chosen standard's.
          EXPECT_EQ(criterion.role, criterionSpec(criterion.id).roleUnder(standard));
          EXPECT_EQ(criterion.name, criterionSpec(criterion.id).storedName);
          if (criterion.source == Source::FaaAcs || criterion.source == Source::FaaPts) {
            EXPECT_EQ(standard, Standard::Faa);
          }
          if (criterion.source == Source::EasaSkillTest) {
            EXPECT_EQ(standard, Standard::Easa);
          }
          if (criterion.role == Role::Graded && !criterion.passed) gradedAllPassed = false;
        }
        EXPECT_EQ(grade.overall, gradedAllPassed ? Overall::Passed : Overall::Failed);
        // Every exercise's own task is graded by at least one criterion.
        EXPECT_TRUE(std::any_of(grade.criteria.begin(), grade.criteria.end(),
                                [](const Criterion& c) { return c.role == Role::Graded; }));
        for (std::size_t i = 1; i < grade.events.size(); ++i)
          EXPECT_LE(grade.events[i - 1].time, grade.events[i].time);
        const Area area = exerciseArea(exercise, standard);
        for (const Position place : {exercise.startPlace, exercise.stations.front().place}) {
          EXPECT_GE(place.x, area.southWest.x);
          EXPECT_LE(place.x, area.northEast.x);
          EXPECT_GE(place.y, area.southWest.y);
          EXPECT_LE(place.y, area.northEast.y);
        }
      }
    }
  }
}

// The pilot reads a value to a tenth; one that reads as the limit meets it, one a tenth over
// does not, and the text says which number was judged.
TEST(Grade, ValuesAreJudgedAsTheyAreShown) {
  const StandardsRow& course = limitFor(Limit::VorCourse, Standard::Faa);
  struct Case {
    double value;
    const char* text;
    bool passes;
  };
  for (const Case& c : {Case{7.5, "7.5", true}, Case{7.549, "7.5", true}, Case{7.551, "7.6", false},
                        Case{0, "0.0", true}}) {
    const Criterion criterion =
        atMost(CriterionId::LargestDeviation, Standard::Faa, c.value, "", course);
    EXPECT_EQ(criterion.valueText, c.text);
    EXPECT_EQ(criterion.passed, c.passes) << c.value;
    EXPECT_EQ(criterion.limitText, "at most 7.5");
  }
  const Criterion missing = atMost(CriterionId::LargestDeviation, Standard::Faa, std::nullopt,
                                   "never established", course);
  EXPECT_FALSE(missing.passed);
  EXPECT_EQ(missing.valueText, "never established");
  const StandardsRow& leg = limitFor(Limit::InboundLegTolerance, Standard::Faa);
  EXPECT_TRUE(near(CriterionId::InboundLegTime, Standard::Faa, 75.04, "", 60, leg).passed);
  EXPECT_FALSE(near(CriterionId::InboundLegTime, Standard::Faa, 75.06, "", 60, leg).passed);
  EXPECT_TRUE(near(CriterionId::InboundLegTime, Standard::Faa, 44.96, "", 60, leg).passed);
  EXPECT_EQ(near(CriterionId::InboundLegTime, Standard::Faa, 60, "", 60, leg).limitText,
            "60.0 +/- 15");
}

TEST(Grade, NothingFlownStillShowsEveryCriterionAndPassesNone) {
  const Exercise exercise = randomExercise(ExerciseType::Hold, 4);
  const Grade grade = gradeAttempt(exercise, Standard::Faa, Track{}, true);
  EXPECT_EQ(grade.overall, Overall::Abandoned);
  EXPECT_EQ(grade.criteria.size(), 7u);
  for (const Criterion& criterion : grade.criteria)
    EXPECT_FALSE(criterion.passed) << criterion.name;
  EXPECT_FALSE(taskDone(exercise, Standard::Faa, Track{}));
}

}  // namespace
}  // namespace norvane::grading
