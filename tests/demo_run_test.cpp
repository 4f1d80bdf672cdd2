#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "programs/program.h"
#include "sim/state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace norvane {
namespace {

// Runs the whole program in a folder of its own holding `script` as DEMO.NRV; ENTER starts the
// flight. The run stays for the test to read.
class DemoRun : public ::testing::Test {
 protected:
  int fly(const std::vector<std::uint8_t>& script, Settings settings = {}) {
    if (!script.empty()) {
      std::ofstream file("DEMO.NRV", std::ios::binary);
      file.write(reinterpret_cast<const char*>(script.data()),
                 static_cast<std::streamsize>(script.size()));
    }
    settings.video = Video::Headless;
    settings.keys.insert(settings.keys.begin(), {100, {key::kEnter}});
    machine_ =
        std::make_unique<Machine>(settings, makeHeadlessBackend(), makeDiskFiles(), text_, false);
    run_ = std::make_unique<norvane::Run>(*machine_, demoEdition());
    return runProgram(*run_);
  }

  const SimulationState& state() const { return run_->state; }

  std::ostringstream text_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<norvane::Run> run_;

 private:
  test_support::CurrentTempFolder folder_{"demo"};
};

TEST_F(DemoRun, AStraightClimbOfThrustReachesTheComputedPosition) {
  // Ten 8s, one a pass: thrust 0.01 to 0.1; a wait of 99 holds it for 100 passes; the pass that
  // reads ESC still moves the aircraft.
  std::vector<std::uint8_t> script(10, '8');
  script.insert(script.end(), {1, 0, 99, 27});
  EXPECT_EQ(fly(script), 0);
  EXPECT_NEAR(state().aircraft.aircraftX, 50 + 0.55 + 10 + 0.1, 1e-9);
  EXPECT_NEAR(state().aircraft.aircraftY, 0, 1e-6);  // up to the rounding of the real Sin
  EXPECT_DOUBLE_EQ(state().aircraft.thrust, 0.1);
  EXPECT_NE(text_.str().find("please send your"), std::string::npos);
}

TEST_F(DemoRun, ATurnOnTheSpotTurnsTheHeadingAndTheCard) {
  // 6 six times: 0.6 degrees a pass, for the 5 passes of the sixth pass and a wait of 4, then 5.
  std::vector<std::uint8_t> script(6, '6');
  script.insert(script.end(), {1, 0, 4, '5', 27});
  fly(script);
  // Passes 1..6 turn by 0.1 .. 0.6, the wait's five passes by 0.6 each, then straight.
  EXPECT_NEAR(state().aircraft.heading, 270 + 2.1 + 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(state().di.diCardHeading, 275);
  EXPECT_DOUBLE_EQ(state().aircraft.aircraftX, 50);
}

TEST_F(DemoRun, TheScriptsObsAndWindCommandsArriveInOrder) {
  fly({'+', '+', '>', '.', '.', 'N', 27});
  EXPECT_DOUBLE_EQ(state().radio.obs, 94);
  EXPECT_DOUBLE_EQ(state().wind.windDirection, 5);
  EXPECT_DOUBLE_EQ(state().wind.windSpeed, 0.002);
  EXPECT_EQ(state().radio.selectedNdb, 2);
  EXPECT_DOUBLE_EQ(state().radio.radial, 270 - std::atan(100.0 / 350) * 57.29577951308232);
}

TEST_F(DemoRun, WithoutDemoNrvTheFlightGoesOnUntilTheRealEsc) {
  Settings settings;
  settings.keys = {{3000, {'x'}}, {5000, {key::kEsc}}};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(fly({}, settings), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("DEMO.NRV"), std::string::npos);
  EXPECT_NE(errors.find(std::filesystem::current_path().string()), std::string::npos);
  // About 49 seconds of passes at 100 a second, ended by the key at 5 s of machine time.
  EXPECT_GE(machine_->nowMicros(), 5000000);
  EXPECT_LT(machine_->nowMicros(), 5100000);
}

TEST_F(DemoRun, AScriptThatRunsOutLeavesTheFlightFlyingUntilEsc) {
  Settings settings;
  settings.keys = {{2100, {key::kEsc}}};
  fly({'8', '8'}, settings);
  EXPECT_DOUBLE_EQ(state().aircraft.thrust, 0.02);
  EXPECT_GT(state().aircraft.aircraftX, 50 + 0.02 * 150);
}

}  // namespace
}  // namespace norvane
