/*
 * Holds the key help as constant tables and lays it out as text. Each screen's rows form one
 * array, and kKeyTables joins the arrays to their headings. The accessors hand out spans over this
 * static storage, so callers copy nothing and the spans stay valid while the program runs.
 * keysText walks the tables and has keyRow pad each row. The rows only describe keys: changing one
 * here does not change what a key does.
 */
#include "trainer_keys.h"

#include <algorithm>
#include <array>

namespace norvane::training {

namespace {

// The widest keys of a row, "Keypad 4 / 6", and the gap after them.
constexpr std::size_t kKeysWidth = 14;

// The array takes its size from its rows, so a row can be added without adjusting a count. Keys of
// up to twelve characters keep the text in keyRow's common column.
constexpr std::array kFlightKeys{
    KeyHelp{"Keypad 4 / 6", "turn left / right by half a standard rate, to 1.5 times"},
    KeyHelp{"Keypad 5", "roll out"},
    KeyHelp{"Keypad 8 / 2", "airspeed +/- 10 kt, between 60 and 160"},
    KeyHelp{"Keypad 9 / 3", "altitude flown: vertical speed +/- 100 ft/min (stick: fore, aft)"},
    KeyHelp{"Keypad 7", "altitude flown (approaches, altitude exercises): level off"},
    KeyHelp{"+ / -", "OBS by 1 degree"},
    KeyHelp{"PgUp / PgDn", "OBS by 10 degrees"},
    KeyHelp{"N", "next station"},
    KeyHelp{"O", "the selected course on the map"},
    KeyHelp{"A", "aircraft on the map (the results note that it was used)"},
    KeyHelp{"T", "stopwatch: start, stop, back to zero"},
    KeyHelp{"P", "pause"},
    KeyHelp{"ENTER", "answer (orientation: the radial; time and distance: minutes)"},
    KeyHelp{"ESC", "end the exercise: before its task is done it is abandoned"},
    KeyHelp{"K, J, Y", "keyboard, joystick or yoke (the yoke's lever sets the airspeed)"},
    KeyHelp{"C", "calibrate the stick again; the airspeed stays"},
    KeyHelp{"F", "report an instrument's failure (graded: within 30 seconds)"},
};

// Keys the flight never reads, for an instructor beside the student; while a line of theirs is
// open the world waits.
constexpr std::array kInstructorKeys{
    KeyHelp{"F2", "a new wind at once: type 270/25, ENTER sets it, ESC leaves it"},
    KeyHelp{"F3", "a new wind reached gradually over a minute, typed the same way"},
    KeyHelp{"F4 to F7", "fail or restore the VOR, the ADF, the DME, the heading indicator"},
    KeyHelp{"F8", "move the aircraft: arrows on the map, digits the heading, ENTER"},
    KeyHelp{"F9", "show or hide the wind on the panel"},
};

constexpr std::array kMenuKeys{
    KeyHelp{"1 to 9", "draw a new exercise of that type and show its code"},
    KeyHelp{"A", "the approach row's approach: ILS, LOC, VOR or NDB"},
    KeyHelp{"C", "type a code (BACKSPACE corrects, ENTER takes it, ESC leaves it)"},
    KeyHelp{"ENTER", "fly the drawn exercise: the clearance, then ENTER again to fly"},
    KeyHelp{"S", "the standard: FAA instrument rating ACS or EASA skill test"},
    KeyHelp{"R", "the ADF on a fixed card or on an RMI"},
    KeyHelp{"W", "the wind of new exercises: calm, shown on the panel, hidden"},
    KeyHelp{"E", "hold arrivals: any, direct, teardrop, parallel, by a sector edge"},
    KeyHelp{"I", "the heading readout over the heading indicator, on or off"},
    KeyHelp{"H", "the help: keys, instruments, the grading's numbers and sources"},
    KeyHelp{"B", "the book of exercises, its progress and what to fly next"},
    KeyHelp{"D", "quick drills: hold entry, VOR orientation, ADF bearing"},
    KeyHelp{"ESC", "end the program"},
};

// A to M is thirteen letters: on a full page the twelve lessons take A to L, which leaves M for
// the quick drills.
constexpr std::array kBookKeys{
    KeyHelp{"A to M", "show that lesson of the page; after the lessons, the quick drills"},
    KeyHelp{"PGDN, PGUP", "the next or previous page (a book of more than twelve lessons)"},
    KeyHelp{"DOWN, UP", "show the next or previous lesson, onto its page"},
    KeyHelp{"1 to 5", "fly that exercise of the lesson, after its tip (drills: a round)"},
    KeyHelp{"V, 1 to 5", "replay that exercise's last kept attempt"},
    KeyHelp{"ENTER", "fly the next exercise, or the review"},
    KeyHelp{"ESC", "back to the menu"},
};

// V leads to the replay, whose own keys are in kReplayKeys; ESC there comes back to the debrief.
constexpr std::array kDebriefKeys{
    KeyHelp{"R", "fly the same code again"},
    KeyHelp{"ENTER", "a new exercise of the same type"},
    KeyHelp{"D", "details: strip charts, the hold leg by leg, coaching"},
    KeyHelp{"S", "save the screen as debrief-TIME-CODE.png beside the results"},
    KeyHelp{"V", "replay the flight from its log"},
    KeyHelp{"ESC", "back to the menu"},
};

// These rows have to agree with ReplayControl::key, and replayCaption lists the same keys in
// short, so a key changed in one place needs changing in all three. SPACE and J also pause the
// replay, and P then lets it run on.
constexpr std::array kReplayKeys{
    KeyHelp{"P", "pause; at the end, start again"},
    KeyHelp{"F", "flight speed, 4 or 16 times faster"},
    KeyHelp{"SPACE", "a flight second on"},
    KeyHelp{"J", "to the next marked event, named in the caption"},
    KeyHelp{"C", "take the controls from the replayed state: a new attempt"},
    KeyHelp{"ESC", "back to the debrief"},
};

// The order here is the order keysText prints. A new table must be entered here to be listed at
// all, and its array must be declared above with static storage, because the entry holds only a
// span over it.
constexpr std::array kKeyTables{
    KeyTable{"in flight", kFlightKeys},
    KeyTable{"in flight, for the instructor", kInstructorKeys},
    KeyTable{"on the menu", kMenuKeys},
    KeyTable{"on the book's screen", kBookKeys},
    KeyTable{"on the debrief", kDebriefKeys},
    KeyTable{"in the replay", kReplayKeys},
};

}  // namespace

std::span<const KeyHelp> flightKeys() {
  return kFlightKeys;
}

std::span<const KeyHelp> instructorKeys() {
  return kInstructorKeys;
}

std::span<const KeyTable> keyTables() {
  return kKeyTables;
}

std::string keyRow(const KeyHelp& key) {
  std::string row(key.keys);
  // Pads to 14 columns: "Keypad 4 / 6" has 12 characters and gets 2 spaces, "N" gets 13. Keys of
  // 15 characters would make the row 17 wide before its text, so the gap is kept but the column is
  // not.
  row.resize(std::max(row.size() + 2, kKeysWidth), ' ');
  row += key.does;
  return row;
}

std::string keysText() {
  std::string text;
  for (const KeyTable& table : kKeyTables) {
    // The text is still empty at the first table, so the blank line falls between tables and not
    // ahead of the first heading.
    if (!text.empty()) text += '\n';
    text += "Keys ";
    text += table.where;
    text += ":\n";
    for (const KeyHelp& key : table.keys) {
      text += "  ";
      text += keyRow(key);
      text += '\n';
    }
  }
  return text;
}

}  // namespace norvane::training
