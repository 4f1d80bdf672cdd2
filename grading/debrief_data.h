// What the debrief draws besides the map and the table, worked out from the grading: a strip
// chart of the deviation against time for each tracked course, the hold leg by leg with its
// times, and one line of coaching for each failed criterion.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grading/book.h"
#include "grading/exercise.h"
#include "grading/grade.h"
#include "grading/ils_geometry.h"
#include "grading/standards.h"
#include "grading/track.h"

namespace norvane::grading {

struct ChartPoint {
  double time = 0;
  std::optional<double> deviation;  // none where it is not graded (near the station)
};

// A moment a criterion measured, or the instructor changed, marked on the chart as on the map.
struct ChartMark {
  double time = 0;
  EventKind kind = EventKind::Largest;
};

// The deviation from one tracked course against time, positive right of it (or outside an
// arc), as the grading judges it, with the band of the standard's tolerance either side.
struct StripChart {
  std::string title;  // "Course 270", "Arc 10 nm", "Course 253 to KORVA, from where ..."
  std::string unit;   // "deg" or "nm"
  double tolerance = 0;
  std::optional<double> establishedTime;
  std::vector<ChartPoint> points;  // one a track sample, in time order
  std::vector<ChartMark>
      marks;  // the largest deviation, overshoot and instructor changes within it
};

std::vector<StripChart> stripCharts(const Exercise& exercise, Standard standard, const Track& track,
                                    const Grade& grade);

// One leg of a hold from the events of its grading: "entry", "outbound", "inbound turn" ...
struct HoldLeg {
  std::string name;
  double begins = 0;
  double seconds = 0;
};

// The hold from the first event of its entry to the end of the flight, leg by leg.
std::vector<HoldLeg> holdLegs(const Grade& grade, double endTime);

// An approach seen from the side: altitude against the distance before the threshold, with the
// glideslope and its band under the standard, the DA, the profile flown and where each failed
// criterion measured it.
struct ProfilePoint {
  double distanceNm = 0;  // before the threshold, along the final approach course
  double altitude = 0;    // feet
};
struct ProfileMark {
  ProfilePoint at;
  CriterionId criterion = CriterionId::FinalGlideslope;
};
struct ApproachProfile {
  double glidePathDegrees = 3;
  double antennaNm = 0;    // the glideslope antenna past the threshold
  double bandDegrees = 0;  // the standard's tolerance either side of the path
  double decisionAltitude = 0;
  double farthestNm = 0;  // where the profile begins
  std::vector<ProfilePoint> flown;
  std::vector<ProfileMark> failed;
  // A non-precision approach has no glideslope (nor DA): its minimum altitudes from the FAF in,
  // each from the distance where it begins (the FAF's segment, a step-down fix's, the MDA's
  // last), to the MAP.
  bool glideslope = true;
  std::vector<ProfilePoint> minimums;
  double missedPointNm = 0;
};
// What a profile draws besides the flight: an ILS's glideslope with the standard's band and
// its DA, a non-precision approach's minimums and MAP.
ApproachProfile ilsProfile(const Ils& ils, Standard standard);
ApproachProfile nonPrecisionProfile(const Exercise& exercise);
// None for an exercise without altitude.
std::optional<ApproachProfile> approachProfile(const Exercise& exercise, Standard standard,
                                               const Track& track, const Grade& grade);

// One line for each failed criterion, graded or advisory: the book's own words for it when the
// book has them, else the trainer's; and, where the true time to the station is shown beside
// the rule's, why the two differ.
std::vector<std::string> coachingLines(const Grade& grade, const Book& book);

}  // namespace norvane::grading
