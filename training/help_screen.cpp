#include "help_screen.h"

#include <array>
#include <cstdio>
#include <string>

#include "grading/standards.h"
#include "platform/keys.h"
#include "training/source_labels.h"
#include "training/text_screens.h"

namespace norvane::training {

namespace {

struct HelpLine {
  int colour;
  std::string_view text;
};

constexpr std::array kKeysAndInstruments{
    HelpLine{14, "Keys"},
    HelpLine{12, "Keypad 4 / 6  turn left / right by half a standard rate, to 1.5 times"},
    HelpLine{12, "Keypad 5      roll out          Keypad 8 / 2  airspeed +/- 10 kt, 60..160"},
    HelpLine{3, "+ / -         OBS by 1, PgUp / PgDn by 10    N next station    O course line"},
    HelpLine{3, "A             aircraft on the map (the results note that it was used)"},
    HelpLine{9, "T             stopwatch: start, stop, back to zero      P  pause"},
    HelpLine{9, "ENTER         answer (orientation: the radial; time and distance: minutes)"},
    HelpLine{9, "ESC           end the exercise: before its task is done it is abandoned"},
    HelpLine{10, "K keyboard, J joystick, Y yoke (the lever sets the airspeed), C calibrate"},
    HelpLine{11, "Menu B: the book of exercises, its progress and what to fly next"},
    HelpLine{11, "Menu D: quick drills - hold entry, VOR orientation, ADF bearing; a round"},
    HelpLine{11, "        is 10 questions of 20 s each (trainer's own); wrong entries: sectors"},
    HelpLine{11, "Menu I: heading readout, three digits at the top of the heading indicator"},
    HelpLine{11, "Debrief D details, S picture, V replay: P F SPACE J, C takes the controls"},
    HelpLine{14, "Instruments"},
    HelpLine{7, "DI  heading card; the DME below it shows --.- when the station has none"},
    HelpLine{7, "VOR linear needle, full scale 10 degrees (dots every 2), pegged beyond;"},
    HelpLine{7, "    TO when the course is within 90 degrees of the bearing to the station,"},
    HelpLine{7, "    FROM otherwise, OFF when the station sends no VOR"},
    HelpLine{7, "ADF fixed card, or RMI whose card turns with the heading; without an NDB"},
    HelpLine{7, "    the needle rests at 090"},
    HelpLine{7, "Turn scale with marks at standard rate (3 degrees a second) left and right;"},
    HelpLine{7, "    airspeed in knots, the wind as direction/knots, the stopwatch mm:ss"},
    HelpLine{14, "What the trainer leaves out"},
    HelpLine{15, "No altitude, no airspeed error, no bank, no instrument errors: the aircraft"},
    HelpLine{15, "turns at the rate set and flies at the airspeed set, in the wind given."},
};

std::string standardsLine(const grading::StandardsRow& row) {
  const std::string who = row.standard ? std::string(grading::standardName(*row.standard)) : "both";
  char text[96];
  std::snprintf(text, sizeof text, "%-50.50s %-4s %5g %-5s %s", std::string(row.meaning).c_str(),
                who.c_str(), row.value, std::string(row.unit).c_str(),
                std::string(shortSourceName(row.source)).c_str());
  return text;
}

// Rows closer together than the title screen's, so a page holds the whole table.
int lineTop(const Run& run, int line) {
  return (run.display.adapterKind == Adapter::Vga ? 14 : 10) * (line + 2);
}

void writeLine(Run& run, int line, int colour, std::string_view text) {
  run.g.setColor(colour);
  run.g.outTextXY(8, lineTop(run, line), text);
}

bool waitForPage(Run& run, int line, bool last) {
  writeLine(
      run, line, 10,
      last ? "Any key: back to the menu" : "Any key: next page        [ESC] back to the menu");
  return waitForKey(run) != key::kEsc;
}

}  // namespace

void showHelp(Run& run) {
  beginFramedScreen(run);
  int line = 0;
  for (const HelpLine& help : kKeysAndInstruments)
    writeLine(run, line++, help.colour, help.text);
  if (!waitForPage(run, line + 1, false)) return;

  const auto table = grading::standardsTable();
  std::size_t next = 0;
  while (next < table.size()) {
    beginFramedScreen(run);
    writeLine(run, 0, 14, "The numbers the grading uses, and where each comes from");
    writeLine(run, 1, 7,
              "what                                               who  value unit  source");
    const int last = (run.g.getMaxY() - 20) / (lineTop(run, 1) - lineTop(run, 0)) - 7;
    line = 2;
    for (; next < table.size() && line < last; ++next)
      writeLine(run, line++, table[next].standard ? 15 : 3, standardsLine(table[next]));
    ++line;
    for (const std::string_view key : kSourceKey)
      writeLine(run, line++, 7, key);
    if (!waitForPage(run, line + 1, next == table.size())) return;
  }
}

}  // namespace norvane::training
