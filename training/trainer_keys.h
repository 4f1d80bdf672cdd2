// The trainer's keys, one table a screen. The help screen draws the flight's table, and
// `nrvtrain --keys` lists them all, which is where its manual page takes them from: a key added
// here reaches the help screen, --keys and the manual page alike.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace norvane::training {

struct KeyHelp {
  std::string_view keys;  // as written on the keyboard: "Keypad 4 / 6", "ENTER"
  std::string_view does;
};

struct KeyTable {
  std::string_view where;  // "in flight", "on the menu", ...
  std::span<const KeyHelp> keys;
};

// The trainer's screens by the names the program's key table gives them (its keys as the
// browser page's pad offers them): each screen tells the display its name as it begins
// (Machine::showKeyScreen). The tip and the clearance tell nothing: ENTER and ESC, all they
// read, are on the screen before them.
inline constexpr std::string_view kMenuKeyScreen = "Menu";
inline constexpr std::string_view kBookKeyScreen = "Book";
inline constexpr std::string_view kFlightKeyScreen = "Flying";
inline constexpr std::string_view kDebriefKeyScreen = "Debrief";
inline constexpr std::string_view kReplayKeyScreen = "Replay";
inline constexpr std::string_view kDrillsKeyScreen = "Drills";

// The keys that fly an exercise.
std::span<const KeyHelp> flightKeys();

// The instructor's keys in flight, F2 to F9.
std::span<const KeyHelp> instructorKeys();

// Every table: in flight, the instructor's in flight, on the menu, on the book's screen, on the
// debrief, in the replay.
std::span<const KeyTable> keyTables();

// The tables as `nrvtrain --keys` lists them: a heading line "Keys in flight:" each, then a
// line a key, indented by two, its text in one column; a blank line between tables.
std::string keysText();

// One key as a row of a table: its keys padded to the text's column.
std::string keyRow(const KeyHelp& key);

}  // namespace norvane::training
