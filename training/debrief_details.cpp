/*
 * Draws the debrief's details as one column from the top of the screen down, each part moving a
 * shared y by the height it used. An approach profile comes first when there is one, then the
 * strip charts over a common time axis, the hold's legs and the coaching, and the keys at a fixed
 * place at the bottom. The flight's end time scales the charts and is also passed on for the
 * hold's legs. The grading functions supply the data; the code here does the layout and the
 * drawing.
 */
#include "training/debrief_details.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "grading/criterion_table.h"
#include "grading/debrief_data.h"
#include "platform/palette.h"
#include "sim/display.h"
#include "training/debrief_layout.h"
#include "training/fitted_text.h"
#include "training/profile_view.h"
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

constexpr int kMargin = 8;  // the page's texts and charts from its left and right edges
constexpr int kChartGap = 6;
constexpr int kTitleInset = 4;       // the chart's title from its left edge
constexpr int kTitleRowPixels = 10;  // the marks' lines begin below the title's row
constexpr int kLetterRight = 3;      // a mark's letter right of its line
constexpr int kLetterAbove = 8;      // the E of established above the chart's bottom

// Screen pixels with y growing downwards, so top is the smaller number.
struct ChartBox {
  int left, top, right, bottom;
};

// These letters are the charts' own: a restored instrument is W here but u on the debrief's map,
// where W is a change of wind. Kinds without a case, the largest deviation among them, get D.
std::string chartMarkLetter(grading::EventKind kind) {
  switch (kind) {
    case grading::EventKind::OvershootPeak:
      return "X";
    case grading::EventKind::VorFailed:
    case grading::EventKind::AdfFailed:
    case grading::EventKind::DmeFailed:
    case grading::EventKind::HeadingFailed:
      return "U";
    case grading::EventKind::VorRestored:
    case grading::EventKind::AdfRestored:
    case grading::EventKind::DmeRestored:
    case grading::EventKind::HeadingRestored:
      return "W";
    default:
      return "D";
  }
}

// The vertical scale reaches at least twice the tolerance, and further if the flight did. With a
// tolerance of 5 and a largest deviation of 12 it is +/-12, so a box 60 pixels high has 2.5 pixels
// to the unit and the band reaches 13 pixels either side of the middle.
void drawChart(Run& run, const grading::StripChart& chart, double endTime, const ChartBox& box) {
  Graphics& g = run.g;
  double largest = 2.0 * chart.tolerance;
  for (const grading::ChartPoint& point : chart.points)
    if (point.deviation) largest = std::max(largest, std::abs(*point.deviation));
  // At least one second, so that a flight without samples, whose end time is 0, does not divide by
  // zero in xOf.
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
  g.outTextXY(box.left + kTitleInset, box.top, scale);

  g.setColor(kTraceColour);
  // True while the last point had a deviation. A point without one lifts the pen, so the trace
  // shows a gap there instead of a line joining its two sides.
  bool drawing = false;
  for (const grading::ChartPoint& point : chart.points) {
    if (!point.deviation) {
      drawing = false;
      continue;
    }
    const int x = xOf(point.time);
    // Rounding can put a peak a pixel outside the box: from 0 to 61 the middle is 30, and the
    // largest deviation lies 31 above it, at -1.
    const int y = std::clamp(yOf(*point.deviation), box.top, box.bottom);
    if (drawing) {
      g.lineTo(x, y);
    } else {
      g.moveTo(x, y);
      drawing = true;
    }
  }
  // The moments the criteria measured, as on the map: D the largest deviation, X overshoot;
  // and where an instrument failed (U) or worked again (W).
  g.setColor(kMeasuredColour);
  for (const grading::ChartMark& mark : chart.marks) {
    const int x = xOf(mark.time);
    g.line(x, box.top + kTitleRowPixels, x, box.bottom);
    g.outTextXY(x + kLetterRight, box.top + kTitleRowPixels, chartMarkLetter(mark.kind));
  }
  if (chart.establishedTime) {
    const int x = xOf(*chart.establishedTime);
    g.setColor(kEstablishedColour);
    g.setLineStyle(LineStyle::Centre);
    g.line(x, box.top + kTitleRowPixels, x, box.bottom);
    // The line style stays set in the graphics state, so it goes back to solid before the next
    // chart is drawn.
    g.setLineStyle(LineStyle::Solid);
    g.outTextXY(x + kLetterRight, box.bottom - kLetterAbove, "E");
  }
}

// Rounds to the nearest second before splitting, so 89.6 gives 1:30 and never a seconds part of
// 60. Minutes run on past the hour: 3661 seconds is 61:01.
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
  const int step = debriefRowPixels(run.display.adapterKind);
  const int right = g.getMaxX() - kMargin;
  const double endTime = track.samples.empty() ? 0 : track.samples.back().time;
  int y = kDebriefSectionGap;
  g.setColor(kHeadingColour);
  g.outTextXY(kMargin, y, grading::exerciseCode(exercise) + "  flown " + clockText(endTime));
  y += step + kDebriefSectionGap;

  // The strip charts fill the upper half; beneath a profile, somewhat more of the screen.
  int chartsBottom = g.getMaxY() / 2;
  if (const auto profile = grading::approachProfile(exercise, standard, track, grade)) {
    // A half and a sixth make about two thirds: with getMaxY() at 479 the charts end near 318
    // instead of 239, and the profile above them is 119 pixels high.
    chartsBottom += g.getMaxY() / 6;
    const int height = g.getMaxY() / 4;
    drawProfile(run, *profile, {8, y, right, y + height});
    y += height + 6;
    if (!profile->failed.empty()) {
      g.setColor(kMeasuredColour);
      std::string failed = "x failed:";
      for (const grading::ProfileMark& mark : profile->failed)
        failed += " " + std::string(grading::criterionSpec(mark.criterion).displayName) + ";";
      // Each name brought its own semicolon; the last one goes. The list is not empty here, so it
      // is never the colon of the heading that is removed.
      failed.pop_back();
      g.outTextXY(8, y, fitToColumns(failed, static_cast<std::size_t>((right - 8) / 8)));
      y += step + 2;
    }
  }
  const std::vector<grading::StripChart> charts =
      grading::stripCharts(exercise, standard, track, grade);
  // The charts share the height left to them equally, each giving up its gap. From y 19 to 239,
  // two charts get 110 pixels each and are 104 high. The least divisor of 1 covers a flight
  // without charts.
  const int chartHeight = (chartsBottom - y) / std::max<int>(1, int(charts.size())) - kChartGap;
  for (const grading::StripChart& chart : charts) {
    drawChart(run, chart, endTime, {kMargin, y, right, y + chartHeight});
    y += chartHeight + kChartGap;
  }
  // One time axis serves the whole stack, since each chart has the same left and right edges and
  // the same end time.
  if (!charts.empty()) {
    g.setColor(kAxisColour);
    g.outTextXY(kMargin, y, "0:00");
    g.outTextXY(right - Graphics::textWidth(clockText(endTime)), y, clockText(endTime));
    y += step + kDebriefSectionGap;
  }

  const std::vector<grading::HoldLeg> legs = grading::holdLegs(grade, endTime);
  if (!legs.empty()) {
    g.setColor(kHeadingColour);
    g.outTextXY(kMargin, y, "The hold, leg by leg            begins   lasts");
    y += step;
    g.setColor(kAxisColour);
    for (const grading::HoldLeg& leg : legs) {
      char text[80];
      // A name is padded to 32 characters but not cut, so a longer one pushes its figures to the
      // right; the buffer ends the line at 79 characters.
      std::snprintf(text, sizeof text, "%-32s %6s  %4.0f s", leg.name.c_str(),
                    clockText(leg.begins).c_str(), leg.seconds);
      g.outTextXY(kMargin, y, text);
      y += step;
    }
    y += kDebriefSectionGap;
  }

  const std::vector<std::string> coaching = grading::coachingLines(grade, book);
  g.setColor(kHeadingColour);
  g.outTextXY(kMargin, y,
              coaching.empty() ? "Nothing to correct: well flown." : "What to do next time:");
  y += step;
  g.setColor(kCoachColour);
  for (const std::string& line : coaching) {
    // Leaves the keys' line free: with getMaxY() at 479 and rows of 11 pixels, the last coaching
    // line may start at 457 and the keys start at 468. Lines beyond that are left out.
    if (y > g.getMaxY() - 2 * step) break;
    g.outTextXY(kMargin, y, line);
    y += step;
  }
  g.setColor(kKeysColour);
  g.outTextXY(kMargin, g.getMaxY() - step,
              "[D] the table  [V] replay  [S] save picture  [ESC] back");
}

}  // namespace norvane::training
