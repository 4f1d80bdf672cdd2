/*
 * Builds strip charts from a recorded track and its grade. courseDeviation and homingDeviation
 * wrap the grading's own measures in awayFromStation, which yields no value inside the station's
 * cone; chart applies such a function to the samples of a stretch and adds marks from the grade's
 * events. The maker refers to the exercise, track and grade without copying them, so they must
 * outlive it, while the deviation functions carry copies of the numbers they need and can be kept
 * longer.
 */
#include "grading/chart_maker.h"

#include "grading/failure_grading.h"
#include "grading/track_analysis.h"

namespace norvane::grading {
namespace {

// A failure or a restoration: the charts mark where the picture of the flight changed.
bool isFailureChange(EventKind kind) {
  for (const Instrument instrument : kInstruments)
    if (kind == failureEventKind(instrument, true) || kind == failureEventKind(instrument, false))
      return true;
  return false;
}

}  // namespace

ChartMaker::ChartMaker(const Exercise& exercise, Standard standard, const Track& track,
                       const Grade& grade)
    : exercise_(exercise),
      standard_(standard),
      track_(track),
      grade_(grade),
      station_(taskStation(exercise).place),
      cone_(limitFor(Limit::StationCone, standard).value),
      nearStation_(limitFor(Limit::NearStation, standard).value) {}

double ChartMaker::endTime() const {
  return track_.samples.empty() ? 0.0 : track_.samples.back().time;
}

std::optional<double> ChartMaker::eventTime(EventKind kind, double from) const {
  // Returns the first match in stored order, which is the earliest only while the grade keeps its
  // events in time order.
  for (const Event& event : grade_.events)
    if (event.kind == kind && event.time >= from) return event.time;
  return std::nullopt;
}

DeviationOf ChartMaker::awayFromStation(DeviationOf deviation) const {
  return [station = station_, cone = cone_,
          deviation = std::move(deviation)](const TrackSample& sample) -> std::optional<double> {
    // Strictly less, so a sample exactly on the cone's edge is still judged.
    if (distanceBetween(sample.position, station) < cone) return std::nullopt;
    return deviation(sample);
  };
}

DeviationOf ChartMaker::courseDeviation(double course) const {
  return awayFromStation([station = station_, course, near = nearStation_](const TrackSample& s) {
    return std::optional<double>(judgedCourseDeviation(s.position, station, course, near));
  });
}

DeviationOf ChartMaker::homingDeviation() const {
  return awayFromStation([station = station_, near = nearStation_](const TrackSample& s) {
    return std::optional<double>(judgedHomingDeviation(s.position, s.heading, station, near));
  });
}

namespace {

// What a criterion measured, and what the instructor changed.
bool markedOnCharts(EventKind kind) {
  switch (kind) {
    case EventKind::Largest:
    case EventKind::OvershootPeak:
    case EventKind::WindChange:
    case EventKind::WindShownOrHidden:
    case EventKind::Reposition:
      return true;
    default:
      return false;
  }
}

}  // namespace

StripChart ChartMaker::chart(std::string title, std::string unit, double tolerance, double from,
                             double to, const DeviationOf& deviation) const {
  StripChart chart{std::move(title), std::move(unit), tolerance, std::nullopt, {}, {}};
  // Both ends are included. A sample inside the cone still gives a point, with its time but no
  // value.
  for (const TrackSample& sample : track_.samples)
    if (sample.time >= from && sample.time <= to)
      chart.points.push_back({sample.time, deviation(sample)});
  for (const Event& event : grade_.events)
    if ((markedOnCharts(event.kind) || isFailureChange(event.kind)) && event.time >= from &&
        event.time <= to)
      chart.marks.push_back({event.time, event.kind});
  return chart;
}

std::string chartDegrees(double degrees) {
  const int whole = displayDegrees(degrees);
  // The zeros follow from the whole number: 7 becomes "007" and 45 becomes "045".
  return std::string(whole < 100 ? "0" : "") + (whole < 10 ? "0" : "") + std::to_string(whole);
}

}  // namespace norvane::grading
