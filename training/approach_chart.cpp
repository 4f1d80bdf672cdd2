#include "training/approach_chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "grading/clearance.h"
#include "grading/code_fields.h"
#include "grading/ils_type.h"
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

std::string feet(double altitude) {
  return std::to_string(static_cast<int>(altitude)) + " ft";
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

void drawPlan(Run& run, const grading::Exercise& exercise, const grading::Ils& ils,
              const std::string& station, const std::string& fixName) {
  const double fixNm = grading::finalFixNm(ils);
  const grading::ApproachLeg leg = grading::ilsLeg(exercise);
  grading::Polyline reach = arrivalChartReach(exercise, leg);
  // The course reaches out as far as the arrival does.
  double farNm = grading::kVectorsJoinNm;
  for (const Position& place : reach)
    farNm = std::max(farNm, -grading::courseOffset(place, ils.threshold, ils.course).along);
  const Position farEnd = moved(ils.threshold, ils.course + 180.0, farNm);
  const Position fix = moved(ils.threshold, ils.course + 180.0, fixNm);
  const Position missedEnd = moved(ils.threshold, ils.course, kMissedTrackNm);
  reach.insert(reach.end(), {farEnd, missedEnd});
  const MapView view = planView(run, areaOf(reach), rowTop(run, kPlanTopRow),
                                rowTop(run, kProfileTopRow) - kFrameMargin);
  drawArrivalOnChart(run, view, exercise, leg);
  drawMapPolyline(run, view, {farEnd, ils.threshold}, kCourseColour, LineStyle::Solid);
  drawMapPolyline(run, view, {ils.threshold, missedEnd}, kMissedColour, LineStyle::Centre);
  for (double side : {-kArrowSpreadDegrees, kArrowSpreadDegrees})
    drawMapPolyline(run, view, {missedEnd, moved(missedEnd, ils.course + 180.0 + side, kArrowNm)},
                    kMissedColour, LineStyle::Solid);
  drawMapPolyline(run, view, grading::runwayOutline(ils), kRunwayColour, LineStyle::Solid);
  Graphics& g = run.g;
  // The names beside the course, clear of it and of the runway along it: under and over a
  // course across the screen, to the right of one up or down it.
  const bool across = std::abs(std::sin(ils.course * kRadiansPerDegree)) >=
                      std::abs(std::cos(ils.course * kRadiansPerDegree));
  const ScreenPoint t = toScreen(view, ils.threshold);
  g.setColor(kStationNameColour);
  if (across)
    g.outTextXY(t.x - view.left - Graphics::textWidth(station) / 2, t.y - view.top + kLabelBelow,
                station);
  else
    g.outTextXY(t.x - view.left + kLabelRight, t.y - view.top, station);
  const ScreenPoint f = toScreen(view, fix);
  const int x = f.x - view.left;
  const int y = f.y - view.top;
  g.setColor(kFixColour);
  g.moveTo(x, y - kFixSize);
  g.lineTo(x + kFixSize, y + kFixSize);
  g.lineTo(x - kFixSize, y + kFixSize);
  g.lineTo(x, y - kFixSize);
  if (across)
    g.outTextXY(x - Graphics::textWidth(fixName) / 2, y - kFixSize - kLabelAbove, fixName);
  else
    g.outTextXY(x + kLabelRight, y - kFixSize, fixName);
  leaveMap(run);
}

void drawChartProfile(Run& run, const grading::Ils& ils, const std::string& fixName) {
  grading::ApproachProfile profile;
  profile.glidePathDegrees = ils.glidePathDegrees;
  profile.antennaNm = grading::kGlideslopeSetbackFeet / grading::kFeetPerNm;
  profile.decisionAltitude = grading::kDecisionAltitudeFeet;
  profile.farthestNm = kProfileReachNm;
  const ProfileBox box{kFrameMargin, rowTop(run, kProfileTopRow), run.g.getMaxX() - kFrameMargin,
                       rowTop(run, kFirstNoteRow) - kFrameMargin};
  drawProfile(run, profile, box);
  const ProfileScale scale = profileScale(profile, box);
  const double fixNm = grading::finalFixNm(ils);
  Graphics& g = run.g;
  const int intercept = scale.y(grading::kInterceptAltitudeFeet);
  g.setColor(kInterceptColour);
  g.line(scale.x(kProfileReachNm), intercept, scale.x(fixNm), intercept);
  g.outTextXY(scale.x(kProfileReachNm) + kLabelRight, intercept + kLabelBelow,
              feet(grading::kInterceptAltitudeFeet));
  g.setColor(kFixColour);
  g.line(scale.x(fixNm), intercept, scale.x(fixNm), box.bottom);
  g.outTextXY(scale.x(fixNm) + kLabelRight, intercept - kLabelAbove, fixName);
}

}  // namespace

bool hasApproachChart(const grading::Exercise& exercise) {
  return exercise.type == grading::ExerciseType::IlsApproach;
}

void drawApproachChart(Run& run, const grading::Exercise& exercise) {
  const grading::Ils ils = grading::runwayIls(exercise);
  const std::string station = grading::taskStation(exercise).name;
  const std::string fixName = grading::finalFixName(exercise);
  beginFramedScreen(run);
  writeRow(run, kTitleRow, kScreenTitleColour,
           "ILS runway " + std::to_string(grading::runwayNumber(exercise)) + ", " + station +
               ", final course " + grading::degrees3(exercise.approach.course));
  drawPlan(run, exercise, ils, station, fixName);
  drawChartProfile(run, ils, fixName);
  int row = kFirstNoteRow;
  writeRow(run, row++, kNoteColour,
           "Glideslope intercept " + feet(grading::kInterceptAltitudeFeet) + " at " + fixName +
               " " + station + ", DA " + feet(grading::kDecisionAltitudeFeet));
  writeRow(
      run, row++, kMissedColour,
      "Missed approach: climb straight ahead on " + grading::degrees3(exercise.approach.course));
  writeRow(run, row, kNoteColour,
           exercise.approach.runwayInSight ? "Today: the runway in sight at the DA"
                                           : "Today: the missed approach is flown");
  const std::string arrival =
      arrivalChartNote(exercise.approach.arrival, grading::ilsLeg(exercise), fixName);
  if (!arrival.empty()) writeRow(run, row + 1, kNoteColour, arrival);
  writeRow(run, kKeysRow, kScreenKeysColour, "Select any key to go back to the clearance");
}

}  // namespace norvane::training
