// The trainer's controls: the keypad sets the rate of turn in half-standard-rate steps, the
// airspeed in steps of 10 knots and, where altitude is flown, the vertical speed in steps of
// 100 ft/min; a joystick or yoke steers in proportion. The airspeed never leaves 60 to 160
// knots, nor the vertical speed -1,500 to +1,500 ft/min, whatever key, button or calibration.
#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "training/trainer_state.h"

namespace norvane::training {

inline constexpr double kTurnRateStep = kStandardRate / 2;
inline constexpr double kMaxTurnRate = 1.5 * kStandardRate;
inline constexpr double kAirspeedStep = 10;
inline constexpr double kMinAirspeed = 60;
inline constexpr double kMaxAirspeed = 160;
inline constexpr double kVerticalSpeedStep = 100;  // feet a minute
inline constexpr double kMaxVerticalSpeed = 1500;  // feet a minute, climbing or descending

// What a key asks of the runner beyond the state it changes.
enum class KeyEffect { None, Answer, NextStation, Calibrate, FailureReported };

// Carries out one key code (already in upper case); the calibration itself needs the stick, so
// the caller does it on KeyEffect::Calibrate.
KeyEffect applyPilotKey(TrainerState& state, std::uint8_t code);

// The OBS moves by this much with PgUp and PgDn, by 1 with + and -.
inline constexpr int kObsFastStep = 10;

// Carries out one extended key by its scan code: PgUp and PgDn turn the OBS by kObsFastStep.
void applyPilotScanKey(TrainerState& state, std::uint8_t scan);

// Takes the stick's centre and lever position as they are now; the airspeed stays as it is.
void calibrateStick(StickSetup& stick, const JoystickReading& reading);

// One pass of steering from the stick, when a stick mode is chosen: the x axis sets the rate of
// turn (full deflection 1.5 times standard rate), the joystick's y axis moves the airspeed, the
// yoke's lever sets it. Where altitude is flown the y axis (the yoke's column) sets the vertical
// speed instead, full forward the greatest descent, and a joystick's airspeed is the keypad's.
void steerFromStick(TrainerState& state, const JoystickReading& reading);

}  // namespace norvane::training
