/*
 * Holds the fixed texts and feature switches of the editions as compile-time constants and hands
 * them out by reference. An Edition points into the row arrays defined before it: its title is the
 * text of its first help row and its spans cover whole arrays, so no row is copied. A Run keeps
 * the reference it is given, and code such as setStartValues reads the switches through it to
 * decide what to do. The constants have static storage, so those references stay valid as long as
 * the program runs.
 */
#include "edition.h"

#include <array>

#include "platform/palette.h"

namespace norvane {

namespace {

// Each entry carries its own row number, so row 3 can stay blank and the array's size simply
// follows from the entries. The first entry doubles as the edition's title, so no other row may be
// put before it. The sentence in row 19 runs on in the first stored row, row 20.
constexpr std::array kDemoHelpRows{
    TitleRow{2, kYellow, "Norvane v1.7a - Norhaven Soft 1993"},
    TitleRow{4, kLightGrey, "The Norvane has been designed to allow private aircraft"},
    TitleRow{5, kLightGrey,
             "pilots to practice ADF and VOR intercepts using their PC. Designed to run"},
    TitleRow{6, kLightGrey,
             "on either VGA, EGA or HERCULES display adapters, the program features very"},
    TitleRow{7, kLightGrey,
             "accurate aircraft instrumentation which includes DI, DME, VOR and ADF."},
    TitleRow{8, kLightRed, "Keypad - control aircraft              5 - fly straight       "},
    TitleRow{9, kLightRed, "+ or - - tune OBS on VOR               0 - cut thrust         "},
    TitleRow{10, kCyan, "< or > - wind direction                N - select an NDB      "},
    TitleRow{11, kCyan, ", or . - wind speed                    A - aircraft on/off    "},
    TitleRow{12, kLightBlue, "  R    - record flight on/off          T - record track on/off"},
    TitleRow{13, kLightBlue, "  V    - view flight start/stop        P - pause view on/off  "},
    TitleRow{14, kLightBlue, "  E    - erase flight                  F - fast view on/off   "},
    TitleRow{15, kLightGrey, "  O    - omni radial display on/off    M - mark F1-F8         "},
    TitleRow{16, kYellow, "  S    - save marks                    L - load marks         "},
    TitleRow{17, kLightGreen, "  K    - keyboard                      J - joystick           "},
    TitleRow{18, kLightGreen, "  Y    - yoke                          C - calibrate          "},
    TitleRow{19, kLightGrey,
             "If you find this program useful and have not registered for free software"},
};

// scramble() runs at compile time and XORs each character with a key taken from its position. At
// position 1 the key is (29 + 71) & 127 = 100, which turns 'u' (117) into 17. A byte moved to
// another position would no longer unscramble to its character.
constexpr std::array kDemoStoredRows{
    StoredRow{
        20, kLightGrey,
        scramble("updates yet, please send your name and address with a fee of $25 to us at")},
    StoredRow{21, kWhite,
              scramble("Norhaven Soft, 12 Lighthouse Road, Port Ellery, PE4 7QX, England. All")},
    StoredRow{22, kWhite,
              scramble("registered pilots receive the next version, with holding patterns and")},
    StoredRow{23, kWhite,
              scramble("DME arcs, a printed book of exercises for the ADF and VOR, and a copy")},
    StoredRow{24, kWhite,
              scramble("of our newsletter with tips from instructors on flying the intercept.")},
    StoredRow{28, kYellow, scramble("Thank you for practising with the Norvane!")},
};

// The title screen's layout leaves room for stored rows of exactly these lengths.
static_assert(kDemoStoredRows[0].line.length == 73 && kDemoStoredRows[1].line.length == 69 &&
              kDemoStoredRows[2].line.length == 69 && kDemoStoredRows[3].line.length == 69 &&
              kDemoStoredRows[4].line.length == 69 && kDemoStoredRows[5].line.length == 42);

// The keys named here are those for steering, thrust and the control modes, in step with the
// switches that are off in kSim. Nothing ties the two together: a switch turned on there needs its
// key added here by hand. The sentence in row 15 runs on in stored row 16.
constexpr std::array kSimHelpRows{
    TitleRow{2, kYellow, "Norvane v1.3e - Norhaven Soft 1991"},
    TitleRow{4, kLightGrey, "The Norvane has been designed to allow private aircraft"},
    TitleRow{5, kLightGrey,
             "pilots to practice ADF and VOR intercepts using their PC. Designed to run"},
    TitleRow{6, kLightGrey,
             "on either VGA, EGA or HERCULES display adapters, the program features very"},
    TitleRow{7, kLightGrey,
             "accurate aircraft instrumentation which includes DI, DME, VOR and ADF."},
    TitleRow{9, kLightRed, "          forward                              8    "},
    TitleRow{10, kLightRed, "left      straight      right              4   5   6"},
    TitleRow{11, kLightRed, "          reverse                              2    "},
    TitleRow{12, kLightBlue, "            cut thrust                    SPACE BAR or '0'"},
    TitleRow{13, kLightGreen, "K-keyboard, Y-yoke, J-joystick, C-calibrate"},
    TitleRow{15, kLightGrey,
             "If you find this program useful and wish to receive v1.4 and free software"},
};

// The row numbers skip 17, which leaves a blank row between the end of the help sentence and the
// white rows.
constexpr std::array kSimStoredRows{
    StoredRow{
        16, kLightGrey,
        scramble("updates, please send your name and address with a fee of $25 to us, at our")},
    StoredRow{
        18, kWhite,
        scramble("address below. Registered pilots receive the next version, with three NDBs,")},
    StoredRow{
        19, kWhite,
        scramble("wind, a flight recorder and marks, a printed book of exercises for the ADF,")},
    StoredRow{
        20, kWhite,
        scramble("and VOR, and our newsletter. Norhaven Soft, 12 Lighthouse Road, Port Ellery")},
    StoredRow{
        21, kWhite,
        scramble("PE4 7QX, England. Thank you for flying Norvane - practise safe, fly safely!")},
};

// Rewording a stored line to another length stops the build here until the number is changed too.
// scramble() itself accepts up to 255 characters.
static_assert(kSimStoredRows[0].line.length == 74 && kSimStoredRows[1].line.length == 75 &&
              kSimStoredRows[2].line.length == 75 && kSimStoredRows[3].line.length == 75 &&
              kSimStoredRows[4].line.length == 75);

// With hasNdbSelection on, setStartValues draws two random numbers for NDB 3, so this switch also
// shifts what later draws from the same generator return.
constexpr Edition kDemo{
    .title = kDemoHelpRows[0].text,
    .helpRows = kDemoHelpRows,
    .storedRows = kDemoStoredRows,
    .hasScript = true,
    .hasWind = true,
    .hasNdbSelection = true,
    .hasStatusRow = true,
    .hasRecorder = true,
    .hasMarks = true,
    .hasOmniLine = true,
    .hasAircraftSwitch = true,
};

// With hasNdbSelection off, no random number is drawn at the start and NDB 3 keeps its default
// position (0, 0).
constexpr Edition kSim{
    .title = kSimHelpRows[0].text,
    .helpRows = kSimHelpRows,
    .storedRows = kSimStoredRows,
    .hasScript = false,
    .hasWind = false,
    .hasNdbSelection = false,
    .hasStatusRow = false,
    .hasRecorder = false,
    .hasMarks = false,
    .hasOmniLine = false,
    .hasAircraftSwitch = false,
};

// An array even for a single row, because helpRows is a span over rows and the title is read from
// entry 0.
constexpr std::array kTrainerTitleRows{
    TitleRow{2, 14, "Norvane Trainer v2.0 - Norhaven Soft 1994"},
};

// The trainer draws its own screens; of the editions' routines it uses only the title rows.
constexpr Edition kTrainer{
    .title = kTrainerTitleRows[0].text,
    .helpRows = kTrainerTitleRows,
    .storedRows = {},
    .hasScript = false,
    .hasWind = true,
    .hasNdbSelection = true,
    .hasStatusRow = false,
    .hasRecorder = false,
    .hasMarks = false,
    .hasOmniLine = true,
    .hasAircraftSwitch = true,
};

}  // namespace

// Returns the constant itself, not a copy: Run stores a reference, which would dangle if it were
// bound to a temporary Edition.
const Edition& demoEdition() {
  return kDemo;
}
const Edition& simEdition() {
  return kSim;
}
const Edition& trainerEdition() {
  return kTrainer;
}

}  // namespace norvane
