// A reposition by the instructor starts a fresh phase: the flight after it is graded as a new
// start of the exercise's task from the new place, whatever was flown before it. Each change is
// marked among the grade's events and named in the results line, which flags the attempt; a
// line written before the instructor's station reads as an attempt no instructor changed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "flight_builder.h"
#include "grade_lookup.h"
#include "grading/debrief_data.h"
#include "grading/grade.h"
#include "grading/results_file.h"
#include "grading/take_over.h"

namespace norvane::grading {
namespace {

constexpr double kRepositionTime = 60;

// `first` flown to the reposition's time, then the aircraft put at `place` with `heading` and
// flown on straight for `seconds`: one track, with the reposition noted as the runner notes it
// (the sample of its time being the new place's).
Track repositioned(FlightBuilder first, Position place, double heading, double seconds) {
  Track track = first.straight(kRepositionTime - first.time()).track();
  FlightBuilder second(place, heading, first.airspeed());
  second.straight(seconds);
  track.samples.pop_back();  // the runner keeps the new place's sample at the reposition's time
  for (TrackSample sample : second.track().samples) {
    sample.time += kRepositionTime;
    track.samples.push_back(sample);
  }
  track.instructorChanges.push_back(
      {kRepositionTime, ChangeKind::Reposition, place, heading, Wind{}});
  return track;
}

TEST(RepositionPhase, TheFlightAfterItIsGradedAsAFreshStartFromTheNewPlace) {
  const Exercise exercise = exerciseOf("VOR-R090-FROM-I45-S1");
  const struct {
    const char* name;
    double turnAway;  // degrees turned off the course after 20 s on it, from 2.5 nm out
    Position place;
    double secondsAfter;
    Overall overall;  // of the flight after the reposition, as a start of its own
  } cases[] = {
      // Established, then off the course far beyond its tolerance, then put right: it passes,
      // where the flight taken whole fails for the deviation.
      {"put right after leaving the course", 60, {2.5, 0}, 150, Overall::Passed},
      // Established and tracking, then put further out with too little time to establish again:
      // it fails, where the flight taken whole passes.
      {"put anew with no time to establish", 0, {4.0, 0}, 10, Overall::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlightBuilder first({2.5, 0}, 90, 90);
    first.straight(20).turn(c.turnAway);
    const Track track = repositioned(first, c.place, 90, c.secondsAfter);
    const Grade grade = gradeAttempt(exercise, Standard::Faa, track, false);
    EXPECT_EQ(grade.overall, c.overall);
    const bool passes = c.overall == Overall::Passed;
    EXPECT_EQ(taskDone(exercise, Standard::Faa, track), passes);
    const std::optional<Event> established = eventOf(grade, EventKind::Established);
    ASSERT_EQ(established.has_value(), passes);
    if (established) {
      // Its fifteen seconds counted from the reposition, on the flight's own clock.
      EXPECT_NEAR(*criterionNamed(grade, "Time to establish").value, 15, 1e-6);
      EXPECT_NEAR(established->time, kRepositionTime + 15, 1e-6);
    }
    const std::optional<Event> mark = eventOf(grade, EventKind::Reposition);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->time, kRepositionTime);
    EXPECT_EQ(mark->place, c.place);
    const std::vector<StripChart> charts = stripCharts(exercise, Standard::Faa, track, grade);
    ASSERT_FALSE(charts.empty());
    EXPECT_TRUE(std::any_of(charts.front().marks.begin(), charts.front().marks.end(),
                            [](const ChartMark& chart) {
                              return chart.kind == EventKind::Reposition &&
                                     chart.time == kRepositionTime;
                            }))
        << "on the strip chart too";

    // The same samples without the reposition are judged as one flight, jump and all.
    Track unchanged = track;
    unchanged.instructorChanges.clear();
    EXPECT_NE(gradeAttempt(exercise, Standard::Faa, unchanged, false).overall, c.overall);
  }
}

TEST(RepositionPhase, AnswersBeforeItAreLeftOutAndTheTaskAsksForANewOne) {
  const Exercise exercise = exerciseOf("ORIENT-S3");
  FlightBuilder first(exercise.startPlace, exercise.startHeading, 90);
  first.answer(123);
  const Track track = repositioned(first, exercise.startPlace, exercise.startHeading, 30);
  const Grade grade = gradeAttempt(exercise, Standard::Faa, track, false);
  EXPECT_FALSE(eventOf(grade, EventKind::Answered)) << "the answer was of the flight before";
  Track answeredAfter = track;
  answeredAfter.answers.push_back({kRepositionTime + 10, 123});
  const std::optional<Event> answered =
      eventOf(gradeAttempt(exercise, Standard::Faa, answeredAfter, false), EventKind::Answered);
  ASSERT_TRUE(answered) << "an answer after it is the phase's own";
  EXPECT_NEAR(answered->time, kRepositionTime + 10, 1e-9);
}

TEST(RepositionPhase, ATakeOverAfterItKeepsOnlyTheAnswersOfThePhaseItTookOver) {
  const Exercise exercise = exerciseOf("ORIENT-S3");
  FlightBuilder first(exercise.startPlace, exercise.startHeading, 90);
  first.answer(123);
  Track before = repositioned(first, exercise.startPlace, exercise.startHeading, 30);
  before.answers.push_back({kRepositionTime + 10, 234});
  const std::vector<Answer> kept = answersBefore(before, kRepositionTime + 20);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.front().value, 234);
  EXPECT_NEAR(kept.front().time, -10, 1e-9);
}

TEST(InstructorChanges, AreMarkedAndNamedInTheResultsLineThatFlagsTheAttempt) {
  const Exercise exercise = exerciseOf("VOR-R090-FROM-I45-S1");
  FlightBuilder flight({2.5, 0}, 90, 90);
  Track track = flight.straight(150).track();
  track.instructorChanges = {
      {65, ChangeKind::Wind, {3, 0}, 90, {270, 25}},
      {70, ChangeKind::GradualWind, {3.1, 0}, 90, {360, 5}},
      {80, ChangeKind::WindShown, {3.2, 0}, 90, {}},
      {90, ChangeKind::WindHidden, {3.3, 0}, 90, {}},
  };
  const Grade grade = gradeAttempt(exercise, Standard::Faa, track, false);
  EXPECT_EQ(grade.overall, Overall::Passed) << "a wind change starts no new phase";
  for (const Event& marked :
       {Event{EventKind::WindChange, 65, {3, 0}}, Event{EventKind::WindChange, 70, {3.1, 0}},
        Event{EventKind::WindShownOrHidden, 80, {3.2, 0}},
        Event{EventKind::WindShownOrHidden, 90, {3.3, 0}}})
    EXPECT_TRUE(std::any_of(grade.events.begin(), grade.events.end(), [&](const Event& event) {
      return event.time == marked.time && event.kind == marked.kind && event.place == marked.place;
    })) << marked.time;

  const ResultRecord record = makeResultRecord(exercise, Standard::Faa, grade, {});
  EXPECT_TRUE(record.changedByInstructor());
  const std::string line = resultLine(record);
  const nlohmann::json object = nlohmann::json::parse(line);
  EXPECT_EQ(object["instructor"],
            nlohmann::json({"wind 270/25 at once at 1:05", "wind 360/5 over 60 s at 1:10",
                            "wind shown at 1:20", "wind hidden at 1:30"}));
  const ParsedResultLine read = parseResultLine(line);
  ASSERT_TRUE(read.record) << read.error;
  EXPECT_EQ(*read.record, record);

  // Unchanged: no field at all, and a line of before the station reads as unchanged.
  const ResultRecord plain = makeResultRecord(
      exercise, Standard::Faa, gradeAttempt(exercise, Standard::Faa, flight.track(), false), {});
  const std::string plainLine = resultLine(plain);
  EXPECT_EQ(plainLine.find("instructor"), std::string::npos);
  const ParsedResultLine old = parseResultLine(plainLine);
  ASSERT_TRUE(old.record) << old.error;
  EXPECT_FALSE(old.record->changedByInstructor());

  const auto withInstructor = [&](const std::string& value) {
    std::string damaged = plainLine;
    return damaged.insert(1, "\"instructor\":" + value + ",");
  };
  EXPECT_EQ(parseResultLine(withInstructor("\"wind\"")).error, "has a wrong instructor");
  EXPECT_EQ(parseResultLine(withInstructor("[3]")).error,
            "has an instructor's change that is no text");
  EXPECT_EQ(parseResultLine(withInstructor("[[\"x\"]]")).error,
            "has an instructor's change that is no text");
  EXPECT_EQ(parseResultLine(withInstructor("[{}]")).error,
            "has an instructor's change that is no text");
  const ParsedResultLine reposition =
      parseResultLine(withInstructor("[\"reposition, heading 180 at 0:40\"]"));
  ASSERT_TRUE(reposition.record) << reposition.error;
  EXPECT_TRUE(reposition.record->changedByInstructor());
}

}  // namespace
}  // namespace norvane::grading
