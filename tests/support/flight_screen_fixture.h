// The flight screen on a headless machine for the panel and instrument tests: a run whose state
// has its start values, pixel and text checks that say what they expected and what they saw,
// and the actual screen written as a PNG next to the test log when a check fails.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "display/panel.h"
#include "flight/flight_model.h"
#include "instruments/adf_indicator.h"
#include "instruments/dme_readout.h"
#include "instruments/first_drawing.h"
#include "instruments/thrust_turn.h"
#include "instruments/vor_indicator.h"
#include "instruments/wind_indicator.h"
#include "platform/font8x8.h"
#include "platform/png_writer.h"
#include "recording/map_aircraft_step.h"
#include "sim/start_values.h"
#include "tests/support/test_support.h"

namespace norvane::test_support {

struct ScreenBox {
  int left, top, right, bottom;  // corners included
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct Pixel {
  int x, y;
  bool operator==(const Pixel&) const = default;
  friend void PrintTo(const Pixel& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
  }
};

inline const char* adapterName(Adapter adapter) {
  switch (adapter) {
    case Adapter::Ega:
      return "Ega";
    case Adapter::Hercules:
      return "Hercules";
    default:
      return "Vga";
  }
}

inline constexpr Adapter kAdapters[] = {Adapter::Vga, Adapter::Ega, Adapter::Hercules};

// Writes a failing check's picture as NAME into the build's test folder, never the source
// tree, and gives back where it went.
inline std::string saveFailurePicture(const Framebuffer& frame, std::string name) {
  const std::filesystem::path folder = NORVANE_TEST_PICTURES;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string path = (folder / name).string();
  writePalettePng(path, frame);
  return path;
}

// Writes the screen as <suite>.<test>.png among the failure pictures; a later failing check of
// the same test writes over it.
inline std::string saveScreen(const Framebuffer& frame) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      info == nullptr ? "screen" : std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return saveFailurePicture(frame, name + ".png");
}

// The 8x8 cell at (x, y) as rows of colour digits ('.' for 0), for failure messages.
inline std::string cellPicture(const Framebuffer& frame, int x, int y, int cells) {
  std::ostringstream out;
  for (int row = 0; row < 8; ++row) {
    out << "\n    ";
    for (int column = 0; column < 8 * cells; ++column) {
      const int px = x + column;
      const int py = y + row;
      if (px < 0 || py < 0 || px >= frame.width || py >= frame.height) {
        out << ' ';
        continue;
      }
      const int colour = frame.at(px, py);
      out << (colour == 0 ? '.' : "0123456789abcdef"[colour]);
    }
  }
  return out.str();
}

// True when `text` stands at (x, y) in `colour` on black: every pixel of each glyph in its
// colour and every other pixel of its cells 0.
inline ::testing::AssertionResult showsText(const Framebuffer& frame, int x, int y,
                                            std::string_view text, int colour) {
  const int cells = static_cast<int>(text.size());
  for (int cell = 0; cell < cells; ++cell) {
    const GlyphRows& rows = glyphRows(static_cast<unsigned char>(text[cell]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int px = x + 8 * cell + column;
        const int py = y + row;
        const bool lit = (rows[static_cast<std::size_t>(row)] >> (7 - column)) & 1U;
        const bool inside = px >= 0 && py >= 0 && px < frame.width && py < frame.height;
        if (inside && frame.at(px, py) == (lit ? colour : 0)) continue;
        std::ostringstream expected;
        for (int r = 0; r < 8; ++r) {
          expected << "\n    ";
          for (int c = 0; c < cells; ++c) {
            const GlyphRows& g = glyphRows(static_cast<unsigned char>(text[c]));
            for (int b = 0; b < 8; ++b) {
              const bool on = (g[static_cast<std::size_t>(r)] >> (7 - b)) & 1U;
              expected << (on ? "0123456789abcdef"[colour] : '.');
            }
          }
        }
        return ::testing::AssertionFailure()
               << "\"" << text << "\" in colour " << colour << " at (" << x << ", " << y
               << "): expected" << expected.str() << "\n  saw" << cellPicture(frame, x, y, cells)
               << "\n  screen written to " << saveScreen(frame);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The pixels inside `region` whose colour differs between two screens of the same mode.
inline std::vector<Pixel> changedPixels(const Framebuffer& before, const Framebuffer& after,
                                        const ScreenBox& region) {
  std::vector<Pixel> changed;
  const int bottom = std::min(region.bottom, after.height - 1);
  const int right = std::min(region.right, after.width - 1);
  for (int y = std::max(region.top, 0); y <= bottom; ++y) {
    for (int x = std::max(region.left, 0); x <= right; ++x) {
      if (before.at(x, y) != after.at(x, y)) changed.push_back({x, y});
    }
  }
  return changed;
}

// True when the two screens agree everywhere outside `excluded`.
inline ::testing::AssertionResult sameOutside(const Framebuffer& expected,
                                              const Framebuffer& actual,
                                              const std::vector<ScreenBox>& excluded) {
  std::vector<Pixel> wrong;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      bool skip = false;
      for (const ScreenBox& box : excluded)
        skip = skip || box.contains(x, y);
      if (!skip && expected.at(x, y) != actual.at(x, y)) wrong.push_back({x, y});
    }
  }
  if (wrong.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << wrong.size() << " pixels differ; the first:";
  for (std::size_t i = 0; i < wrong.size() && i < 12; ++i) {
    const Pixel& p = wrong[i];
    failure << "\n  (" << p.x << ", " << p.y << ") expected " << int{expected.at(p.x, p.y)}
            << ", saw " << int{actual.at(p.x, p.y)};
  }
  return failure << "\n  screen written to " << saveScreen(actual);
}

// Every box of the flight screen that text is written into, where text overwrites what lies
// under it: the status row, the NDB label, the VOR flag and OBS windows, the DME readout (with
// its label) and the wind text.
inline std::vector<ScreenBox> textWindows(const Run& run) {
  const PanelAnchors& p = run.panel;
  const int mx = run.g.getMaxX();
  const int q = mx / 3;
  const int row = run.display.statusRowY;
  const Adapter kind = run.display.adapterKind;
  const bool ega = kind == Adapter::Ega;
  const int ndbTop = p.adfCentreY + (kind == Adapter::Vga ? 90 : 60);
  const int dmeBottom =
      p.diCentreY + (kind == Adapter::Vga ? 60 : (kind == Adapter::Hercules ? 50 : 47));
  return {
      {0, row, 80, row + 10},
      {q - 30, row, q + 50, row + 10},
      {mx - q - 40, row, mx - q + 60, row + 10},
      {mx - 70, row, mx, row + 10},
      {p.adfCentreX - 150, ndbTop, p.adfCentreX - 50, ndbTop + 10},
      {p.vorCentreX + 30, p.vorCentreY + (ega ? -20 : -30), p.vorCentreX + (ega ? 60 : 70),
       p.vorCentreY + (ega ? -10 : -20)},
      {p.vorCentreX + 30, p.vorCentreY + (ega ? 10 : 20), p.vorCentreX + (ega ? 60 : 70),
       p.vorCentreY + (ega ? 30 : 40)},
      {p.diCentreX - 20, p.diCentreY + 30, p.diCentreX + 20, dmeBottom},
      {p.windCentreX - 70, p.windCentreY + 10, p.windCentreX - 20, run.g.getMaxY()},
  };
}

inline std::vector<Pixel> outside(const std::vector<Pixel>& pixels,
                                  const std::vector<ScreenBox>& boxes) {
  std::vector<Pixel> kept;
  for (const Pixel& p : pixels) {
    bool inBox = false;
    for (const ScreenBox& box : boxes)
      inBox = inBox || box.contains(p.x, p.y);
    if (!inBox) kept.push_back(p);
  }
  return kept;
}

// A run of the flight screen: the state has its start values, nothing is drawn yet.
class FlightScreen {
 public:
  explicit FlightScreen(Adapter adapter = Adapter::Vga, const Edition& edition = demoEdition())
      : headless(adapter, edition), run(headless.run) {
    setStartValues(run);
  }

  HeadlessRun headless;
  Run& run;

  // The static panel only.
  FlightScreen& panel() {
    drawPanel(run);
    return *this;
  }
  // The panel and the first drawing of every instrument, as the flight starts.
  FlightScreen& flight() {
    drawPanel(run);
    runFlightModel(run);
    drawInstrumentsFirst(run);
    return *this;
  }

  const Framebuffer& frame() const { return run.g.frame(); }
  int pixel(int x, int y) const { return run.g.getPixel(x, y); }
  ::testing::AssertionResult shows(int x, int y, std::string_view text, int colour) const {
    return showsText(frame(), x, y, text, colour);
  }
};

}  // namespace norvane::test_support
