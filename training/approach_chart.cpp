#include "training/approach_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "grading/approach_arrival.h"
#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/ils_type.h"
#include "grading/missed_hold.h"
#include "grading/nonprecision_type.h"
#include "grading/standards.h"
#include "platform/palette.h"
#include "training/arrival_chart.h"
#include "training/map_view.h"
#include "training/profile_view.h"
#include "training/text_screens.h"

namespace norvane::training {
namespace {

constexpr int kTitleRow = 2;
constexpr int kPlanTopRow = 4;
constexpr int kProfileTopRow = 14;
constexpr int kFirstNoteRow = 21;
constexpr int kKeysRow = 25;
constexpr int kRunwayColour = kWhite;
constexpr int kCourseColour = kLightGrey;
constexpr int kFixColour = kYellow;
constexpr int kStationNameColour = kCyan;
constexpr int kMissedColour = kLightGreen;
constexpr int kInterceptColour = kLightCyan;
constexpr int kCrossRadialColour = kBrown;
constexpr int kNoteColour = kLightGrey;
// The boxes keep this far inside the screen's frame.
constexpr int kFrameMargin = 20;
// The profile begins this far out, where the glideslope is still under its title.
constexpr double kProfileReachNm = 8;
// How far the missed approach track is drawn beyond the threshold.
constexpr double kMissedTrackNm = 3;
// The plan view's margin round the approach.
constexpr double kPlanMarginNm = 1;
// The fix's triangle, in pixels from its middle, and its name's place beside it.
constexpr int kFixSize = 4;
constexpr int kLabelRight = 8;
constexpr int kLabelAbove = 10;
constexpr int kLabelBelow = 6;
// The arrowhead at the end of the missed approach track, degrees either side and length.
constexpr double kArrowSpreadDegrees = 25;
constexpr double kArrowNm = 0.4;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

std::string oneDecimal(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A view of `area` fitted into the box, the screen's pixel shape kept.
MapView planView(const Run& run, const grading::Area& area, int top, int bottom) {
  MapView view;
  view.aspectRatio = run.display.aspectRatio;
  view.left = kFrameMargin;
  view.right = run.g.getMaxX() - kFrameMargin;
  view.top = top;
  view.bottom = bottom;
  const double width = area.northEast.x - area.southWest.x + 2 * kPlanMarginNm;
  const double height = area.northEast.y - area.southWest.y + 2 * kPlanMarginNm;
  view.pixelsPerNm = std::min((view.right - view.left) / width,
                              (view.bottom - view.top) / (height * view.aspectRatio));
  view.centre = {(area.southWest.x + area.northEast.x) / 2,
                 (area.southWest.y + area.northEast.y) / 2};
  return view;
}

grading::Area areaOf(const grading::Polyline& points) {
  grading::Area area{points.front(), points.front()};
  for (const Position& p : points) {
    area.southWest = {std::min(area.southWest.x, p.x), std::min(area.southWest.y, p.y)};
    area.northEast = {std::max(area.northEast.x, p.x), std::max(area.northEast.y, p.y)};
  }
  return area;
}

// A fix on the final approach course, nm before the threshold, with its name.
struct ChartFix {
  double distanceNm = 0;
  std::string name;
};

// A step-down fix's cross radial, from its VOR to the fix, named by the VOR and the radial.
struct ChartRadial {
  Position vor;
  Position fix;
  std::string name;  // "KARNO R045"
};

// The plan view: the final course from the vectors' join, the runway and the missed approach
// track, the station's name at `stationAt`, each fix's triangle and name, and a cross radial if
// a fix has one.
void drawPlan(Run& run, const grading::Exercise& exercise, const grading::Ils& ils,
              Position stationAt, const std::string& station, const std::vector<ChartFix>& fixes,
              const std::optional<ChartRadial>& crossRadial) {
  // The arrival other than vectors, drawn under the course, which reaches out as far as it.
  const std::optional<grading::ApproachLeg> leg = grading::arrivalLeg(exercise);
  grading::Polyline reach;
  if (leg) reach = arrivalChartReach(exercise, *leg);
  double farNm = grading::kVectorsJoinNm;
  for (const Position& place : reach)
    farNm = std::max(farNm, -grading::courseOffset(place, ils.threshold, ils.course).along);
  const Position farEnd = moved(ils.threshold, ils.course + 180.0, farNm);
  const Position missedEnd = moved(ils.threshold, ils.course, kMissedTrackNm);
  reach.insert(reach.end(), {farEnd, missedEnd});
  if (crossRadial) reach.push_back(crossRadial->vor);
  const MapView view = planView(run, areaOf(reach), rowTop(run, kPlanTopRow),
                                rowTop(run, kProfileTopRow) - kFrameMargin);
  if (leg) drawArrivalOnChart(run, view, exercise, *leg);
  drawMapPolyline(run, view, {farEnd, ils.threshold}, kCourseColour, LineStyle::Solid);
  drawMapPolyline(run, view, {ils.threshold, missedEnd}, kMissedColour, LineStyle::Centre);
  for (double side : {-kArrowSpreadDegrees, kArrowSpreadDegrees})
    drawMapPolyline(run, view, {missedEnd, moved(missedEnd, ils.course + 180.0 + side, kArrowNm)},
                    kMissedColour, LineStyle::Solid);
  drawMapPolyline(run, view, grading::runwayOutline(ils), kRunwayColour, LineStyle::Solid);
  Graphics& g = run.g;
  if (crossRadial) {
    drawMapPolyline(run, view, {crossRadial->vor, crossRadial->fix}, kCrossRadialColour,
                    LineStyle::Centre);
    // The name centred under the VOR, which the plan's margin keeps on the screen.
    const ScreenPoint v = toScreen(view, crossRadial->vor);
    g.setColor(kStationNameColour);
    g.outTextXY(v.x - view.left - Graphics::textWidth(crossRadial->name) / 2,
                v.y - view.top + kLabelBelow, crossRadial->name);
  }
  // The names beside the course, clear of it and of the runway along it: under and over a
  // course across the screen, to the right of one up or down it.
  const bool across = std::abs(std::sin(ils.course * kRadiansPerDegree)) >=
                      std::abs(std::cos(ils.course * kRadiansPerDegree));
  const ScreenPoint t = toScreen(view, stationAt);
  g.setColor(kStationNameColour);
  // The station's name under the course or on its left, the fixes' over it and under it in
  // turn or on its right, so that no two meet.
  if (across)
    g.outTextXY(t.x - view.left - Graphics::textWidth(station) / 2, t.y - view.top + kLabelBelow,
                station);
  else
    g.outTextXY(t.x - view.left - kLabelRight - Graphics::textWidth(station), t.y - view.top,
                station);
  g.setColor(kFixColour);
  bool under = false;
  for (const ChartFix& fix : fixes) {
    const ScreenPoint f = toScreen(view, moved(ils.threshold, ils.course + 180.0, fix.distanceNm));
    const int x = f.x - view.left;
    const int y = f.y - view.top;
    g.moveTo(x, y - kFixSize);
    g.lineTo(x + kFixSize, y + kFixSize);
    g.lineTo(x - kFixSize, y + kFixSize);
    g.lineTo(x, y - kFixSize);
    if (!across)
      g.outTextXY(x + kLabelRight, y - kFixSize, fix.name);
    else if (under)
      g.outTextXY(x - Graphics::textWidth(fix.name) / 2, y + kFixSize + kLabelBelow, fix.name);
    else
      g.outTextXY(x - Graphics::textWidth(fix.name) / 2, y - kFixSize - kLabelAbove, fix.name);
    under = !under;
  }
  leaveMap(run);
}

// The profile under the plan, from kProfileReachNm out: what `profile` draws, and the
// intercept altitude level to the final approach fix at `fixNm`; the notes begin at `notesRow`.
void drawChartProfile(Run& run, grading::ApproachProfile profile, double fixNm,
                      const std::string& fixName, int notesRow) {
  profile.farthestNm = kProfileReachNm;
  const ProfileBox box{kFrameMargin, rowTop(run, kProfileTopRow), run.g.getMaxX() - kFrameMargin,
                       rowTop(run, notesRow) - kFrameMargin};
  drawProfile(run, profile, box);
  const ProfileScale scale = profileScale(profile, box);
  Graphics& g = run.g;
  const int intercept = scale.y(grading::kInterceptAltitudeFeet);
  g.setColor(kInterceptColour);
  g.line(scale.x(kProfileReachNm), intercept, scale.x(fixNm), intercept);
  g.outTextXY(scale.x(kProfileReachNm) + kLabelRight, intercept + kLabelBelow,
              grading::feetText(grading::kInterceptAltitudeFeet));
  g.setColor(kFixColour);
  g.line(scale.x(fixNm), intercept, scale.x(fixNm), box.bottom);
  g.outTextXY(scale.x(fixNm) + kLabelRight, intercept - kLabelAbove, fixName);
}

// The missed approach as the chart's note gives it: straight ahead, or on to the hold.
std::string missedApproachNote(const grading::Exercise& exercise) {
  const std::string straight =
      "Missed approach: climb straight ahead on " + grading::degrees3(exercise.approach.course);
  if (!exercise.approach.missedHold) return straight;
  const grading::Station& fix = exercise.stations.back();
  return straight + " to " + grading::feetText(grading::missedTurnAltitude(exercise)) +
         ", direct " + fix.name + ", hold";
}

void drawIlsChart(Run& run, const grading::Exercise& exercise) {
  const grading::Ils ils = grading::runwayIls(exercise);
  const std::string station = grading::taskStation(exercise).name;
  const std::string fixName = grading::finalFixName(exercise);
  writeRow(run, kTitleRow, kScreenTitleColour,
           "ILS runway " + std::to_string(grading::runwayNumber(exercise)) + ", " + station +
               ", final course " + grading::degrees3(exercise.approach.course));
  drawPlan(run, exercise, ils, ils.threshold, station, {{grading::finalFixNm(ils), fixName}},
           std::nullopt);
  // The chart draws the glideslope alone, without a standard's band.
  grading::ApproachProfile profile = grading::ilsProfile(ils, grading::Standard::Faa);
  profile.bandDegrees = 0;
  drawChartProfile(run, profile, grading::finalFixNm(ils), fixName, kFirstNoteRow);
  int row = kFirstNoteRow;
  writeRow(run, row++, kNoteColour,
           "Glideslope intercept " + grading::feetText(grading::kInterceptAltitudeFeet) + " at " +
               fixName + " " + station + ", DA " +
               grading::feetText(grading::kDecisionAltitudeFeet));
  writeRow(run, row++, kMissedColour, missedApproachNote(exercise));
  writeRow(run, row, kNoteColour,
           exercise.approach.runwayInSight ? "Today: the runway in sight at the DA"
                                           : "Today: the missed approach is flown");
  const std::string arrival =
      arrivalChartNote(exercise.approach.arrival, grading::ilsLeg(exercise), fixName);
  if (!arrival.empty()) writeRow(run, row + 1, kNoteColour, arrival);
}

// "60 kt 5:00  90 kt 3:20 ...": the chart's table of the time from the FAF to the MAP.
std::string timeTable() {
  std::string text;
  for (const grading::TimedRow& row : grading::missedPointTimes())
    text += (text.empty() ? "" : "  ") + std::to_string(row.knots) + " kt " +
            grading::minutesSeconds(row.seconds);
  return text;
}

void drawNonPrecisionChart(Run& run, const grading::Exercise& exercise) {
  const grading::NonPrecisionTask& task = exercise.nonPrecision;
  const grading::FinalApproachPlan plan = grading::finalApproachPlan(exercise);
  const grading::Ils runway = *grading::exerciseRunway(exercise);
  const grading::Station& station = grading::taskStation(exercise);
  writeRow(run, kTitleRow, kScreenTitleColour,
           grading::approachName(exercise) + ", " + station.name + ", final course " +
               grading::degrees3(exercise.approach.course));
  const bool fafAtStation = plan.stationNm == grading::kFafFromThresholdNm;
  const std::string fafName =
      fafAtStation ? "FAF" : "FAF " + grading::finalApproachFixName(exercise);
  // The plan names a fix by its DME reading alone; the notes give the station too.
  const auto reading = [](const std::string& name) { return name.substr(0, name.find(' ')); };
  std::vector<ChartFix> fixes{
      {grading::kFafFromThresholdNm,
       fafAtStation ? "FAF" : "FAF " + reading(grading::finalApproachFixName(exercise))}};
  if (plan.stepDownNm)
    fixes.push_back({*plan.stepDownNm, reading(grading::stepDownName(exercise))});
  if (task.missedPoint == grading::MissedPoint::Dme)
    fixes.push_back({plan.missedPointNm, "MAP " + reading(grading::missedPointName(exercise))});
  const std::string stationName =
      task.missedPoint == grading::MissedPoint::Station ? station.name + " MAP" : station.name;
  std::optional<ChartRadial> crossRadial;
  if (const grading::Station* vor = grading::crossRadialStation(exercise); vor && plan.stepDownNm)
    crossRadial =
        ChartRadial{vor->place, moved(runway.threshold, runway.course + 180.0, *plan.stepDownNm),
                    vor->name + " R" + grading::degrees3(*task.stepDown->crossRadial)};
  drawPlan(run, exercise, runway, station.place, stationName, fixes, crossRadial);
  // An arrival's note is one more than the rows under the profile hold: the profile gives up
  // a row to it.
  const std::string arrival =
      arrivalChartNote(exercise.approach.arrival, grading::nonPrecisionLeg(exercise),
                       fafAtStation ? station.name : fixes.front().name);
  int row = arrival.empty() ? kFirstNoteRow : kFirstNoteRow - 1;
  drawChartProfile(run, grading::nonPrecisionProfile(exercise), grading::kFafFromThresholdNm,
                   fafName, row);
  std::string minimums = fafName + " " + grading::feetText(grading::kInterceptAltitudeFeet);
  if (task.stepDown)
    minimums += ", " + grading::stepDownName(exercise) + " " +
                grading::feetText(task.stepDown->altitudeFeet);
  writeRow(run, row++, kNoteColour, minimums + ", MDA " + grading::feetText(task.mdaFeet));
  writeRow(run, row++, kNoteColour,
           task.missedPoint == grading::MissedPoint::Time
               ? "MAP FAF+" + oneDecimal(grading::kFafFromThresholdNm) + " nm: " + timeTable()
               : "MAP " + grading::missedPointName(exercise));
  writeRow(run, row++, kMissedColour, missedApproachNote(exercise));
  writeRow(run, row, kNoteColour,
           exercise.approach.runwayInSight ? "Today: the runway in sight at the MAP"
                                           : "Today: the missed approach is flown");
  if (!arrival.empty()) writeRow(run, row + 1, kNoteColour, arrival);
}

}  // namespace

bool hasApproachChart(const grading::Exercise& exercise) {
  return exercise.type == grading::ExerciseType::IlsApproach ||
         exercise.type == grading::ExerciseType::NonPrecisionApproach;
}

void drawApproachChart(Run& run, const grading::Exercise& exercise) {
  beginFramedScreen(run);
  if (exercise.type == grading::ExerciseType::NonPrecisionApproach)
    drawNonPrecisionChart(run, exercise);
  else
    drawIlsChart(run, exercise);
  writeRow(run, kKeysRow, kScreenKeysColour, "Select any key to go back to the clearance");
}

}  // namespace norvane::training
