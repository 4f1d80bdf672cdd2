// What every type's strip charts are drawn from: the deviation from a course as the grading
// judges it (none within the station's cone), the times of the grading's events, and a chart of
// a stretch of the track with the largest deviations marked.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "grading/debrief_data.h"

namespace norvane::grading {

using DeviationOf = std::function<std::optional<double>(const TrackSample&)>;

class ChartMaker {
 public:
  ChartMaker(const Exercise& exercise, Standard standard, const Track& track, const Grade& grade);

  const Exercise& exercise() const { return exercise_; }
  Standard standard() const { return standard_; }
  const Track& track() const { return track_; }
  double endTime() const;

  // The first event of `kind` at or after `from`.
  std::optional<double> eventTime(EventKind kind, double from = -1) const;

  // `deviation`, but none within the station's cone, where the grading judges none.
  DeviationOf awayFromStation(DeviationOf deviation) const;
  // The deviation from `course` to or from the task's station, as the grading judges it.
  DeviationOf courseDeviation(double course) const;
  // The needle's angle off the nose while homing to the task's station.
  DeviationOf homingDeviation() const;

  // The stretch of the track from `from` to `to`.
  StripChart chart(std::string title, std::string unit, double tolerance, double from, double to,
                   const DeviationOf& deviation) const;

 private:
  const Exercise& exercise_;
  Standard standard_;
  const Track& track_;
  const Grade& grade_;
  Position station_;
  double cone_;
  double nearStation_;
};

// "045": a course as the charts' titles write it.
std::string chartDegrees(double degrees);

}  // namespace norvane::grading
