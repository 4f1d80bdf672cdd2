/*
 * Pins down how SDL input and window sizes become the program's own values: PC key codes, joystick
 * readings, the picture's rectangle and the next screenshot name. Keys, host keys and picture
 * sizes are tables of named cases, each table run through one parameterised test body. The
 * joystick tests build device states by hand and compare axes on a scale of 0 to 400 and a switch
 * value with one bit for each button. Inputs are plain structs, numbers and strings, so no window
 * or device is opened; only the screenshot tests touch the disk, in a temporary folder.
 */
#include "platform/sdl/window_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/temp_folder.h"

namespace norvane {
namespace {

using Codes = std::vector<std::uint8_t>;

// The scancode says which physical key was pressed and sym what the layout makes of it. They are
// passed separately because some cases need them to disagree, such as the keypad's 8 with SDLK_UP
// when NumLock is off. The last member of SDL_Keysym is unused by SDL and stays zero.
SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  return SDL_Keysym{scancode, sym, mod, 0};
}

// Copies the codes into a vector so that they compare directly with the brace lists in the case
// tables.
Codes codesOf(const KeyBuffer& keys) {
  return Codes(keys.begin(), keys.end());
}

// ---- Keys ----------------------------------------------------------------------------------

struct KeyDownCase {
  // Becomes part of the test's name, so GoogleTest needs it to be unique within the suite and made
  // of letters, digits or underscores.
  const char* name;
  SDL_Keysym key;
  // Keys without a character give two codes, 0 and then a second one, so F1 is {0, 59}. An empty
  // list means that the key-down alone gives nothing.
  Codes expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const KeyDownCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyDownTest : public testing::TestWithParam<KeyDownCase> {};

// Sends a single key-down and no text, so the result is what the key gives before any text event
// arrives.
TEST_P(KeyDownTest, GivesThePcCodes) {
  KeyTranslator translator;
  KeyBuffer keys;
  translator.keyDown(GetParam().key, keys);
  EXPECT_EQ(codesOf(keys), GetParam().expected);
}

// In the rows from F1 to F10 the second code is 58 plus the key's number: F7 gives 65 and F10
// gives 68. F11 and F12 break that run with 133 and 134, so they can't be computed the same way.
// The keypad rows give the character printed on the key whatever sym says: scancode KP_8 gives '8'
// with SDLK_KP_8 and with SDLK_UP alike, while the real Up key gives {0, 72}.
INSTANTIATE_TEST_SUITE_P(
    KeyTranslator, KeyDownTest,
    testing::Values(
        KeyDownCase{"Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), {13}},
        KeyDownCase{"Esc", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {27}},
        KeyDownCase{"Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {8}},
        KeyDownCase{"Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB), {9}},
        KeyDownCase{"F1", keysym(SDL_SCANCODE_F1, SDLK_F1), {0, 59}},
        KeyDownCase{"F2", keysym(SDL_SCANCODE_F2, SDLK_F2), {0, 60}},
        KeyDownCase{"F3", keysym(SDL_SCANCODE_F3, SDLK_F3), {0, 61}},
        KeyDownCase{"F8", keysym(SDL_SCANCODE_F8, SDLK_F8), {0, 66}},
        KeyDownCase{"F9", keysym(SDL_SCANCODE_F9, SDLK_F9), {0, 67}},
        KeyDownCase{"F4", keysym(SDL_SCANCODE_F4, SDLK_F4), {0, 62}},
        KeyDownCase{"F7", keysym(SDL_SCANCODE_F7, SDLK_F7), {0, 65}},
        KeyDownCase{"F10", keysym(SDL_SCANCODE_F10, SDLK_F10), {0, 68}},
        KeyDownCase{"F11", keysym(SDL_SCANCODE_F11, SDLK_F11), {0, 133}},
        KeyDownCase{"F12", keysym(SDL_SCANCODE_F12, SDLK_F12), {0, 134}},
        KeyDownCase{"Home", keysym(SDL_SCANCODE_HOME, SDLK_HOME), {0, 71}},
        KeyDownCase{"Up", keysym(SDL_SCANCODE_UP, SDLK_UP), {0, 72}},
        KeyDownCase{"PgUp", keysym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), {0, 73}},
        KeyDownCase{"Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), {0, 75}},
        KeyDownCase{"Right", keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT), {0, 77}},
        KeyDownCase{"End", keysym(SDL_SCANCODE_END, SDLK_END), {0, 79}},
        KeyDownCase{"Down", keysym(SDL_SCANCODE_DOWN, SDLK_DOWN), {0, 80}},
        KeyDownCase{"PgDn", keysym(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), {0, 81}},
        KeyDownCase{"Ins", keysym(SDL_SCANCODE_INSERT, SDLK_INSERT), {0, 82}},
        KeyDownCase{"Del", keysym(SDL_SCANCODE_DELETE, SDLK_DELETE), {0, 83}},
        KeyDownCase{"Keypad0", keysym(SDL_SCANCODE_KP_0, SDLK_KP_0), {'0'}},
        KeyDownCase{"Keypad8", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8), {'8'}},
        KeyDownCase{"Keypad9", keysym(SDL_SCANCODE_KP_9, SDLK_KP_9), {'9'}},
        KeyDownCase{"KeypadPlus", keysym(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS), {'+'}},
        KeyDownCase{"KeypadMinus", keysym(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), {'-'}},
        KeyDownCase{"KeypadPeriod", keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), {'.'}},
        KeyDownCase{"KeypadMultiply", keysym(SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY), {'*'}},
        KeyDownCase{"KeypadDivide", keysym(SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE), {'/'}},
        KeyDownCase{"KeypadEnter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), {13}},
        // Without NumLock the keypad's key codes are those of the cursor keys; it still steers.
        KeyDownCase{"Keypad8WithoutNumLock", keysym(SDL_SCANCODE_KP_8, SDLK_UP), {'8'}},
        KeyDownCase{"Keypad1WithoutNumLock", keysym(SDL_SCANCODE_KP_1, SDLK_END), {'1'}},
        KeyDownCase{
            "KeypadPeriodWithoutNumLock", keysym(SDL_SCANCODE_KP_PERIOD, SDLK_DELETE), {'.'}},
        // Some layouts report the keypad's operators by their character.
        KeyDownCase{"KeypadMultiplyAsCharacter", keysym(SDL_SCANCODE_KP_MULTIPLY, '*'), {'*'}},
        KeyDownCase{"ShiftedKeypad", keysym(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LSHIFT), {'4'}},
        // Printable keys arrive as text instead, with Shift and the layout applied.
        KeyDownCase{"Letter", keysym(SDL_SCANCODE_A, SDLK_a), {}},
        KeyDownCase{"ShiftedLetter", keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), {}},
        KeyDownCase{"Digit", keysym(SDL_SCANCODE_8, SDLK_8), {}},
        KeyDownCase{"Space", keysym(SDL_SCANCODE_SPACE, SDLK_SPACE), {}},
        KeyDownCase{"Shift", keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), {}},
        KeyDownCase{"CapsLock", keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), {}}),
    [](const testing::TestParamInfo<KeyDownCase>& info) { return std::string(info.param.name); });

// What SDL sends for a key press, in order: its key-down, and the text it makes, if any.
using KeyEvent = std::variant<SDL_Keysym, std::string>;

struct KeySequenceCase {
  const char* name;
  // Each element is either a key-down or the text that follows it; a plain literal such as "a"
  // converts to the string alternative.
  std::vector<KeyEvent> events;
  Codes expected;
};

void PrintTo(const KeySequenceCase& c, std::ostream* os) {
  *os << c.name;
}

class KeySequenceTest : public testing::TestWithParam<KeySequenceCase> {};

// A keypad key gives its code on key-down, and with NumLock on SDL also sends text for the same
// press. The text must then add nothing: {kKeypad8, "8"} gives one '8', not two.
TEST_P(KeySequenceTest, CountsEachPressOnce) {
  KeyTranslator translator;
  KeyBuffer keys;
  // One translator and one buffer serve the whole list, because what a text event adds depends on
  // the key-down before it: "8" adds nothing after kKeypad8 but adds '8' after kDigit8.
  for (const KeyEvent& event : GetParam().events) {
    if (const auto* key = std::get_if<SDL_Keysym>(&event)) {
      translator.keyDown(*key, keys);
    } else {
      translator.textInput(std::get<std::string>(event).c_str(), keys);
    }
  }
  EXPECT_EQ(codesOf(keys), GetParam().expected);
}

// Both keys produce the text "8", so only the preceding key-down can tell whether that text has
// already been counted.
const SDL_Keysym kKeypad8 = keysym(SDL_SCANCODE_KP_8, SDLK_KP_8);
const SDL_Keysym kDigit8 = keysym(SDL_SCANCODE_8, SDLK_8);

// The text that follows a keypad key is dropped by its position, not by comparing characters: the
// decimal comma row loses "," although the code given was '.'. Keypad Enter is different, since
// text after it belongs to something else and "n" is kept. The drop lasts for one text only, so
// three repeats of key and text give three codes. In the last row the two-byte and three-byte
// UTF-8 characters vanish whole, leaving 'A' and '!'.
INSTANTIATE_TEST_SUITE_P(
    KeyTranslator, KeySequenceTest,
    testing::Values(
        KeySequenceCase{"Letter", {keysym(SDL_SCANCODE_A, SDLK_a), "a"}, {'a'}},
        KeySequenceCase{"ShiftedLetter", {keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), "A"}, {'A'}},
        KeySequenceCase{"ShiftedDigit", {keysym(SDL_SCANCODE_1, SDLK_1, KMOD_RSHIFT), "!"}, {'!'}},
        KeySequenceCase{"Space", {keysym(SDL_SCANCODE_SPACE, SDLK_SPACE), " "}, {' '}},
        KeySequenceCase{"KeypadWithNumLock", {kKeypad8, "8"}, {'8'}},
        KeySequenceCase{
            "KeypadHeldDown", {kKeypad8, "8", kKeypad8, "8", kKeypad8, "8"}, {'8', '8', '8'}},
        // A layout with a decimal comma sends "," for the keypad's point.
        KeySequenceCase{"KeypadPeriodWithDecimalComma",
                        {keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), ","},
                        {'.'}},
        // Without NumLock the keypad sends no text, so the next key's text is its own.
        KeySequenceCase{"KeypadWithoutNumLockThenDigit",
                        {keysym(SDL_SCANCODE_KP_8, SDLK_UP), kDigit8, "8"},
                        {'8', '8'}},
        KeySequenceCase{"KeypadThenDigit", {kKeypad8, "8", kDigit8, "8"}, {'8', '8'}},
        KeySequenceCase{"DigitThenKeypad", {kDigit8, "8", kKeypad8, "8"}, {'8', '8'}},
        KeySequenceCase{"KeypadEnterThenTextFromInputMethod",
                        {keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), "n"},
                        {13, 'n'}},
        KeySequenceCase{
            "EnterThenLetter",
            {keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), keysym(SDL_SCANCODE_N, SDLK_n), "n"},
            {13, 'n'}},
        KeySequenceCase{"ArrowThenLetter",
                        {keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), keysym(SDL_SCANCODE_N, SDLK_n), "n"},
                        {0, 75, 'n'}},
        KeySequenceCase{"TextOfSeveralCharacters", {std::string("n1")}, {'n', '1'}},
        // The PC's keyboard has no code for these; the ASCII around them still counts.
        KeySequenceCase{
            "CharactersBeyondAscii", {std::string("A\xC3\xA9\xE2\x82\xAC!")}, {'A', '!'}}),
    [](const testing::TestParamInfo<KeySequenceCase>& info) {
      return std::string(info.param.name);
    });

struct HostActionCase {
  const char* name;
  SDL_Keysym key;
  // None stands for a key on which the host does not act.
  HostAction expected;
};

void PrintTo(const HostActionCase& c, std::ostream* os) {
  *os << c.name;
}

class HostActionTest : public testing::TestWithParam<HostActionCase> {};

// Checks both sides: the combinations the host claims, and near misses with the same key but no
// modifier or the wrong one.
TEST_P(HostActionTest, KeepsOnlyItsOwnKeys) {
  EXPECT_EQ(hostAction(GetParam().key), GetParam().expected);
}

// Left and right Alt or Ctrl have to count alike, so both sides appear for Enter and F5. Plain F12
// must stay None because KeyDownTest expects it to give the codes {0, 134}; claiming it here would
// take the key away from the program. Only with Ctrl do F11 and F12 change the speed.
INSTANTIATE_TEST_SUITE_P(
    HostKeys, HostActionTest,
    testing::Values(
        HostActionCase{"AltEnter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
                       HostAction::ToggleFullScreen},
        HostActionCase{"RightAltEnter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT),
                       HostAction::ToggleFullScreen},
        HostActionCase{"AltKeypadEnter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT),
                       HostAction::ToggleFullScreen},
        HostActionCase{"CtrlF5", keysym(SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL),
                       HostAction::Screenshot},
        HostActionCase{"RightCtrlF5", keysym(SDL_SCANCODE_F5, SDLK_F5, KMOD_RCTRL),
                       HostAction::Screenshot},
        HostActionCase{"Pause", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE), HostAction::TogglePause},
        HostActionCase{"CtrlP", keysym(SDL_SCANCODE_P, SDLK_p, KMOD_LCTRL),
                       HostAction::TogglePause},
        HostActionCase{"CtrlF11", keysym(SDL_SCANCODE_F11, SDLK_F11, KMOD_LCTRL),
                       HostAction::Slower},
        HostActionCase{"CtrlF12", keysym(SDL_SCANCODE_F12, SDLK_F12, KMOD_RCTRL),
                       HostAction::Faster},
        HostActionCase{"P", keysym(SDL_SCANCODE_P, SDLK_p), HostAction::None},
        HostActionCase{"F12", keysym(SDL_SCANCODE_F12, SDLK_F12), HostAction::None},
        HostActionCase{"Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), HostAction::None},
        HostActionCase{"ShiftEnter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LSHIFT),
                       HostAction::None},
        HostActionCase{"F5", keysym(SDL_SCANCODE_F5, SDLK_F5), HostAction::None},
        HostActionCase{"ShiftF5", keysym(SDL_SCANCODE_F5, SDLK_F5, KMOD_LSHIFT), HostAction::None},
        HostActionCase{"AltF5", keysym(SDL_SCANCODE_F5, SDLK_F5, KMOD_LALT), HostAction::None},
        HostActionCase{"CtrlF6", keysym(SDL_SCANCODE_F6, SDLK_F6, KMOD_LCTRL), HostAction::None},
        HostActionCase{"AltLetter", keysym(SDL_SCANCODE_E, SDLK_e, KMOD_LALT), HostAction::None}),
    [](const testing::TestParamInfo<HostActionCase>& info) {
      return std::string(info.param.name);
    });

// ---- Joystick ------------------------------------------------------------------------------

TEST(PcAxis, EndsAndCentre) {
  struct Case {
    std::int16_t sdl;
    std::uint16_t pc;
  };
  // The SDL range is lopsided, with 32768 steps below zero and 32767 above, yet both ends must
  // reach the ends of the PC scale. A truncating 32767 * 200 / 32768 would give 199 and stop at
  // 399 instead of 400.
  for (const Case& c :
       {Case{-32768, 0}, Case{-16384, 100}, Case{0, 200}, Case{16384, 300}, Case{32767, 400}}) {
    EXPECT_EQ(pcAxis(c.sdl), c.pc) << "SDL axis " << c.sdl;
  }
}

// Walks through all 65536 axis values, so that a rounding step that goes backwards can't hide
// between the sample points of the test above.
TEST(PcAxis, GrowsWithTheDeviceAndStaysInRange) {
  std::uint16_t previous = 0;
  // The counter is an int because an int16_t can never exceed 32767, so the loop would not end.
  for (int sdl = -32768; sdl <= 32767; ++sdl) {
    const std::uint16_t pc = pcAxis(static_cast<std::int16_t>(sdl));
    // ASSERT stops at the first bad value; EXPECT could print tens of thousands of failures.
    ASSERT_LE(pc, 400) << "SDL axis " << sdl;
    ASSERT_GE(pc, previous) << "SDL axis " << sdl;
    previous = pc;
  }
}

TEST(SwitchValue, EachButtonClearsItsOwnBit) {
  struct Case {
    bool a1, a2, b1, b2;
    std::uint16_t expected;
  };
  // The bits are active low: with nothing pressed all four are set, 16 + 32 + 64 + 128 = 240, and
  // pressing A1, A2, B1 or B2 takes away 16, 32, 64 or 128 in that order. A1 with B2 is therefore
  // 240 - 16 - 128 = 96.
  for (const Case& c : {Case{false, false, false, false, 240}, Case{true, false, false, false, 224},
                        Case{false, true, false, false, 208}, Case{false, false, true, false, 176},
                        Case{false, false, false, true, 112}, Case{true, false, false, true, 96},
                        Case{true, true, true, true, 0}}) {
    EXPECT_EQ(switchValue(c.a1, c.a2, c.b1, c.b2), c.expected) << c.a1 << c.a2 << c.b1 << c.b2;
  }
}

TEST(LeverAxis, ReleasedIsTheBackEndAndPulledAllTheWayTheFront) {
  struct Case {
    std::int16_t trigger;
    std::uint16_t pc;
  };
  // A trigger uses only the upper half of SDL's range and runs backwards: 0 gives 400, a quarter
  // pull of 8192 gives 300 and 32767 gives 0. Negative values count as released and must not go
  // beyond 400.
  for (const Case& c : {Case{0, 400}, Case{8192, 300}, Case{16384, 200}, Case{32767, 0},
                        Case{-1, 400}, Case{-32768, 400}}) {
    EXPECT_EQ(leverAxis(c.trigger), c.pc) << "SDL trigger " << c.trigger;
  }
  // Starts at the released value, so the first comparison also proves that no reading exceeds 400.
  std::uint16_t previous = 400;
  for (int sdl = 0; sdl <= 32767; ++sdl) {
    const std::uint16_t pc = leverAxis(static_cast<std::int16_t>(sdl));
    ASSERT_LE(pc, previous) << "SDL trigger " << sdl;
    previous = pc;
  }
}

// The two ends of an SDL axis, which pcAxis turns into 0 and 400.
constexpr std::int16_t kLow = -32768;
constexpr std::int16_t kHigh = 32767;
// The axis numbers 0, 1, 2 and 3, for A's x and y and then B's x and y, as the messages tested
// below print them.
constexpr StickAxes kDefaultAxes;

TEST(JoystickReading, OneDeviceGivesBothJoysticksFromItsAxesAndButtons) {
  // Four different axis values, so that any two swapped axes show up in the reading.
  const AnyDeviceState device = DeviceState{{kLow, 0, kHigh, -16384}, {false, true, true, false}};
  const JoystickReading reading = joystickReading(device, nullptr, kDefaultAxes);
  EXPECT_EQ(reading.ax, 0);
  EXPECT_EQ(reading.ay, 200);
  EXPECT_EQ(reading.bx, 400);
  EXPECT_EQ(reading.by, 100);
  // The bits left over belong to the released buttons, 16 for A1 and 128 for B2.
  EXPECT_EQ(reading.switches, 16 | 128);  // A2 and B1 pressed
}

TEST(JoystickReading, SecondDeviceIsJoystickBByItsFirstTwoAxes) {
  // The first device's third and fourth axes and buttons are set to values that would show if they
  // were still used for joystick B: bx would be 0 instead of 300, and B1 would read as pressed.
  const AnyDeviceState first = DeviceState{{kHigh, kLow, kLow, kLow}, {true, false, true, true}};
  const AnyDeviceState second = DeviceState{{16384, kHigh}, {false, true}};
  const JoystickReading reading = joystickReading(first, &second, kDefaultAxes);
  EXPECT_EQ(reading.ax, 400);
  EXPECT_EQ(reading.ay, 0);
  EXPECT_EQ(reading.bx, 300);
  EXPECT_EQ(reading.by, 400);
  // The bits still set are those of A2 and B1, so 240 - 16 - 128 = 96.
  EXPECT_EQ(reading.switches, 32 | 64);  // A1 and B2 pressed
}

TEST(JoystickReading, ChosenAxesAreTheFirstDevicesAndASecondGivesItsFirstTwo) {
  const AnyDeviceState stick = DeviceState{{kLow, kHigh, 0, 0}, {}};
  const AnyDeviceState throttle = DeviceState{{-16384, 16384, kLow, kLow}, {true}};
  // The swapped axes apply to the stick alone: its axis 1 at the high end gives ax 400. The
  // throttle is read by its axes 0 and 1 in plain order, so its low third and fourth axes leave no
  // trace.
  const JoystickReading reading = joystickReading(stick, &throttle, StickAxes{1, 0, 3, 2});
  EXPECT_EQ(reading.ax, 400);
  EXPECT_EQ(reading.ay, 0);
  EXPECT_EQ(reading.bx, 100);
  EXPECT_EQ(reading.by, 300);
  // Only B1 is down, so 240 - 64 = 176.
  EXPECT_EQ(reading.switches, 176) << "the second device's first button is B1";
}

TEST(JoystickReading, ChosenAxesFeedEachJoystick) {
  // A yoke: wheel, column and a throttle lever pushed fully forward on its third axis.
  const AnyDeviceState yoke = DeviceState{{kHigh, -16384, kLow}, {}};
  // B's x asks for axis 3, which a three-axis device lacks, and B's y takes axis 2, the lever,
  // where the low end gives 0.
  const JoystickReading reading = joystickReading(yoke, nullptr, StickAxes{0, 1, 3, 2});
  EXPECT_EQ(reading.ax, 400);
  EXPECT_EQ(reading.ay, 100);
  EXPECT_EQ(reading.bx, 200) << "the yoke has no fourth axis";
  EXPECT_EQ(reading.by, 0) << "the lever";
}

// A missing axis has to read 200, because 0 would look like a stick held hard over. A missing
// button leaves its bit set, as a released one does.
TEST(JoystickReading, MissingAxesReadCentredAndMissingButtonsReleased) {
  const AnyDeviceState twoAxesNoButtons = DeviceState{{kLow, kHigh}, {}};
  const JoystickReading reading = joystickReading(twoAxesNoButtons, nullptr, kDefaultAxes);
  EXPECT_EQ(reading.ax, 0);
  EXPECT_EQ(reading.ay, 400);
  EXPECT_EQ(reading.bx, 200);
  EXPECT_EQ(reading.by, 200);
  EXPECT_EQ(reading.switches, 240);

  // With a single button only A1 can be pressed: 240 - 16 = 224.
  const AnyDeviceState oneButton = DeviceState{{kHigh, kHigh}, {true}};
  EXPECT_EQ(joystickReading(oneButton, nullptr, kDefaultAxes).switches, 224);
}

TEST(JoystickReading, GamepadSticksTriggerAndFaceButtons) {
  GamepadState pad;
  pad.leftX = kLow;
  pad.leftY = kHigh;
  pad.rightX = 16384;
  // The trigger is read through the lever mapping, so half a pull gives 200. The same 16384 on
  // rightX gives 300, which tells the two mappings apart.
  pad.rightTrigger = 16384;
  const AnyDeviceState device = pad;
  // The chosen axes are for other devices; a gamepad's controls are known by name.
  const JoystickReading reading = joystickReading(device, nullptr, StickAxes{3, 2, 1, 0});
  EXPECT_EQ(reading.ax, 0);
  EXPECT_EQ(reading.ay, 400);
  EXPECT_EQ(reading.bx, 300);
  EXPECT_EQ(reading.by, 200);
  EXPECT_EQ(reading.switches, 240);

  struct Case {
    // A pointer to member lets each row name the button to press, so one loop covers all four.
    bool GamepadState::*button;
    std::uint16_t switches;
  };
  for (const Case& c : {Case{&GamepadState::south, 224}, Case{&GamepadState::east, 208},
                        Case{&GamepadState::west, 176}, Case{&GamepadState::north, 112}}) {
    // A new pad for each row keeps the button of the row before from staying pressed.
    GamepadState pressed;
    pressed.*c.button = true;
    EXPECT_EQ(joystickReading(AnyDeviceState{pressed}, nullptr, kDefaultAxes).switches, c.switches);
  }
}

// A gamepad in first place supplies both joysticks and the second device is ignored. In second
// place it supplies joystick B from its left stick and its south and east buttons.
TEST(JoystickReading, GamepadKeepsBForItselfAndReadsAsAWhenSecond) {
  GamepadState pad;
  pad.leftX = kHigh;
  pad.rightX = kLow;
  pad.east = true;
  const AnyDeviceState gamepad = pad;
  // Everything on the stick is low or pressed, so any value taken from it by mistake would change
  // the reading.
  const AnyDeviceState stick = DeviceState{{kLow, kLow, kLow, kLow}, {true, true, true, true}};

  const JoystickReading padFirst = joystickReading(gamepad, &stick, kDefaultAxes);
  EXPECT_EQ(padFirst.ax, 400);
  EXPECT_EQ(padFirst.bx, 0) << "the pad's own right stick";
  EXPECT_EQ(padFirst.by, 400) << "its trigger released";
  // Only the pad's east button counts, as A2: 240 - 32 = 208. None of the stick's four pressed
  // buttons appears.
  EXPECT_EQ(padFirst.switches, 208);

  const JoystickReading padSecond = joystickReading(stick, &gamepad, kDefaultAxes);
  EXPECT_EQ(padSecond.ax, 0);
  EXPECT_EQ(padSecond.bx, 400) << "the pad's left stick";
  EXPECT_EQ(padSecond.by, 200);
  // A1, A2 and B2 are down, so 240 - 16 - 32 - 128 = 64. B1 stays released although the stick's
  // third button is pressed, because B now belongs to the pad.
  EXPECT_EQ(padSecond.switches, 64) << "A1 and A2 from the stick, B2 from the pad's east";
}

TEST(StickMessages, DeviceNamesFitOneLine) {
  EXPECT_EQ(deviceName("Pad"), "Pad");
  // Each control character becomes one space, so "\r\t" leaves two and the closing 0x7f leaves one
  // at the end. Nothing is merged or trimmed.
  EXPECT_EQ(deviceName("Two\nLines\r\tand\x7f"), "Two Lines  and ");
  EXPECT_EQ(deviceName("Caf\xC3\xA9 Stick"), "Caf\xC3\xA9 Stick") << "UTF-8 stays";
  // SDL can report a device without a name as null, so null and empty text share one substitute.
  EXPECT_EQ(deviceName(""), "an unnamed device");
  EXPECT_EQ(deviceName(nullptr), "an unnamed device");
}

TEST(StickMessages, SayWhichDeviceIsWhichAndHow) {
  struct Case {
    std::vector<DeviceSummary> devices;
    StickAxes axes;
    const char* assignment;
    const char* calibration;
  };
  // The flag marks a gamepad, whose controls the messages call by name; other devices are
  // described by axis and button numbers.
  const DeviceSummary pad{"Pad", true};
  const DeviceSummary stick{"Stick", false};
  const DeviceSummary throttle{"Throttle", false};
  // The rows cover each way of sharing out the joysticks. With the pad first, the stick after it
  // is not mentioned, since the pad keeps both. With a plain stick first, a second device becomes
  // joystick B and the lever is reported under that device's name. The NORVANE_STICK_AXES text is
  // written from the axes passed in, so it appears for the defaults as well.
  const Case cases[] = {
      {{},
       kDefaultAxes,
       "norvane: no joystick plugged in; the stick modes read 0",
       "norvane: calibrated with no joystick plugged in: centres 0, lever 0"},
      {{pad, stick},
       kDefaultAxes,
       "norvane: joystick A is Pad, left stick (south and east buttons A1, A2); joystick B is its "
       "right stick x and right trigger as the lever (west and north buttons B1, B2), as a gamepad",
       "norvane: calibrated Pad: stick centre x 200 y 201; lever of Pad at 400 is zero thrust"},
      {{stick},
       StickAxes{0, 1, 3, 2},
       "norvane: joystick A is Stick, axes 0 and 1 (buttons 0 and 1 A1, A2); joystick B is its "
       "axes 3 and 2 (buttons 2 and 3 B1, B2), by NORVANE_STICK_AXES=0,1,3,2",
       "norvane: calibrated Stick: stick centre x 200 y 201; lever of Stick at 400 is zero thrust"},
      {{stick, throttle},
       kDefaultAxes,
       "norvane: joystick A is Stick, axes 0 and 1 (buttons 0 and 1 A1, A2); joystick B is "
       "Throttle, axes 0 and 1 (buttons 0 and 1 B1, B2), by NORVANE_STICK_AXES=0,1,2,3",
       "norvane: calibrated Stick: stick centre x 200 y 201; lever of Throttle at 400 is zero "
       "thrust"},
      {{stick, pad},
       kDefaultAxes,
       "norvane: joystick A is Stick, axes 0 and 1 (buttons 0 and 1 A1, A2); joystick B is Pad, "
       "left stick (south and east buttons B1, B2), by NORVANE_STICK_AXES=0,1,2,3",
       "norvane: calibrated Stick: stick centre x 200 y 201; lever of Pad at 400 is zero thrust"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stickAssignment(c.devices, c.axes), c.assignment);
    // Centres of 200 and 201 differ so that swapping x and y would be noticed. With no devices the
    // report shows zeros whatever values are passed.
    EXPECT_EQ(calibrationReport(c.devices, 200, 201, 400), c.calibration);
  }
}

// ---- Picture -------------------------------------------------------------------------------

struct PictureCase {
  const char* name;
  // The size of the drawing area in pixels, then the width of the frame, from which the picture's
  // height follows.
  int outputW, outputH, frameWidth;
  PictureRect expected;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

class PictureRectTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureRectTest, Placement) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(pictureRect(c.outputW, c.outputH, c.frameWidth), c.expected);
}

// Worked by hand: 1279x960 holds a 640-wide frame once, as 1279 / 640 is 1, so x is (1279 - 640) /
// 2 = 319 and y is (960 - 480) / 2 = 240. One more pixel of width would allow twice. Below single
// size the picture shrinks to fit: in 800x300 the height decides, the width is 300 * 4 / 3 = 400,
// and x is 200.
INSTANTIATE_TEST_SUITE_P(
    Window, PictureRectTest,
    testing::Values(PictureCase{"VgaExact", 640, 480, 640, {0, 0, 640, 480}},
                    PictureCase{"VgaLetterboxed", 1024, 768, 640, {192, 144, 640, 480}},
                    PictureCase{"VgaTwiceOnFullHd", 1920, 1080, 640, {320, 60, 1280, 960}},
                    PictureCase{"VgaJustShortOfTwice", 1279, 960, 640, {319, 240, 640, 480}},
                    PictureCase{"VgaLimitedByHeight", 2000, 959, 640, {680, 239, 640, 480}},
                    PictureCase{"HerculesOnFullHd", 1920, 1080, 720, {240, 0, 1440, 1080}},
                    PictureCase{"HerculesLetterboxed", 1366, 768, 720, {323, 114, 720, 540}},
                    PictureCase{"NarrowerThanOnce", 320, 480, 640, {0, 120, 320, 240}},
                    PictureCase{"LowerThanOnce", 800, 300, 640, {200, 0, 400, 300}}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// EGA's 350 rows and VGA's 480 fill the same 4:3 picture; Hercules' 720 columns a larger one.
TEST(PictureHeight, IsThreeQuartersOfTheFrameWidth) {
  EXPECT_EQ(pictureHeight(640), 480);
  EXPECT_EQ(pictureHeight(720), 540);
}

// Over many window sizes: the picture is inside the window, centred, 4:3, and as wide as the
// largest whole multiple of the frame that fits.
TEST(PictureRect, FillsAnyWindowAtTheLargestWholeScale) {
  for (int frameWidth : {640, 720}) {
    const int pictureH = pictureHeight(frameWidth);
    // The odd steps visit both even and odd sizes, from windows smaller than one frame up to four
    // times its size.
    for (int outputW = 200; outputW <= 3000; outputW += 37) {
      for (int outputH = 150; outputH <= 2200; outputH += 29) {
        const PictureRect r = pictureRect(outputW, outputH, frameWidth);
        const std::string where = std::to_string(outputW) + "x" + std::to_string(outputH) +
                                  " frame " + std::to_string(frameWidth);
        ASSERT_GE(r.x, 0) << where;
        ASSERT_GE(r.y, 0) << where;
        ASSERT_LE(r.x + r.w, outputW) << where;
        ASSERT_LE(r.y + r.h, outputH) << where;
        // An odd margin can't be split equally, so a difference of one pixel is allowed: 1279 -
        // 640 = 639, while twice the left margin of 319 is 638.
        ASSERT_LE(std::abs((outputW - r.w) - 2 * r.x), 1) << where;
        ASSERT_LE(std::abs((outputH - r.h) - 2 * r.y), 1) << where;
        // A height that is off by one pixel changes this difference by 4, so the limit leaves room
        // for rounding when the picture is shrunk.
        ASSERT_LE(std::abs(r.w * 3 - r.h * 4), 4) << where;
        // Integer division gives the whole multiples that fit each way, and the smaller one
        // decides. It is 0 when the window is smaller than one frame in either direction.
        const int scale = std::min(outputW / frameWidth, outputH / pictureH);
        if (scale > 0) {
          ASSERT_EQ(r.w, scale * frameWidth) << where;
        } else {
          // Below single size no whole multiple exists, so the picture must at least reach the
          // window's edges in one direction.
          ASSERT_TRUE(r.w == outputW || r.h == outputH) << where;
        }
      }
    }
  }
}

// ---- Screenshot names ----------------------------------------------------------------------

class ScreenshotFolder : public testing::Test {
 protected:
  // The stream is a temporary that closes at the end of the statement, so the file is on disk
  // before next() looks for it.
  void touch(const std::string& name) { std::ofstream(folder_ / name) << "x"; }
  std::string next() const { return nextScreenshotPath(folder_).filename().string(); }

  // Has to be declared before folder_, because members are initialised in order of declaration and
  // folder_ is built from temp_.path().
  const test_support::TempFolder temp_{"screenshots"};
  const std::filesystem::path folder_ = temp_.path();
};

TEST_F(ScreenshotFolder, EmptyFolderStartsAtOne) {
  EXPECT_EQ(next(), "norvane-001.png");
  EXPECT_EQ(nextScreenshotPath(folder_).parent_path(), folder_);
}

TEST_F(ScreenshotFolder, TakesTheFirstFreeNumber) {
  touch("norvane-001.png");
  // Leaves a gap at 2, which tells the lowest free number apart from one more than the highest.
  touch("norvane-003.png");
  EXPECT_EQ(next(), "norvane-002.png");
}

// Twelve taken names carry the count into two digits, where the zero padding has to give 013 and
// not 0013.
TEST_F(ScreenshotFolder, CountsPastNineAndIgnoresOtherNames) {
  for (int n = 1; n <= 12; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "norvane-%03d.png", n);
    touch(name);
  }
  // Both names contain 13, but neither is exactly norvane-013.png, so that number is still free.
  touch("norvane-13.png");
  touch("norvane-013.txt");
  EXPECT_EQ(next(), "norvane-013.png");
}

}  // namespace
}  // namespace norvane
