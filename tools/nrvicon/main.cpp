// nrvicon: the program's icon as SVG, drawn from the aircraft outline of the map in the map's
// colours, flying north towards the white ring of a station.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>

#include "platform/png_writer.h"
#include "sim/shape_table.h"

namespace {

constexpr double kCanvas = 256;
constexpr double kAircraftHeight = 168;  // nose to tail, in pixels of the canvas
constexpr int kBackground = 0;           // the map's black
constexpr int kFrame = 8;
constexpr int kStation = 15;  // the selected station's ring
constexpr int kAircraftFill = 4;
constexpr int kAircraftLine = 12;  // the map aircraft's colour

std::string colour(int index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", norvane::kPalette[index]);
  return text;
}

struct Point {
  double x;
  double y;
};

// The outline nose up, in the shape table's units.
std::array<Point, norvane::kAircraftPoints> outline() {
  std::array<Point, norvane::kAircraftPoints> points{};
  for (int i = 0; i < norvane::kAircraftPoints; ++i) {
    const norvane::ShapeRow& row = norvane::kShapeTable[norvane::kAircraftFirstRow + i];
    const double angle = row.angle * std::numbers::pi / 180;
    points[static_cast<std::size_t>(i)] = {row.radius * std::sin(angle),
                                           -row.radius * std::cos(angle)};
  }
  return points;
}

std::string svg() {
  const auto points = outline();
  auto [top, bottom] =
      std::minmax_element(points.begin(), points.end(), [](Point a, Point b) { return a.y < b.y; });
  const double scale = kAircraftHeight / (bottom->y - top->y);
  const double originX = kCanvas / 2;
  const double originY = kCanvas / 2 + 14 - (top->y + bottom->y) / 2 * scale;

  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\""
         " viewBox=\"0 0 256 256\">\n"
      << "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"28\" fill=\""
      << colour(kBackground) << "\" stroke=\"" << colour(kFrame) << "\" stroke-width=\"6\"/>\n"
      << "  <circle cx=\"128\" cy=\"32\" r=\"11\" fill=\"none\" stroke=\"" << colour(kStation)
      << "\" stroke-width=\"7\"/>\n"
      << "  <polygon fill=\"" << colour(kAircraftFill) << "\" stroke=\"" << colour(kAircraftLine)
      << "\" stroke-width=\"9\" stroke-linejoin=\"round\" points=\"";
  for (const Point& p : points) {
    out << (&p == points.data() ? "" : " ") << std::lround(originX + p.x * scale) << ","
        << std::lround(originY + p.y * scale);
  }
  out << "\"/>\n</svg>\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nrvicon ICON.svg\n";
    return 2;
  }
  std::ofstream file(argv[1]);
  file << svg();
  file.close();
  if (!file) {
    std::cerr << "nrvicon: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
