/*
 * Checks how NORVANE_ environment variables become a Settings value and how bad values are refused
 * with a SettingsError. Each test passes its variables as a map through parse(), so the process's
 * own environment plays no part. settingDeclarations() is the common reference: error messages,
 * default values and the README's table are all compared with it, so changing a declaration can
 * require changing the README too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/settings.h"

namespace norvane {
namespace {

// parseSettings asks for each variable through a callback, in the manner of getenv, with a null
// pointer for one that is unset. The pointers lead into the map, which outlives the call.
Settings parse(const std::map<std::string, std::string>& environment) {
  return parseSettings([&](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

TEST(Settings, DefaultsWithNothingSet) {
  const Settings s = parse({});
  EXPECT_EQ(s.adapter, Adapter::Vga);
  EXPECT_EQ(s.video, Video::Window);
  EXPECT_EQ(s.clock, Clock::Real);
  EXPECT_EQ(s.speed, 100);
  // 16 * 1024 * 1024 bytes.
  EXPECT_EQ(s.heapBytes, 16777216);
  // One hour in milliseconds.
  EXPECT_EQ(s.limitMs, 3600000);
  EXPECT_EQ(s.stickAxes, (StickAxes{0, 1, 2, 3}));
  EXPECT_TRUE(s.keys.empty());
}

TEST(Settings, ItemsAreParsedAndSortedByTime) {
  const Settings s = parse({
      {"NORVANE_ADAPTER", "herc"},
      {"NORVANE_VIDEO", "headless"},
      {"NORVANE_CLOCK", "virtual"},
      {"NORVANE_SPEED", "100000"},
      {"NORVANE_KEYS", "900:ENTER  100:F3\t100:n 50:KP8 60:KP+ 70::"},
      {"NORVANE_JOYSTICK", "10:1,2,3,400,a2+b1 5:200,200,200,200"},
      {"NORVANE_SCREENSHOTS", "exit:end.png 30:first.PNG"},
      {"NORVANE_HEAP", "65536"},
      {"NORVANE_LIMIT", "1"},
      {"NORVANE_STICK_AXES", "0,1,3,2"},
  });
  EXPECT_EQ(s.adapter, Adapter::Hercules);
  EXPECT_EQ(s.video, Video::Headless);
  EXPECT_EQ(s.clock, Clock::Virtual);
  // The highest speed accepted, as 100001 is among the bad values below. The heap of 65536 and the
  // limit of 1 are likewise the lowest accepted.
  EXPECT_EQ(s.speed, 100000);
  // By time the order is 50, 60, 70, 100, 100 and 900. Two spaces or a tab separate items as well
  // as one space does. An item is split at its first colon, so "70::" is the colon key at 70.
  ASSERT_EQ(s.keys.size(), 6u);
  EXPECT_EQ(s.keys[0].codes, (KeyCodes{'8'}));
  EXPECT_EQ(s.keys[1].codes, (KeyCodes{'+'}));
  EXPECT_EQ(s.keys[2].codes, (KeyCodes{':'}));
  EXPECT_EQ(s.keys[3].codes, (KeyCodes{0, 61}));
  EXPECT_EQ(s.keys[4].codes, (KeyCodes{'n'}));  // same time: in the order written
  EXPECT_EQ(s.keys[5].codes, (KeyCodes{13}));
  ASSERT_EQ(s.joystick.size(), 2u);
  // The item at time 5 comes first although it was written second; it names no buttons, so all
  // four read as released.
  EXPECT_EQ(s.joystick[0].switches, 240);
  EXPECT_EQ(s.joystick[1].ax, 1);
  EXPECT_EQ(s.joystick[1].by, 400);
  EXPECT_EQ(s.joystick[1].switches, 240 - 32 - 64);
  ASSERT_EQ(s.screenshots.size(), 2u);
  EXPECT_TRUE(s.screenshots[0].atExit);
  // The extension is accepted in capitals, and the file name keeps its spelling.
  EXPECT_EQ(s.screenshots[1].file, "first.PNG");
  EXPECT_EQ(s.heapBytes, 65536);
  EXPECT_EQ(s.limitMs, 1);
  EXPECT_EQ(s.stickAxes, (StickAxes{0, 1, 3, 2}));
}

TEST(Settings, NamesOfValuesAreReadInAnyCase) {
  const Settings s = parse({
      {"NORVANE_ADAPTER", "VGA"},
      {"NORVANE_VIDEO", "Headless"},
      {"NORVANE_KEYS", "1:kp8 2:Enter 3:f12 4:N 5:n"},
      {"NORVANE_JOYSTICK", "0:1,2,3,4,A1+b2"},
      {"NORVANE_SCREENSHOTS", "EXIT:end.png"},
      {"NORVANE_DEBUG", "1"},
  });
  EXPECT_EQ(s.adapter, Adapter::Vga);
  EXPECT_EQ(s.video, Video::Headless);
  // Key names ignore case, but a single letter is the character itself, so N and n stay different
  // codes.
  const std::vector<KeyCodes> keys{{'8'}, {13}, {0, 134}, {'N'}, {'n'}};
  ASSERT_EQ(s.keys.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(s.keys[i].codes, keys[i]) << i;
  EXPECT_EQ(s.joystick.at(0).switches, 240 - 16 - 128);
  EXPECT_TRUE(s.screenshots.at(0).atExit);
  EXPECT_TRUE(s.debug);
}

// The name svga belongs to no adapter, so parsing itself throws, unlike the names in the next
// test.
TEST(Settings, TheAdapterErrorListsTheRunningAdaptersApartFromTheRefusedOnes) {
  try {
    parse({{"NORVANE_ADAPTER", "svga"}});
    FAIL() << "svga was accepted";
  } catch (const SettingsError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("vga, ega or herc (the adapters the program runs on)"),
              std::string::npos)
        << message;
    EXPECT_GT(message.find("cga"), message.find("herc")) << message;
  }
}

// Parsing accepts these names even though the error text above leaves them out of the adapters the
// program runs on. A parsed adapter is therefore not yet one that can run.
TEST(Settings, RefusedAdaptersAreStillAdapters) {
  for (const char* name :
       {"cga", "mcga", "ega64", "egamono", "ibm8514", "att400", "pc3270", "none"}) {
    EXPECT_NO_THROW(parse({{"NORVANE_ADAPTER", name}})) << name;
  }
}

struct BadValue {
  const char* variable;
  const char* value;
};

TEST(Settings, EveryBadValueNamesVariableValueAndWhatIsAccepted) {
  // Many rows sit just beyond a limit: 100001 for speed, 401 for a joystick axis, 65535 and
  // 2147483648 for the heap, 256 for an axis number. The number of 23 digits fits no 64-bit
  // integer and must be refused rather than wrapped round.
  const BadValue cases[] = {
      {"NORVANE_ADAPTER", "svga"},
      {"NORVANE_VIDEO", "fullscreen"},
      {"NORVANE_CLOCK", "fast"},
      {"NORVANE_SPEED", "0"},
      {"NORVANE_SPEED", "100001"},
      {"NORVANE_SPEED", "-5"},
      {"NORVANE_SPEED", "1e3"},
      {"NORVANE_SPEED", "99999999999999999999999"},
      {"NORVANE_KEYS", "100"},
      {"NORVANE_KEYS", "x:ENTER"},
      {"NORVANE_KEYS", "100:ENTRE"},
      {"NORVANE_KEYS", "100:F13"},
      {"NORVANE_KEYS", "-1:ESC"},
      {"NORVANE_JOYSTICK", "0:1,2,3"},
      {"NORVANE_JOYSTICK", "0:1,2,3,401"},
      {"NORVANE_JOYSTICK", "0:1,2,3,4,c1"},
      {"NORVANE_JOYSTICK", "0:1,2,3,4,a1+a1"},
      {"NORVANE_JOYSTICK", "0:1,2,3,4,5,6"},
      {"NORVANE_SCREENSHOTS", "100:shot.bmp"},
      {"NORVANE_SCREENSHOTS", "later:shot.png"},
      {"NORVANE_SCREENSHOTS", "100"},
      {"NORVANE_HEAP", "65535"},
      {"NORVANE_HEAP", "2147483648"},
      {"NORVANE_LIMIT", "0"},
      {"NORVANE_LIMIT", "soon"},
      {"NORVANE_STICK_AXES", "0,1,2"},
      {"NORVANE_STICK_AXES", "0,1,2,3,4"},
      {"NORVANE_STICK_AXES", "0,1,,3"},
      {"NORVANE_STICK_AXES", "0,1,2,256"},
      {"NORVANE_STICK_AXES", "0,-1,2,3"},
      {"NORVANE_STICK_AXES", "0 1 2 3"},
      {"NORVANE_DEBUG", "yes"},
  };
  for (const BadValue& c : cases) {
    try {
      parse({{c.variable, c.value}});
      // ADD_FAILURE lets the remaining rows run, where FAIL would leave the test here.
      ADD_FAILURE() << c.variable << "=" << c.value << " was accepted";
    } catch (const SettingsError& error) {
      // Begin and end come from separate calls, so settingDeclarations() must return the same
      // sequence each time.
      const auto declared = std::find_if(
          settingDeclarations().begin(), settingDeclarations().end(),
          [&](const SettingDeclaration& setting) { return setting.name == c.variable; });
      // Stops the test before declared is dereferenced below.
      ASSERT_NE(declared, settingDeclarations().end()) << c.variable;
      EXPECT_EQ(error.what(), std::string(c.variable) + "=\"" + c.value +
                                  "\" is not accepted: " + std::string(declared->accepted));
      // The message has to stay on one line.
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
    }
  }
}

TEST(Settings, ABadValueIsQuotedPrintableAndCut) {
  try {
    // The value starts with an escape sequence that a terminal could act on if it were printed
    // raw, followed by 100000 digits.
    parse({{"NORVANE_SPEED", "\x1B]0;owned\x07" + std::string(100000, '9')}});
    ADD_FAILURE() << "accepted";
  } catch (const SettingsError& error) {
    // The control bytes appear as the four characters \x1B and \x07. The prefix up to there is 31
    // characters long, so nine of the digits complete the 40.
    EXPECT_EQ(std::string(error.what()).substr(0, 40),
              "NORVANE_SPEED=\"\\x1B]0;owned\\x07999999999");
    // Shows that the long value was cut, not quoted in full.
    EXPECT_LT(std::string(error.what()).size(), 200u);
  }
}

TEST(Settings, EachDeclaredDefaultIsWhatAnUnsetVariableGives) {
  for (const SettingDeclaration& setting : settingDeclarations()) {
    const std::string name(setting.name);
    const std::string value(setting.defaultText);
    try {
      // Compares whole Settings values, so a default that disturbs some other setting fails as
      // well.
      EXPECT_EQ(parse({{name, value}}), parse({})) << name << "=" << value;
    } catch (const SettingsError&) {
      // A default that is no value of its own ("none", "no joystick") is the variable unset.
      EXPECT_EQ(value.rfind("no", 0), 0u) << name << "'s default " << value << " is refused";
    }
  }
}

struct DocumentedSetting {
  std::string values;
  std::string defaultText;
};

// The rows of the README's table of settings, by variable, with their backticks removed.
std::map<std::string, DocumentedSetting> readmeSettings() {
  // If the README can't be opened the loop reads nothing, and the test below then reports every
  // declared setting as missing.
  std::ifstream readme(NORVANE_SOURCE_DIR "/README.md");
  std::map<std::string, DocumentedSetting> rows;
  bool inSection = false;
  for (std::string line; std::getline(readme, line);) {
    // Each second-level heading switches the section on or off. A line starting with "### "
    // doesn't match the prefix and leaves it as it is.
    if (line.rfind("## ", 0) == 0) inSection = line == "## The machine settings";
    if (!inSection || line.rfind("| `NORVANE_", 0) != 0) continue;
    line.erase(std::remove(line.begin(), line.end(), '`'), line.end());
    std::vector<std::string> cells;
    // Dropping the leading bar avoids an empty first cell, and the closing bar adds none because
    // getline finds nothing after it. A bar inside a cell would split it and fail the count below.
    std::istringstream split(line.substr(1));
    for (std::string cell; std::getline(split, cell, '|');) {
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    // ASSERT can't be used in a function that returns a value, so a malformed row is reported here
    // and then left out by the next line.
    EXPECT_EQ(cells.size(), 3u) << line;
    if (cells.size() == 3) rows[cells[0]] = {cells[1], cells[2]};
  }
  return rows;
}

TEST(Settings, TheReadmeTableShowsEveryDeclaredSettingAsDeclared) {
  std::map<std::string, DocumentedSetting> documented = readmeSettings();
  for (const SettingDeclaration& setting : settingDeclarations()) {
    const std::string name(setting.name);
    const auto row = documented.find(name);
    if (row == documented.end()) {
      ADD_FAILURE() << name << " is missing from the README's table of settings";
      continue;
    }
    EXPECT_EQ(row->second.values, setting.help) << name;
    EXPECT_EQ(row->second.defaultText, setting.defaultText) << name;
    // Matched rows are removed, so what remains after the loop is documented but not declared.
    // This makes the comparison work in both directions.
    documented.erase(row);
  }
  for (const auto& [name, row] : documented) {
    ADD_FAILURE() << "the README documents " << name << ", which is no setting";
  }
}

}  // namespace
}  // namespace norvane
