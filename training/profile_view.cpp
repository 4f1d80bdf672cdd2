/*
 * Draws an approach from the side inside a given box. drawProfile first gets a ProfileScale from
 * profileScale, and everything plotted by distance or altitude goes through its x and y, which
 * clamp to the box. The glideslope with its band and DA, or else the stepped minimums, are drawn
 * first, then the axes and title, then the flown trace and the failure marks, so that later items
 * lie over earlier ones. Colour and line style are state of the shared Graphics object, so each
 * part sets its colour before drawing.
 */
#include "training/profile_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "grading/ils_geometry.h"
#include "platform/palette.h"

namespace norvane::training {
namespace {

constexpr int kBandColour = kDarkGrey;
constexpr int kAxisColour = kLightGrey;
constexpr int kTraceColour = kYellow;
constexpr int kMeasuredColour = kLightRed;
constexpr int kHeadingColour = kLightCyan;
constexpr int kPathColour = kLightGrey;
constexpr int kDecisionColour = kLightMagenta;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// Room above the intercept altitude for the title over the level flight.
constexpr double kProfileCeilingFeet = 3000;

// A label's baseline this far above its line, or beside a mark.
constexpr int kLabelAbove = 9;
constexpr int kLabelBeside = 4;

// The minimum altitudes as steps from the FAF to the MAP, the MDA's named, and the MAP's
// vertical line at its place.
void drawMinimums(Run& run, const grading::ApproachProfile& profile, const ProfileScale& scale) {
  Graphics& g = run.g;
  g.setColor(kDecisionColour);
  // Each altitude holds from its own distance to the next point's, and the last one to the MAP, so
  // the points must be in the order flown. With 1,200 ft from 5 nm and 700 ft from 2 nm, the line
  // runs level from 5 to 2, drops to 700 and goes on to the MAP.
  for (std::size_t i = 0; i < profile.minimums.size(); ++i) {
    const grading::ProfilePoint& from = profile.minimums[i];
    const double to = i + 1 < profile.minimums.size() ? profile.minimums[i + 1].distanceNm
                                                      : profile.missedPointNm;
    const int y = scale.y(from.altitude);
    g.line(scale.x(from.distanceNm), y, scale.x(to), y);
    if (i + 1 < profile.minimums.size())
      g.line(scale.x(to), y, scale.x(to), scale.y(profile.minimums[i + 1].altitude));
  }
  // back() on an empty vector is undefined, so this return must stay ahead of the MDA and MAP
  // drawing.
  if (profile.minimums.empty()) return;
  const int mdaY = scale.y(profile.minimums.back().altitude);
  const int mapX = scale.x(profile.missedPointNm);
  g.outTextXY(scale.x(profile.minimums.back().distanceNm) + kLabelBeside, mdaY - kLabelAbove,
              "MDA");
  g.line(mapX, mdaY, mapX, scale.box.bottom);
  // Beside the line, on its left where the MAP is at the threshold.
  const int mapWidth = Graphics::textWidth("MAP");
  const int mapLabelX = mapX + kLabelBeside + mapWidth <= scale.box.right
                            ? mapX + kLabelBeside
                            : mapX - kLabelBeside - mapWidth;
  g.outTextXY(mapLabelX, mdaY + kLabelBeside, "MAP");
}

}  // namespace

// Divides by farthestNm, which profileScale keeps at 1 or more. In a box from 0 to 200 with 10 nm
// as the farthest, 2.5 nm gives a share of 0.75 and x = 150. Points beyond the far end land on the
// left edge, points past the threshold on the right.
int ProfileScale::x(double distanceNm) const {
  const double share = std::clamp(1.0 - distanceNm / farthestNm, 0.0, 1.0);
  return box.left + static_cast<int>(std::lround(share * (box.right - box.left)));
}

// Screen y grows downwards, so the share is taken off the bottom: 1,500 of 3,000 ft lies halfway
// up the box.
int ProfileScale::y(double altitudeFeet) const {
  const double share = std::clamp(altitudeFeet / ceilingFeet, 0.0, 1.0);
  return box.bottom - static_cast<int>(std::lround(share * (box.bottom - box.top)));
}

// Only flown points raise the ceiling above its 3,000 ft minimum; a path, minimum or mark above it
// is clamped to the top edge.
ProfileScale profileScale(const grading::ApproachProfile& profile, const ProfileBox& box) {
  double ceiling = kProfileCeilingFeet;
  for (const grading::ProfilePoint& point : profile.flown)
    ceiling = std::max(ceiling, point.altitude);
  return {box, std::max(profile.farthestNm, 1.0), ceiling};
}

void drawProfile(Run& run, const grading::ApproachProfile& profile, const ProfileBox& box) {
  Graphics& g = run.g;
  const ProfileScale scale = profileScale(profile, box);
  const double ceiling = scale.ceilingFeet;
  const double farthest = scale.farthestNm;
  const auto xOf = [&](double distance) { return scale.x(distance); };
  const auto yOf = [&](double altitude) { return scale.y(altitude); };
  // Distances count from the threshold but the path rises from the antenna, so antennaNm is added
  // before taking the height. A 3 degree path gains about 318 ft for each nautical mile.
  const auto pathAt = [&](double distance, double degrees) {
    return std::tan(degrees * kRadiansPerDegree) * (distance + profile.antennaNm) *
           grading::kFeetPerNm;
  };
  // In short steps, so that the lines stop at the top of the box where they leave it.
  const auto drawPath = [&](double degrees) {
    // One line to a clamped end point would tilt the whole path. With 40 steps, 0.25 nm each over
    // 10 nm, only the step that meets the top is bent and the rest run along the edge.
    constexpr int kSteps = 40;
    g.moveTo(xOf(0), yOf(pathAt(0, degrees)));
    for (int i = 1; i <= kSteps; ++i) {
      const double d = farthest * i / kSteps;
      g.lineTo(xOf(d), yOf(pathAt(d, degrees)));
    }
  };
  if (profile.glideslope) {
    g.setColor(kBandColour);
    // A 3 degree path with a band of 0.7 gets edges at 2.3 and 3.7 degrees.
    for (int edge : {-1, 1})
      drawPath(profile.glidePathDegrees + edge * profile.bandDegrees);
    g.setColor(kPathColour);
    g.setLineStyle(LineStyle::Centre);
    drawPath(profile.glidePathDegrees);
    g.setColor(kDecisionColour);
    g.line(box.left, yOf(profile.decisionAltitude), box.right, yOf(profile.decisionAltitude));
    // The axes, trace and marks below set no line style of their own, so the solid style has to be
    // restored here.
    g.setLineStyle(LineStyle::Solid);
    g.outTextXY(box.left + 4, yOf(profile.decisionAltitude) - kLabelAbove, "DA");
  } else {
    drawMinimums(run, profile, scale);
  }
  g.setColor(kAxisColour);
  g.line(box.left, box.bottom, box.right, box.bottom);
  g.line(box.right, box.top, box.right, box.bottom);
  char title[96];
  std::snprintf(title, sizeof title, "Profile: altitude to %.0f ft over %.1f nm to the threshold",
                ceiling, farthest);
  g.setColor(kHeadingColour);
  g.outTextXY(box.left + 4, box.top, title);
  g.setColor(kTraceColour);
  // False while the next point must start a new line. A point past the threshold breaks the trace;
  // otherwise x would clamp it to the right edge and draw a false vertical there.
  bool drawing = false;
  for (const grading::ProfilePoint& point : profile.flown) {
    if (point.distanceNm < 0) {
      drawing = false;
      continue;
    }
    if (drawing) {
      g.lineTo(xOf(point.distanceNm), yOf(point.altitude));
    } else {
      g.moveTo(xOf(point.distanceNm), yOf(point.altitude));
      drawing = true;
    }
  }
  g.setColor(kMeasuredColour);
  // Marks are not skipped past the threshold as trace points are; the clamping puts them on the
  // box's edge.
  for (const grading::ProfileMark& mark : profile.failed) {
    const int x = xOf(mark.at.distanceNm);
    const int y = yOf(mark.at.altitude);
    g.line(x - 3, y - 3, x + 3, y + 3);
    g.line(x - 3, y + 3, x + 3, y - 3);
  }
}

}  // namespace norvane::training
