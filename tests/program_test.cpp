/*
 * Runs the programs inside the test process on the headless backend and checks the closing text,
 * the refusal of unsupported adapters, the title screen and the screenshots. runHeadless takes an
 * edition and scripted settings through a whole run and hands back the exit code, the text and the
 * last frame. The test of the turning silhouette calls showTitleScreen directly instead, because
 * it needs the outline points still held in the run. The screenshot tests write a small frame with
 * writePalettePng and read it back, or try a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "display/title_screen.h"
#include "platform/font8x8.h"
#include "platform/png_writer.h"
#include "programs/program.h"
#include "sim/shape_table.h"
#include "tests/support/palette_png.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace norvane {
namespace {

// Holds the frame and text by value, because the Machine and Run they come from end when
// runHeadless returns.
struct ProgramResult {
  int exitCode;
  std::string text;
  bool graphicsOpened;
  Framebuffer lastFrame;
};

// The settings are taken by value, so forcing headless video here does not touch the caller's
// copy. The text stream is declared before the machine that writes to it and therefore outlives
// it.
ProgramResult runHeadless(const Edition& edition, Settings settings) {
  settings.video = Video::Headless;
  std::ostringstream text;
  Machine machine(settings, makeHeadlessBackend(), makeDiskFiles(), text, false);
  Run run(machine, edition);
  const int code = runProgram(run);
  return {code, text.str(), run.g.isOpen(), run.g.frame()};
}

Settings withKeys(Adapter adapter, std::vector<ScriptedKey> keys) {
  Settings settings;
  settings.adapter = adapter;
  settings.keys = std::move(keys);
  return settings;
}

TEST(ProgramEnd, EscOnTheTitleScreenGivesTheClosingTextAndNoPanel) {
  for (const Edition* edition : {&demoEdition(), &simEdition()}) {
    const ProgramResult result =
        runHeadless(*edition, withKeys(Adapter::Vga, {{300, {key::kEsc}}}));
    EXPECT_EQ(result.exitCode, 0);
    std::string expected(edition->title);
    expected +=
        "\n\nIf you would like to support the further development of this\n"
        "software and receive free software updates, please send your\n";
    // Compares the beginning first, so the edition's own title must open the text. The sender's
    // lines are then searched for separately, and what stands between is left open.
    EXPECT_EQ(result.text.substr(0, expected.size()), expected);
    EXPECT_NE(result.text.find("Norhaven Soft\n12 Lighthouse Road\n"), std::string::npos);
    EXPECT_EQ(result.text.back(), '\n');
    // The map frame's bottom line is not on the screen.
    int frameLine = 0;
    for (int x = 0; x < result.lastFrame.width; ++x)
      frameLine += result.lastFrame.at(x, 255) == 1;
    // The title screen uses blue as well, for example at (0, 0), so a few such pixels on this row
    // are allowed. The frame's line would colour far more than 100 of the 640 columns.
    EXPECT_LT(frameLine, 100);
  }
}

TEST(ProgramEnd, EveryRefusedAdapterIsRefusedWithoutTheTitleScreen) {
  const std::string refusal =
      "\nThe NORVANE only supports\nthe following graphics cards:\n \xE2\x96\xA0 VGA\n"
      " \xE2\x96\xA0 EGA\n \xE2\x96\xA0 HERCULES\n\n";
  for (Adapter adapter : {Adapter::Cga, Adapter::Mcga, Adapter::Ega64, Adapter::EgaMono,
                          Adapter::Ibm8514, Adapter::Att400, Adapter::Pc3270, Adapter::None}) {
    const ProgramResult result = runHeadless(demoEdition(), withKeys(adapter, {}));
    EXPECT_EQ(result.exitCode, 0);
    // The whole text is compared, so a title or closing text printed besides the refusal would
    // fail. The three bytes before each card's name are the UTF-8 form of a filled square.
    EXPECT_EQ(result.text, refusal);
    EXPECT_FALSE(result.graphicsOpened);
  }
}

// Tests the lit pixels of the glyph and ignores the others, so the background may hold anything.
// Bit 7 is the leftmost column: a row byte of 0x80 lights column 0. A space has no lit pixels and
// would match anywhere, which is why the caller looks for a visible character.
bool glyphAt(const Framebuffer& frame, int x, int y, char c, int colour) {
  const GlyphRows& rows = glyphRows(static_cast<unsigned char>(c));
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const bool lit = (rows[row] >> (7 - column)) & 1U;
      if (lit && frame.at(x + column, y + row) != colour) return false;
    }
  }
  return true;
}

struct TitleCase {
  Adapter adapter;
  int rowPitch;
  int width;
};

TEST(TitleScreen, RowsLandAtTheirRowsAndColoursOnEveryAdapter) {
  for (const TitleCase c : {TitleCase{Adapter::Vga, 16, 640}, TitleCase{Adapter::Ega, 12, 640},
                            TitleCase{Adapter::Hercules, 12, 720}}) {
    // A screenshot of the key wait, taken before the silhouette has reached the text, and the
    // screen as the program closed it: the rows stand in both.
    const test_support::TempFolder folder("title");
    const auto shot = folder / "title.png";
    Settings settings = withKeys(c.adapter, {{100, {key::kEsc}}});
    // The screenshot at 50 ms falls inside the key wait, which the ESC at 100 ms ends.
    settings.screenshots = {{50, false, shot.string()}};
    const ProgramResult result = runHeadless(demoEdition(), settings);
    const auto image = test_support::readPalettePng(shot.string());
    ASSERT_TRUE(image.has_value()) << "no screenshot on width " << c.width;
    ASSERT_EQ(image->width, result.lastFrame.width);
    ASSERT_EQ(image->height, result.lastFrame.height);
    const Framebuffer screenshot{image->width, image->height, image->pixels, {}};
    for (const Framebuffer* frame : {&screenshot, &result.lastFrame}) {
      const char* which = frame == &screenshot ? "screenshot" : "last frame";
      for (const TitleRow& row : demoEdition().helpRows) {
        // Rows are centred by their full length, leading spaces included. On a width of 640 a row
        // of 20 characters starts at 639 / 2 - 80 = 239.
        const int x = (c.width - 1) / 2 - static_cast<int>(row.text.size()) * 8 / 2;
        const int y = row.row * c.rowPitch;
        // Each help row must contain a character other than a space, or first would be npos and
        // the index below out of range.
        const auto first = row.text.find_first_not_of(' ');
        EXPECT_TRUE(
            glyphAt(*frame, x + static_cast<int>(first) * 8, y, row.text[first], row.colour))
            << "row " << row.row << " on width " << c.width << ", " << which;
      }
      EXPECT_EQ(frame->at(0, 0), kBlue) << which;
      EXPECT_EQ(frame->at(3, 3), kBlue) << which;
    }
  }
}

// The silhouette starts nose up, at 270, and turns a degree with every 10 ms of the key wait,
// from 359 on to 0: the pose left by a key at t ms is that of angle 270 + t / 10 - 1.
TEST(TitleScreen, TheSilhouetteTurnsADegreeEvery10MsAndWrapsAfter359) {
  struct Wait {
    int enterMs, angle;
  };
  // The times sit around the wrap: 900 ms gives 270 + 90 - 1 = 359, and 910 ms gives 360, which is
  // 0. At 4500 ms the sum is 719, again 359, so the second turn is covered as well.
  for (const Wait w : {Wait{100, 279}, Wait{900, 359}, Wait{910, 0}, Wait{920, 1}, Wait{1000, 9},
                       Wait{4500, 359}, Wait{4520, 1}}) {
    test_support::HeadlessRun h(Adapter::Vga, demoEdition(),
                                withKeys(Adapter::Vga, {{w.enterMs, {key::kEnter}}}));
    showTitleScreen(h.run);
    // The points must be taken before turnTitleAircraft, which puts the expected pose into the
    // same outlinePoints.
    const auto left = h.run.title.outlinePoints;
    turnTitleAircraft(h.run, w.angle);
    // The outline points are numbered from 1, so the last index is kAircraftPoints itself.
    for (int i = 1; i <= kAircraftPoints; ++i) {
      EXPECT_EQ(left[i].x, h.run.title.outlinePoints[i].x) << "ENTER at " << w.enterMs << " ms";
      EXPECT_EQ(left[i].y, h.run.title.outlinePoints[i].y) << "ENTER at " << w.enterMs << " ms";
    }
  }
}

TEST(Screenshots, HoldTheStandardPaletteAndTheColourNumbersDrawn) {
  Framebuffer frame{16, 3, std::vector<std::uint8_t>(48), {}};
  // Each of the three rows holds the colours 0 to 15 once, so every palette number is written and
  // read back.
  for (int i = 0; i < 48; ++i)
    frame.pixels[i] = static_cast<std::uint8_t>(i % 16);
  const test_support::TempFolder folder("palette");
  const auto path = (folder / "palette.png").string();
  ASSERT_TRUE(writePalettePng(path, frame));
  const auto image = test_support::readPalettePng(path);
  ASSERT_TRUE(image.has_value()) << "not an 8-bit palette PNG";
  ASSERT_EQ(image->width, 16);
  ASSERT_EQ(image->height, 3);
  // The file may carry more than 16 palette entries; the first 16 are the ones that must match.
  ASSERT_GE(image->palette.size(), 16u);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(image->palette[i], kPalette[i]) << i;
  EXPECT_EQ(image->pixels, frame.pixels);
}

TEST(Screenshots, AnUnwritablePathLeavesNoFileAndSaysWhy) {
  Framebuffer frame{2, 2, std::vector<std::uint8_t>(4), {}};
  EXPECT_FALSE(writePalettePng("/nonexistent-folder/shot.png", frame));
  std::string whyNot;
  EXPECT_FALSE(writePalettePng("/nonexistent-folder/shot.png", frame, whyNot));
  // This is the system's own wording for a missing folder, so the reason has to come from the
  // failed open and not from a general message.
  EXPECT_EQ(whyNot, "No such file or directory");
}

}  // namespace
}  // namespace norvane
