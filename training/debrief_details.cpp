#include "training/debrief_details.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "grading/criterion_table.h"
#include "grading/debrief_data.h"
#include "grading/ils_geometry.h"
#include "platform/palette.h"
#include "sim/display.h"
#include "training/fitted_text.h"
#include "training/text_screens.h"

namespace norvane::training {
namespace {

constexpr int kBandColour = kDarkGrey;
constexpr int kAxisColour = kLightGrey;
constexpr int kTraceColour = kYellow;
constexpr int kEstablishedColour = kLightGreen;
constexpr int kMeasuredColour = kLightRed;
constexpr int kHeadingColour = kLightCyan;
constexpr int kCoachColour = kWhite;
constexpr int kKeysColour = kLightGreen;

struct ChartBox {
  int left, top, right, bottom;
};

void drawChart(Run& run, const grading::StripChart& chart, double endTime, const ChartBox& box) {
  Graphics& g = run.g;
  double largest = 2.0 * chart.tolerance;
  for (const grading::ChartPoint& point : chart.points)
    if (point.deviation) largest = std::max(largest, std::abs(*point.deviation));
  const double span = std::max(endTime, 1.0);
  const int middle = (box.top + box.bottom) / 2;
  const double pixelsPerUnit = (box.bottom - box.top) / (2.0 * largest);
  const auto yOf = [&](double deviation) {
    return middle - static_cast<int>(std::lround(deviation * pixelsPerUnit));
  };
  const auto xOf = [&](double time) {
    return box.left + static_cast<int>(std::lround(time / span * (box.right - box.left)));
  };

  // The band within tolerance, shaded by every other row of pixels.
  g.setColor(kBandColour);
  for (int y = yOf(chart.tolerance); y <= yOf(-chart.tolerance); y += 2)
    g.line(box.left, y, box.right, y);
  g.setColor(kAxisColour);
  g.line(box.left, box.top, box.left, box.bottom);
  g.line(box.left, middle, box.right, middle);
  char scale[96];
  std::snprintf(scale, sizeof scale, "%s  scale +/-%.3g %s", chart.title.c_str(), largest,
                chart.unit.c_str());
  g.setColor(kHeadingColour);
  g.outTextXY(box.left + 4, box.top, scale);

  g.setColor(kTraceColour);
  bool drawing = false;
  for (const grading::ChartPoint& point : chart.points) {
    if (!point.deviation) {
      drawing = false;
      continue;
    }
    const int x = xOf(point.time);
    const int y = std::clamp(yOf(*point.deviation), box.top, box.bottom);
    if (drawing) {
      g.lineTo(x, y);
    } else {
      g.moveTo(x, y);
      drawing = true;
    }
  }
  // The moments the criteria measured, as on the map: D the largest deviation, X overshoot.
  g.setColor(kMeasuredColour);
  for (const grading::ChartMark& mark : chart.marks) {
    const int x = xOf(mark.time);
    g.line(x, box.top + 10, x, box.bottom);
    g.outTextXY(x + 3, box.top + 10, mark.kind == grading::EventKind::OvershootPeak ? "X" : "D");
  }
  if (chart.establishedTime) {
    const int x = xOf(*chart.establishedTime);
    g.setColor(kEstablishedColour);
    g.setLineStyle(LineStyle::Centre);
    g.line(x, box.top + 10, x, box.bottom);
    g.setLineStyle(LineStyle::Solid);
    g.outTextXY(x + 3, box.bottom - 8, "E");
  }
}

constexpr int kPathColour = kLightGrey;
constexpr int kDecisionColour = kLightMagenta;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
constexpr double kProfileCeilingFeet = 2500;

// The approach from the side: the far end on the left, the threshold on the right; the
// glideslope with its band, the DA, the profile flown, and an x where a failed criterion
// measured it.
void drawProfile(Run& run, const grading::ApproachProfile& profile, const ChartBox& box) {
  Graphics& g = run.g;
  double ceiling = kProfileCeilingFeet;
  for (const grading::ProfilePoint& point : profile.flown)
    ceiling = std::max(ceiling, point.altitude);
  const double farthest = std::max(profile.farthestNm, 1.0);
  const auto xOf = [&](double distance) {
    const double share = std::clamp(1.0 - distance / farthest, 0.0, 1.0);
    return box.left + static_cast<int>(std::lround(share * (box.right - box.left)));
  };
  const auto yOf = [&](double altitude) {
    const double share = std::clamp(altitude / ceiling, 0.0, 1.0);
    return box.bottom - static_cast<int>(std::lround(share * (box.bottom - box.top)));
  };
  const auto pathAt = [&](double distance, double degrees) {
    return std::tan(degrees * kRadiansPerDegree) * (distance + profile.antennaNm) *
           grading::kFeetPerNm;
  };
  // In short steps, so that the lines stop at the top of the box where they leave it.
  const auto drawPath = [&](double degrees) {
    constexpr int kSteps = 40;
    g.moveTo(xOf(0), yOf(pathAt(0, degrees)));
    for (int i = 1; i <= kSteps; ++i) {
      const double d = farthest * i / kSteps;
      g.lineTo(xOf(d), yOf(pathAt(d, degrees)));
    }
  };
  g.setColor(kBandColour);
  for (int edge : {-1, 1})
    drawPath(profile.glidePathDegrees + edge * profile.bandDegrees);
  g.setColor(kPathColour);
  g.setLineStyle(LineStyle::Centre);
  drawPath(profile.glidePathDegrees);
  g.setColor(kDecisionColour);
  g.line(box.left, yOf(profile.decisionAltitude), box.right, yOf(profile.decisionAltitude));
  g.setLineStyle(LineStyle::Solid);
  g.outTextXY(box.left + 4, yOf(profile.decisionAltitude) - 9, "DA");
  g.setColor(kAxisColour);
  g.line(box.left, box.bottom, box.right, box.bottom);
  g.line(box.right, box.top, box.right, box.bottom);
  char title[96];
  std::snprintf(title, sizeof title, "Profile: altitude to %.0f ft over %.1f nm to the threshold",
                ceiling, farthest);
  g.setColor(kHeadingColour);
  g.outTextXY(box.left + 4, box.top, title);
  g.setColor(kTraceColour);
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
  for (const grading::ProfileMark& mark : profile.failed) {
    const int x = xOf(mark.at.distanceNm);
    const int y = yOf(mark.at.altitude);
    g.line(x - 3, y - 3, x + 3, y + 3);
    g.line(x - 3, y + 3, x + 3, y - 3);
  }
}

std::string clockText(double seconds) {
  const int whole = static_cast<int>(std::lround(seconds));
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

}  // namespace

void drawDebriefDetails(Run& run, const grading::Exercise& exercise, grading::Standard standard,
                        const grading::Track& track, const grading::Grade& grade,
                        const grading::Book& book) {
  Graphics& g = run.g;
  clearWholeScreen(run);
  const int step = run.display.adapterKind == Adapter::Vga ? 11 : 9;
  const int right = g.getMaxX() - 8;
  const double endTime = track.samples.empty() ? 0 : track.samples.back().time;
  int y = 4;
  g.setColor(kHeadingColour);
  g.outTextXY(8, y, grading::exerciseCode(exercise) + "  flown " + clockText(endTime));
  y += step + 4;

  // The strip charts fill the upper half; beneath a profile, somewhat more of the screen.
  int chartsBottom = g.getMaxY() / 2;
  if (const auto profile = grading::approachProfile(exercise, standard, track, grade)) {
    chartsBottom += g.getMaxY() / 6;
    const int height = g.getMaxY() / 4;
    drawProfile(run, *profile, {8, y, right, y + height});
    y += height + 6;
    if (!profile->failed.empty()) {
      g.setColor(kMeasuredColour);
      std::string failed = "x failed:";
      for (const grading::ProfileMark& mark : profile->failed)
        failed += " " + std::string(grading::criterionSpec(mark.criterion).displayName) + ";";
      failed.pop_back();
      g.outTextXY(8, y, fitToColumns(failed, static_cast<std::size_t>((right - 8) / 8)));
      y += step + 2;
    }
  }
  const std::vector<grading::StripChart> charts =
      grading::stripCharts(exercise, standard, track, grade);
  const int chartHeight = (chartsBottom - y) / std::max<int>(1, int(charts.size())) - 6;
  for (const grading::StripChart& chart : charts) {
    drawChart(run, chart, endTime, {8, y, right, y + chartHeight});
    y += chartHeight + 6;
  }
  if (!charts.empty()) {
    g.setColor(kAxisColour);
    g.outTextXY(8, y, "0:00");
    g.outTextXY(right - Graphics::textWidth(clockText(endTime)), y, clockText(endTime));
    y += step + 4;
  }

  const std::vector<grading::HoldLeg> legs = grading::holdLegs(grade, endTime);
  if (!legs.empty()) {
    g.setColor(kHeadingColour);
    g.outTextXY(8, y, "The hold, leg by leg            begins   lasts");
    y += step;
    g.setColor(kAxisColour);
    for (const grading::HoldLeg& leg : legs) {
      char text[80];
      std::snprintf(text, sizeof text, "%-32s %6s  %4.0f s", leg.name.c_str(),
                    clockText(leg.begins).c_str(), leg.seconds);
      g.outTextXY(8, y, text);
      y += step;
    }
    y += 4;
  }

  const std::vector<std::string> coaching = grading::coachingLines(grade, book);
  g.setColor(kHeadingColour);
  g.outTextXY(8, y, coaching.empty() ? "Nothing to correct: well flown." : "What to do next time:");
  y += step;
  g.setColor(kCoachColour);
  for (const std::string& line : coaching) {
    if (y > g.getMaxY() - 2 * step) break;
    g.outTextXY(8, y, line);
    y += step;
  }
  g.setColor(kKeysColour);
  g.outTextXY(8, g.getMaxY() - step, "[D] the table  [V] replay  [S] save picture  [ESC] back");
}

}  // namespace norvane::training
