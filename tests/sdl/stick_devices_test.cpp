// The window backend's joysticks read through SDL itself: SDL's virtual devices are plugged in
// and out while nrvsim flies, and the result is checked on the program's state and its screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sdl/window_backend.h"
#include "programs/main_loop.h"
#include "sim/state.h"
#include "tests/support/test_support.h"

namespace norvane {
namespace {

constexpr std::int16_t kLow = -32768;
constexpr std::int16_t kHigh = 32767;
// The SDL axis that reads 280, 80 to the right of the centre: a turn of 80 / 40 - 0.3 degrees
// a pass, which the turn marker shows 17 pixels right of its middle.
constexpr std::int16_t kRightBy80 = 13107;

// One of SDL's virtual devices, plugged in for as long as it lives or until unplugged.
class VirtualDevice {
 public:
  VirtualDevice(SDL_JoystickType type, int axes, int buttons) {
    const int index = SDL_JoystickAttachVirtual(type, axes, buttons, 0);
    if (index < 0) throw std::runtime_error(SDL_GetError());
    instance_ = SDL_JoystickGetDeviceInstanceID(index);
    handle_ = SDL_JoystickOpen(index);
  }
  ~VirtualDevice() { unplug(); }
  VirtualDevice(const VirtualDevice&) = delete;
  VirtualDevice& operator=(const VirtualDevice&) = delete;

  void setAxis(int axis, std::int16_t value) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle_, axis, value), 0) << SDL_GetError();
  }
  void setButton(int button, bool pressed) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(handle_, button, pressed ? 1 : 0), 0) << SDL_GetError();
  }

  void unplug() {
    if (handle_ == nullptr) return;
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  SDL_JoystickID instance_ = -1;
  SDL_Joystick* handle_ = nullptr;
};

VirtualDevice flightStick() {
  return VirtualDevice(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 4, 4);
}

VirtualDevice gamepad() {
  return VirtualDevice(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                       SDL_CONTROLLER_BUTTON_MAX);
}

class StickDevices : public testing::Test {
 protected:
  void SetUp() override {
    // A window in memory: the joysticks are what is tested, and SDL needs no screen for them.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Devices plugged in before the program starts need SDL's joysticks before the window's.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    testing::internal::CaptureStderr();
  }

  void TearDown() override {
    if (!stderrRead_) testing::internal::GetCapturedStderr();
    run_.reset();
    machine_.reset();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  // nrvsim's flight screen in a window, in keyboard mode.
  void startFlying(const Settings& settings = {}) {
    machine_ = std::make_unique<Machine>(
        settings, makeWindowBackend(settings, {"org.norvane.nrvsim", "Norvane Flight"}),
        makeDiskFiles(), text_, false);
    run_ = std::make_unique<norvane::Run>(*machine_, simEdition());
    test_support::openScreen(*run_);
    startFlight(*run_);
  }

  // The key as the window's keyboard gives it, carried out in the next pass.
  static void type(const char* text) {
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    SDL_PushEvent(&event);
  }

  // The window reads SDL's events once a frame (25 a second); waiting longer than that lets the
  // next look at the keyboard take them.
  static void letAFramePass() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

  // One pass of the main loop; the window takes SDL's events, plugged devices among them.
  void fly() {
    letAFramePass();
    runPass(*run_);
  }

  JoystickReading reading() {
    letAFramePass();
    run_->machine.keyPressed();  // the window takes the plug events
    return run_->machine.readJoystick();
  }

  const SimulationState& state() const { return run_->state; }

  // The turn marker's place, from its middle, as the screen shows it.
  int turnMarkerOffset() const {
    const Framebuffer& frame = run_->g.frame();
    const int y = frame.height - 5;
    for (int x = 30 - 20; x <= 30 + 20; ++x) {
      if (frame.at(x, y) == 15 && frame.at(x + 1, y) == 15) return x - 30;
    }
    ADD_FAILURE() << "no turn marker on the screen";
    return 999;
  }

  // How many pixels of the thrust bar are lit, from the bottom of the screen up.
  int thrustBarLength() const {
    const Framebuffer& frame = run_->g.frame();
    int length = 0;
    for (int y = frame.height - 1; y >= 0 && frame.at(3, y) != 0; --y)
      ++length;
    return length;
  }

  std::string stderrText() {
    stderrRead_ = true;
    return testing::internal::GetCapturedStderr();
  }

 private:
  std::ostringstream text_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<norvane::Run> run_;
  bool stderrRead_ = false;
};

TEST_F(StickDevices, PluggedInWhileFlyingUnpluggedAndPluggedAgain) {
  startFlying();
  fly();
  {
    VirtualDevice stick = flightStick();
    type("J");
    fly();
    EXPECT_EQ(state().controls.joyCentreX, 200);
    EXPECT_EQ(state().controls.joyCentreY, 200);
    EXPECT_EQ(state().controls.leverCentre, 200);

    stick.setAxis(0, kHigh);
    fly();
    EXPECT_NEAR(state().aircraft.turnRate, 200.0 / 40 - 0.3, 1e-9);
    EXPECT_EQ(turnMarkerOffset(), 20) << "the marker's right end";
    EXPECT_EQ(thrustBarLength(), 0);

    stick.setAxis(1, kLow);  // forward of centre: 0.4 more thrust a pass
    fly();
    EXPECT_NEAR(state().aircraft.thrust, 0.4, 1e-9);
    EXPECT_EQ(thrustBarLength(), 26);
  }
  // Unplugged, the stick modes read 0 on every axis: hard left and forward.
  fly();
  const JoystickReading none = reading();
  EXPECT_EQ(none.ax, 0);
  EXPECT_EQ(none.ay, 0);
  EXPECT_EQ(none.by, 0);
  EXPECT_EQ(none.switches, 240);
  EXPECT_NEAR(state().aircraft.turnRate, -(200.0 / 40 - 0.3), 1e-9);
  EXPECT_EQ(turnMarkerOffset(), -20);

  VirtualDevice again = flightStick();
  again.setAxis(0, kRightBy80);
  fly();
  EXPECT_NEAR(state().aircraft.turnRate, 80.0 / 40 - 0.3, 1e-9);
  EXPECT_EQ(turnMarkerOffset(), 17);

  const std::string said = stderrText();
  EXPECT_NE(said.find("norvane: joystick A is Virtual Flight Stick, axes 0 and 1"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("norvane: calibrated Virtual Flight Stick: stick centre x 200 y 200; "
                      "lever of Virtual Flight Stick at 200 is zero thrust\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("norvane: no joystick plugged in"), std::string::npos) << said;
}

TEST_F(StickDevices, EveryAxisAtItsEndsAndCentreAndEveryButton) {
  VirtualDevice stick = flightStick();  // plugged in before the start
  startFlying();
  EXPECT_NE(stderrText().find("norvane: joystick A is Virtual Flight Stick"), std::string::npos);

  struct AxisCase {
    std::int16_t sdl;
    std::uint16_t pc;
  };
  for (int axis = 0; axis < 4; ++axis) {
    for (const AxisCase& c : {AxisCase{kLow, 0}, AxisCase{0, 200}, AxisCase{kHigh, 400}}) {
      stick.setAxis(axis, c.sdl);
      const JoystickReading r = reading();
      const std::uint16_t axes[] = {r.ax, r.ay, r.bx, r.by};
      EXPECT_EQ(axes[axis], c.pc) << "axis " << axis << " at " << c.sdl;
      for (int other = 0; other < 4; ++other) {
        if (other != axis) {
          EXPECT_EQ(axes[other], 200) << "axis " << other << " stays centred";
        }
      }
    }
    stick.setAxis(axis, 0);
  }

  const std::uint16_t switches[] = {224, 208, 176, 112};  // A1, A2, B1, B2
  for (int button = 0; button < 4; ++button) {
    stick.setButton(button, true);
    EXPECT_EQ(reading().switches, switches[button]) << "button " << button;
    stick.setButton(button, false);
  }
  EXPECT_EQ(reading().switches, 240);
}

TEST_F(StickDevices, GamepadSticksReachBothJoysticksAndItsTriggerIsTheLever) {
  startFlying();
  VirtualDevice pad = gamepad();
  pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kLow);  // released
  EXPECT_EQ(reading().by, 400);

  struct AxisCase {
    SDL_GameControllerAxis axis;
    std::int16_t sdl;
    std::uint16_t JoystickReading::*reading;
    std::uint16_t pc;
  };
  const AxisCase axes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, kHigh, &JoystickReading::ax, 400},
      {SDL_CONTROLLER_AXIS_LEFTX, kLow, &JoystickReading::ax, 0},
      {SDL_CONTROLLER_AXIS_LEFTY, kLow, &JoystickReading::ay, 0},
      {SDL_CONTROLLER_AXIS_LEFTY, kHigh, &JoystickReading::ay, 400},
      {SDL_CONTROLLER_AXIS_RIGHTX, kLow, &JoystickReading::bx, 0},
      {SDL_CONTROLLER_AXIS_RIGHTX, kHigh, &JoystickReading::bx, 400},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kHigh, &JoystickReading::by, 0},  // pulled all the way
  };
  for (const AxisCase& c : axes) {
    pad.setAxis(c.axis, c.sdl);
    EXPECT_EQ(reading().*c.reading, c.pc) << "controller axis " << c.axis << " at " << c.sdl;
  }
  // The trigger's whole travel is half of SDL's raw axis: its middle may read a unit off.
  pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  EXPECT_NEAR(reading().by, 200, 1);

  struct ButtonCase {
    SDL_GameControllerButton button;
    std::uint16_t switches;
  };
  for (const ButtonCase& c :
       {ButtonCase{SDL_CONTROLLER_BUTTON_A, 224}, ButtonCase{SDL_CONTROLLER_BUTTON_B, 208},
        ButtonCase{SDL_CONTROLLER_BUTTON_X, 176}, ButtonCase{SDL_CONTROLLER_BUTTON_Y, 112}}) {
    pad.setButton(c.button, true);
    EXPECT_EQ(reading().switches, c.switches) << "controller button " << c.button;
    pad.setButton(c.button, false);
  }

  // The yoke mode, calibrated with the sticks centred and the trigger released.
  for (const auto axis :
       {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX}) {
    pad.setAxis(axis, 0);
  }
  pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kLow);
  type("Y");
  fly();
  EXPECT_FALSE(state().controls.joystickControl);
  EXPECT_EQ(state().controls.leverCentre, 400);

  // A quarter of the trigger's travel sets a thrust of about 1; the left stick turns.
  pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -16384);
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, kRightBy80);
  fly();
  EXPECT_NEAR(state().aircraft.thrust, 1.0, 0.011);
  EXPECT_NEAR(thrustBarLength(), 65, 1);
  EXPECT_EQ(turnMarkerOffset(), 17);

  const std::string said = stderrText();
  EXPECT_NE(said.find("norvane: joystick A is Virtual Controller, left stick"), std::string::npos)
      << said;
  EXPECT_NE(said.find("norvane: calibrated Virtual Controller: stick centre x 200 y 200; lever of "
                      "Virtual Controller at 400 is zero thrust"),
            std::string::npos)
      << said;
}

TEST_F(StickDevices, ChosenAxesBringAYokesThrottleToTheLever) {
  // A yoke with a wheel, a column and a throttle lever on its third axis.
  Settings settings;
  settings.stickAxes = StickAxes{0, 1, 3, 2};
  startFlying(settings);
  VirtualDevice yoke(SDL_JOYSTICK_TYPE_WHEEL, 3, 2);
  yoke.setAxis(2, kHigh);  // the lever pulled back: zero thrust
  type("Y");
  fly();
  EXPECT_EQ(state().controls.leverCentre, 400);

  yoke.setAxis(2, 0);  // halfway: a thrust of 2, the largest there is
  yoke.setAxis(0, kRightBy80);
  fly();
  EXPECT_NEAR(state().aircraft.thrust, 2.0, 1e-9);
  EXPECT_EQ(thrustBarLength(), 100) << "the bar at its full height, up to the dial row";
  EXPECT_EQ(turnMarkerOffset(), 17);
  EXPECT_EQ(reading().bx, 200) << "the yoke has no fourth axis";

  const std::string said = stderrText();
  EXPECT_NE(said.find("norvane: joystick A is Virtual Wheel, axes 0 and 1 (buttons 0 and 1 A1, "
                      "A2); joystick B is its axes 3 and 2 (buttons 2 and 3 B1, B2), by "
                      "NORVANE_STICK_AXES=0,1,3,2"),
            std::string::npos)
      << said;
}

}  // namespace
}  // namespace norvane
