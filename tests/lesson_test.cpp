// Flies the demonstration lesson, demo/lesson.nrs, on a headless VGA machine and checks that each
// caption tells the truth: what the instruments show while it is on the screen is what it says.
// The lesson is an open-loop flight, so these checks fail when the script or the flight model
// drifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/real48.h"
#include "programs/main_loop.h"
#include "recording/file_formats.h"
#include "recording/flight_recorder.h"
#include "sim/pilot_heading.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"
#include "tools/nrvscript/script_language.h"

namespace norvane {
namespace {

using test_support::HeadlessRun;
using test_support::MemoryRecordFile;

constexpr std::int64_t kMicrosPerSecond = 1000000;

// ---- What the pilot reads off the state ----

double wrapDegrees(double angle) {
  // std::fmod keeps the sign of its first argument, so -90 stays -90 and needs the added 360 to
  // become 270; 450 becomes 90 directly.
  const double wrapped = std::fmod(angle, 360);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

// Degrees between two directions, 0 to 180.
double angleBetween(double a, double b) {
  // The difference can run either way round the circle, so the shorter way is taken: 350 and 10
  // give 340, and 360 - 340 leaves 20. Swapping the arguments gives the same answer.
  const double difference = wrapDegrees(a - b);
  return std::min(difference, 360 - difference);
}

// The ADF needle clockwise from the nose: 0 ahead, 180 at the tail.
double needleFromNose(double relativeBearing) {
  // The state counts from the tail: a relative bearing of 180 gives 0, the nose, and a bearing of
  // 0 wraps from -180 to 180, the tail.
  return wrapDegrees(relativeBearing - 180);
}

// The VOR deviation in degrees of course, -11 to 11 across the windows; positive when the needle
// lies left of centre, that is when the course is to the left.
double courseDeviation(double cdiAngle) {
  // Nine units of cdiAngle make one degree and 1620 is the centre: 1620 / 9 - 180 = 0, while 1629
  // gives 1, a needle one degree left. Wrapping comes before the subtraction, so the result lies
  // around 0 instead of jumping at 360.
  return wrapDegrees(cdiAngle / 9) - 180;
}

// ---- Flying the lesson ----

// One pass of the lesson as the pilot saw it at its end.
struct PassRecord {
  // Machine time after the pass has ended, so the difference between two neighbouring records is
  // the length of the later pass.
  std::int64_t micros = 0;
  double x = 0;
  double y = 0;
  double heading = 0;  // as the pilot reads it
  double thrust = 0;
  double adf = 0;        // needle clockwise from the nose
  double deviation = 0;  // VOR needle, degrees of course
  double radial = 0;
  // In map pixels. The DME figure is this divided by 200, so 10 pixels are 0.05 on the dial.
  double distance = 0;
  double obs = 0;
  double windDirection = 0;
  double windSpeed = 0;
  // The checks below compare it with 'f' for FROM, 't' for TO and 'n' for NAV near the station.
  char navFlag = ' ';
  int selectedNdb = 0;
  double mysteryX = 0;
  double mysteryY = 0;
  bool aircraftOn = true;
  bool recording = false;
  bool omniOn = false;
  bool trackOn = false;
  // Copied in each pass, so that a check can find the pass in which the mark was stored and
  // compare it with the aircraft of that pass.
  Mark mark3;
  std::string message;
};

// The passes that ended with one caption on the screen.
struct Span {
  // A span covers consecutive passes. A caption that comes back after another one opens a second
  // span, and during() reports that as an ambiguous prefix.
  std::string caption;
  std::vector<PassRecord> passes;

  // Needs at least one pass, as does last(). flyLesson adds a pass straight after opening a span,
  // but the placeholder that during() returns for an unknown caption has none.
  const PassRecord& first() const { return passes.front(); }
  const PassRecord& last() const { return passes.back(); }
};

// When each caption came up, in machine time: noted by the script file itself, so that the
// captions read during the replay, inside one pass, are timed as well.
struct CaptionShown {
  std::string caption;
  std::int64_t micros;
};

// DEMO.NRV in memory that notes each new caption at the first read after it came up: the next
// item of the script, read at most one pass or one replayed sample later.
class TimedScript final : public RecordFile {
 public:
  // The machine, the script state and the log are held by reference and must stay alive for as
  // long as the script is read. The bytes are moved into the file.
  TimedScript(std::vector<std::uint8_t> bytes, Machine& machine, const ScriptState& script,
              std::vector<CaptionShown>& log)
      : file_(std::move(bytes), 1), machine_(machine), script_(script), log_(log) {}

  bool read(std::span<std::uint8_t> record) override {
    // The caption is looked at before the read, so a caption set by one item is noted when the
    // next item is fetched. The first read makes an entry whatever the caption is, which is why
    // the log opens with the empty caption from before the first one. The same caption twice
    // running makes one entry.
    if (log_.empty() || log_.back().caption != script_.caption) {
      log_.push_back({script_.caption, machine_.nowMicros()});
    }
    return file_.read(record);
  }
  bool write(std::span<const std::uint8_t> record) override { return file_.write(record); }
  std::int64_t position() override { return file_.position(); }
  bool seek(std::int64_t record) override { return file_.seek(record); }
  bool sync() override { return file_.sync(); }
  bool close() override { return file_.close(); }

 private:
  MemoryRecordFile file_;
  Machine& machine_;
  // A reference to the live state of the run, not a copy, because read() has to see the caption
  // change between calls.
  const ScriptState& script_;
  std::vector<CaptionShown>& log_;
};

// Everything the tests need from the one flight, copied out so that it outlives the run and the
// temporary folder. The spans sort passes by caption, while the shown list also times captions
// that came and went inside a single pass.
struct LessonFlight {
  script::Assembly assembly;
  std::vector<Span> spans;
  std::vector<CaptionShown> shown;
  std::int64_t endMicros = 0;
  bool quitRequested = false;
  bool scriptExhausted = false;
  int mapCentreX = 0;
  int mapCentreY = 0;
  int maxX = 0;
  int captionTop = 0;
  // The last element is where the replay is expected to leave the aircraft.
  std::vector<FlightSample> recorded;   // the recorded flight as the lesson left it
  std::vector<std::uint8_t> marksFile;  // NRV17.MRK as the lesson left it
};

script::Assembly assembleLesson() {
  const std::string path = std::string(NORVANE_SOURCE_DIR) + "/demo/lesson.nrs";
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed open leaves the stream in its failed state, so testing after the copy still catches
  // it. ADD_FAILURE does not stop the function: the empty text is assembled and the later checks
  // fail as well.
  if (!in) ADD_FAILURE() << "cannot read " << path;
  return script::assemble(text.str(), "lesson.nrs");
}

std::vector<FlightSample> recordedFlight(const RecorderState& recorder) {
  std::vector<FlightSample> flight;
  const FlightSample* sample = recorder.flightHead;
  // The list may end in a null pointer or close into a ring, and both stop the loop. The first
  // sample equals the head, so the test for an empty vector is needed to let it in; without it
  // nothing would be copied. A null head gives an empty flight.
  while (sample != nullptr && (flight.empty() || sample != recorder.flightHead)) {
    // The copy keeps its next pointer, which still refers to the recorder's list. Walk the vector
    // by index after the flight, not through those pointers.
    flight.push_back(*sample);
    sample = sample->next;
  }
  return flight;
}

// Reads the state as the pass left it, so it has to be called after runPass and endPass. Headings
// and needle angles are converted here to what a pilot reads, and the checks can then use the
// numbers of the captions directly.
PassRecord recordPass(const Run& run) {
  const SimulationState& s = run.state;
  PassRecord r;
  r.micros = run.machine.nowMicros();
  r.x = s.aircraft.aircraftX;
  r.y = s.aircraft.aircraftY;
  r.heading = pilotHeading(s.aircraft.heading);
  r.thrust = s.aircraft.thrust;
  r.adf = needleFromNose(s.radio.relativeBearing);
  r.deviation = courseDeviation(s.radio.cdiAngle);
  r.radial = s.radio.radial;
  r.distance = s.radio.stationDistance;
  r.obs = s.radio.obs;
  r.windDirection = s.wind.windDirection;
  r.windSpeed = s.wind.windSpeed;
  r.navFlag = static_cast<char>(s.radio.navFlag);
  r.selectedNdb = s.radio.selectedNdb;
  // Index 3 is the Mystery NDB, the station whose place is expected to change during the lesson.
  r.mysteryX = s.radio.ndbX[3];
  r.mysteryY = s.radio.ndbY[3];
  r.aircraftOn = s.switches.aircraftOn;
  r.recording = s.recorder.recording;
  r.omniOn = s.switches.omniOn;
  r.trackOn = s.switches.trackOn;
  r.mark3 = s.marks[3];
  r.message = test_support::messageLine(run);
  return r;
}

// A file that cannot be opened gives an empty vector and reports nothing here; the size check on
// the marks file turns that into a failure.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Flies the whole lesson once, in a folder of its own for the marks file, pass by pass until
// the quit request, as the main loop does.
LessonFlight flyLesson() {
  LessonFlight flight;
  flight.assembly = assembleLesson();
  {
    // Declared before the run, so it is destroyed after it, and the folder outlasts whatever the
    // run does while closing down.
    const test_support::CurrentTempFolder folder("lesson");
    HeadlessRun h;
    // Put in place before startFlight, so that no read of the script misses the log. The script
    // file refers to the machine and state of this same run.
    h.run.demoScript = std::make_unique<TimedScript>(flight.assembly.bytes, h.machine,
                                                     h.run.state.script, flight.shown);
    startFlight(h.run);
    // Far more passes than the lesson has, so a script that never quits still ends the test.
    constexpr int kPassLimit = 100 * 60 * 20;
    // The limit is 120000 passes, which is 20 minutes at 10 ms a pass. Reaching it leaves
    // quitRequested false, and the test of the ending reports that.
    for (int pass = 0; pass < kPassLimit && !h.run.state.switches.quitRequested; ++pass) {
      runPass(h.run);
      // Comes before recordPass, so that the recorded time includes the whole pass.
      h.run.machine.endPass();
      const std::string& caption = h.run.state.script.caption;
      // Only the caption at the end of the pass counts here. Captions that change during the
      // replay, inside one pass, get no span and can be found in the shown list alone.
      if (flight.spans.empty() || flight.spans.back().caption != caption) {
        flight.spans.push_back({caption, {}});
      }
      flight.spans.back().passes.push_back(recordPass(h.run));
    }
    // From here on results are copied while the run still exists; it is destroyed at the end of
    // this block.
    flight.endMicros = h.machine.nowMicros();
    flight.quitRequested = h.run.state.switches.quitRequested;
    flight.scriptExhausted = h.run.state.script.scriptExhausted;
    flight.mapCentreX = h.run.panel.mapCentreX;
    flight.mapCentreY = h.run.panel.mapCentreY;
    flight.maxX = h.run.g.getMaxX();
    flight.captionTop = h.run.display.captionTop();
    flight.recorded = recordedFlight(h.run.state.recorder);
    // Has to happen inside the block, while the temporary folder is still the current one.
    flight.marksFile = readFile(kMarksFileName);
  }
  return flight;
}

// The flight is flown on the first call and kept for the rest of the program, so the tests share
// one result and must treat it as read-only. Failures reported while flying are charged to
// whichever test asked first.
const LessonFlight& lesson() {
  static const LessonFlight flight = flyLesson();
  return flight;
}

// The passes of the one caption that starts with `prefix`.
const Span& during(std::string_view prefix) {
  // Static, so that the returned reference stays valid when no caption matches. Callers can
  // recognise the case by its empty list of passes.
  static const Span none;
  const Span* found = nullptr;
  for (const Span& span : lesson().spans) {
    if (span.caption.starts_with(prefix)) {
      // The search goes on after a second match, so the last one is returned, but the test has
      // already failed. A prefix must therefore be long enough to fit a single span.
      if (found != nullptr) ADD_FAILURE() << "more than one caption starts with " << prefix;
      found = &span;
    }
  }
  if (found == nullptr) {
    ADD_FAILURE() << "no caption starts with " << prefix;
    return none;
  }
  return *found;
}

// ---- Checks a claim is made of ----

using Check = ::testing::AssertionResult;

// The limit itself passes, so a tolerance of 0 asks for exact equality. A NaN fails, because the
// comparison with it is false.
Check near(std::string_view what, double seen, double expected, double tolerance) {
  if (std::fabs(seen - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << ": expected " << expected << " +- " << tolerance << ", saw " << seen;
}

// Like near, but measured round the circle: 359.5 against an expected 0 is 0.5 off, where near
// would see 359.5.
Check nearAngle(std::string_view what, double seen, double expected, double tolerance) {
  if (angleBetween(seen, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << ": expected " << expected << " +- " << tolerance << ", saw " << seen;
}

// The limit itself passes and a NaN fails. For a signed deviation, a positive limit asks for a
// needle that far left of centre.
Check atLeast(std::string_view what, double seen, double least) {
  if (seen >= least) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << ": expected at least " << least << ", saw " << seen;
}

// The limit itself passes. With a negative limit it asks for a deviation to the right: at most -10
// accepts -10.5 and rejects -9.
Check atMost(std::string_view what, double seen, double most) {
  if (seen <= most) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": expected at most " << most << ", saw " << seen;
}

Check is(std::string_view what, bool holds) {
  if (holds) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " does not hold";
}

Check sameText(std::string_view what, const std::string& seen, const std::string& expected) {
  if (seen == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << ": expected \"" << expected << "\", saw \"" << seen << "\"";
}

Check flag(std::string_view what, char seen, char expected) {
  if (seen == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << ": expected flag " << expected << ", saw " << seen;
}

// The first failing check, or success when all hold.
Check allOf(std::initializer_list<Check> checks) {
  // The list is built before the call, so later checks have been evaluated even when an earlier
  // one failed. A check that depends on an earlier one holding cannot simply be put after it here.
  for (const Check& check : checks) {
    if (!check) return check;
  }
  return ::testing::AssertionSuccess();
}

// `check` for every pass of the span; the first failure names its pass.
Check throughout(const Span& span, const std::function<Check(const PassRecord&)>& check) {
  // A span without passes would succeed, so it has to be ruled out beforehand, as the caption test
  // does.
  for (std::size_t i = 0; i < span.passes.size(); ++i) {
    const Check result = check(span.passes[i]);
    if (!result) {
      return ::testing::AssertionFailure()
             << "pass " << i + 1 << " of " << span.passes.size() << ": " << result.message();
    }
  }
  return ::testing::AssertionSuccess();
}

// The pointer to member picks the field, for example &PassRecord::distance for the closest
// approach. The search starts from the first pass, so the span must not be empty. Values are
// compared as plain numbers, so a heading that crosses north would give a misleading minimum.
double least(const Span& span, double PassRecord::*value) {
  double found = span.first().*value;
  for (const PassRecord& pass : span.passes)
    found = std::min(found, pass.*value);
  return found;
}

// The last pass still flown on `heading`: where the turn off it began.
const PassRecord* lastOnHeading(const Span& span, double heading) {
  // Searches backwards, so an earlier pass on the same heading is passed over. The result points
  // into the span, is null when the heading was not flown, and is simply the last pass when no
  // turn follows.
  const auto found = std::find_if(
      span.passes.rbegin(), span.passes.rend(),
      [heading](const PassRecord& pass) { return angleBetween(pass.heading, heading) < 0.01; });
  return found == span.passes.rend() ? nullptr : &*found;
}

// Applies the check to one pass, the last before the heading changed, which is when the caption
// tells the pilot to turn.
Check whenTurningOff(const Span& span, double heading,
                     const std::function<Check(const PassRecord&)>& check) {
  const PassRecord* pass = lastOnHeading(span, heading);
  if (pass == nullptr) return ::testing::AssertionFailure() << "never on heading " << heading;
  return check(*pass);
}

// True when a single pass shows the flag, which suits the short time spent near a station.
bool anyFlag(const Span& span, char expected) {
  return std::any_of(span.passes.begin(), span.passes.end(),
                     [expected](const PassRecord& pass) { return pass.navFlag == expected; });
}

// The needle stays on the nose (or the tail) and the DME counts down (or up).
Check needleHolds(const Span& span, double needle, double tolerance) {
  return throughout(span, [needle, tolerance](const PassRecord& pass) {
    return nearAngle("ADF needle from the nose", pass.adf, needle, tolerance);
  });
}

// Compares the two ends of the span: the distance must have dropped by at least 1 pixel. A rise in
// between would go unnoticed.
Check closing(const Span& span) {
  return atMost("DME change", span.last().distance - span.first().distance, -1);
}

// The mirror of closing: the distance must have grown by at least 1 pixel from the first pass to
// the last.
Check opening(const Span& span) {
  return atLeast("DME change", span.last().distance - span.first().distance, 1);
}

// The VOR needle stays centred.
Check centred(const Span& span, double tolerance) {
  return throughout(span, [tolerance](const PassRecord& pass) {
    return near("VOR deviation", pass.deviation, 0, tolerance);
  });
}

// ---- The claims, caption by caption ----

struct Claim {
  // Used as the test name, so it must be unique and keep to letters, digits and underscores.
  const char* name;
  const char* caption;  // the start of the caption; unique in the lesson
  // Called with a span that has at least one pass, so first() and last() may be used freely.
  std::function<Check(const Span&)> holds;
};

// The rows follow the flight for the reader, but each finds its span by caption, so their order
// does not affect the result. Rows look at first() for what the caption finds when it comes up and
// at last() for what the manoeuvre under it has achieved.
const Claim kClaims[] = {
    // The panel, standing still at the start.
    {"StartHeadingIsEast", "Left dial: the heading indicator",
     [](const Span& s) {
       return allOf({nearAngle("heading", s.first().heading, 90, 0.01),
                     near("thrust", s.first().thrust, 0, 0)});
     }},
    {"StartAdfPointsToTheTail", "Right dial: the ADF",
     [](const Span& s) { return needleHolds(s, 180, 0.01); }},
    {"StartVorShowsFromCentredOn090", "Centre: the VOR",
     [](const Span& s) {
       return allOf({near("OBS", s.first().obs, 90, 0), flag("VOR", s.first().navFlag, 'f'),
                     near("VOR deviation", s.first().deviation, 0, 0.01)});
     }},
    {"StartWindIsCalmFromNorth", "Between the dials, the wind",
     [](const Span& s) {
       return allOf({near("wind direction", s.first().windDirection, 360, 0),
                     near("wind speed", s.first().windSpeed, 0, 0)});
     }},
    {"ThrustComesUp", "Keypad 8 adds thrust",
     [](const Span& s) { return near("thrust", s.last().thrust, 0.2, 1e-9); }},

    // The ADF.
    {"OutboundTheNeedleStaysOnTheTail", "The ADF needle stays on the tail",
     [](const Span& s) {
       return allOf({needleHolds(s, 180, 0.5), opening(s)});
     }},
    {"TheTurnBringsTheNeedleToTheNose", "Keypad 4 turns left",
     [](const Span& s) { return nearAngle("ADF needle", s.last().adf, 0, 1.5); }},
    {"HomingKeepsTheNeedleOnTheNose", "Needle on the nose: this is homing",
     [](const Span& s) {
       return allOf({needleHolds(s, 0, 1.5), closing(s)});
     }},
    {"TheInterceptHeadingIs225", "Homing curves in a crosswind",
     [](const Span& s) { return nearAngle("heading", s.last().heading, 225, 0.01); }},
    {"TheTurnOnto270StartsAtNeedle40Right", "Needle 40 right",
     [](const Span& s) {
       // Needle 40 right on heading 225 puts the station at 225 + 40 = 265, which leaves 5 degrees
       // to go before the 270 course while the aircraft turns.
       return allOf(
           {whenTurningOff(s, 225,
                           [](const PassRecord& p) { return near("ADF needle", p.adf, 40, 1); }),
            nearAngle("heading", s.last().heading, 270, 0.01)});
     }},
    {"InboundOnCourse270TheNeedleStaysOnTheNose", "On course 270 to NDB 1",
     [](const Span& s) {
       return allOf({needleHolds(s, 0, 0.5), throughout(s, [](const PassRecord& p) {
                       return near("y, north of the 270 course", p.y, 0, 0.5);
                     })});
     }},
    {"OverNdb1TheNeedleSwingsToTheTail", "Station passage: the needle swings",
     [](const Span& s) {
       // The needle must be ahead in the first pass and behind in the last, and the aircraft must
       // have come within 1 pixel, so a pass wide of the station fails.
       return allOf({nearAngle("ADF needle before", s.first().adf, 0, 1),
                     nearAngle("ADF needle after", s.last().adf, 180, 1),
                     atMost("closest distance", least(s, &PassRecord::distance), 1),
                     is("NAV near the station", anyFlag(s, 'n'))});
     }},

    // The VOR.
    {"TheObsGoesTo076", "Meanwhile the OBS goes to 076",
     [](const Span& s) { return near("OBS", s.last().obs, 76, 0); }},
    {"OffCourseTheNeedleIsFullRight", "O draws the 076 course on the map",
     [](const Span& s) {
       // Full right is about -11, so at most -10 means the needle lies near the edge. The heading
       // is the 076 course plus a 30 degree intercept, 106.
       return allOf({is("omni line on", s.last().omniOn),
                     atMost("VOR deviation", s.first().deviation, -10),
                     nearAngle("heading", s.last().heading, 106, 0.01)});
     }},
    {"OnTheInterceptTheNeedleComesAliveFrom", "A 30 degree intercept",
     [](const Span& s) {
       // The needle starts near the right edge and the deviation is negative there, so a rise of
       // 0.3 is movement towards the centre.
       return allOf({atMost("VOR deviation at first", s.first().deviation, -10),
                     atLeast("VOR needle movement", s.last().deviation - s.first().deviation, 0.3),
                     flag("VOR at last", s.last().navFlag, 'f')});
     }},
    {"TheTurnOnto076StartsNearTheCentre", "Needle coming to the centre",
     [](const Span& s) {
       return allOf({whenTurningOff(s, 106,
                                    [](const PassRecord& p) {
                                      return near("VOR deviation", p.deviation, 0, 1);
                                    }),
                     nearAngle("heading", s.last().heading, 76, 0.01)});
     }},
    {"ALateRollOutIsCorrectedTowardsTheNeedle", "A touch late: needle left",
     [](const Span& s) {
       // Positive is left of centre: the aircraft rolled out beyond the line and has to be brought
       // back to within 0.2 before the caption ends.
       return allOf({atLeast("VOR deviation after the roll-out", s.first().deviation, 1),
                     near("VOR deviation after the correction", s.last().deviation, 0, 0.2),
                     nearAngle("heading after the correction", s.last().heading, 76, 0.01)});
     }},
    {"Ndb2TurnsTheSameCourseIntoTo", "N selects NDB 2",
     [](const Span& s) {
       return allOf({near("selected NDB", s.last().selectedNdb, 2, 0),
                     flag("VOR", s.last().navFlag, 't'),
                     near("VOR deviation", s.last().deviation, 0, 0.3)});
     }},
    {"ToNdb2AdfAndVorAgree", "The ADF agrees",
     [](const Span& s) {
       return allOf({needleHolds(s, 0, 0.5), centred(s, 0.5), closing(s)});
     }},
    {"OverNdb2TheFlagReadsNav", "Close to NDB 2 the flag reads NAV",
     [](const Span& s) {
       return allOf({is("NAV near the station", anyFlag(s, 'n')),
                     atMost("closest distance", least(s, &PassRecord::distance), 5)});
     }},
    {"PastNdb2FromAndTheNeedleOnTheTail", "FROM: NDB 2 is behind us",
     [](const Span& s) {
       return allOf(
           {flag("VOR", s.first().navFlag, 'f'), nearAngle("ADF needle", s.first().adf, 180, 1)});
     }},
    {"TheObsGoesTo256", "Now the OBS to 256",
     [](const Span& s) { return near("OBS", s.last().obs, 256, 0); }},
    {"TheLineLiesToTheRight", "The line is off to our right",
     [](const Span& s) {
       // The line is to the right of the 256 course, so the intercept adds 30 degrees and gives
       // 286.
       return allOf({atMost("VOR deviation", s.first().deviation, -10),
                     nearAngle("heading", s.last().heading, 286, 0.01)});
     }},
    {"BeyondElevenDegreesTheNeedleStandsStill", "The needle stays full right",
     [](const Span& s) {
       // The first pass fixes the position the needle must then keep while the aircraft is still
       // outside the window.
       const double stuck = s.first().deviation;
       return allOf({atMost("VOR deviation", stuck, -10),
                     throughout(s,
                                [stuck](const PassRecord& p) {
                                  // Passes within 11 degrees of the OBS are exempt, because the
                                  // needle may move there. With the OBS at 256, a radial of 240 is
                                  // 16 off and must show exactly the first deviation, while 246 is
                                  // 10 off and is let through.
                                  return angleBetween(p.radial, p.obs) <= 11
                                             ? ::testing::AssertionSuccess()
                                             : near("VOR deviation outside the window", p.deviation,
                                                    stuck, 0);
                                }),
                     atLeast("VOR needle movement at last", s.last().deviation - stuck, 0.3)});
     }},
    {"TheTurnOnto256EndsCentred", "The needle moves in: turn left onto 256",
     [](const Span& s) {
       return allOf({whenTurningOff(s, 286,
                                    [](const PassRecord& p) {
                                      return near("VOR deviation", p.deviation, 0, 3);
                                    }),
                     nearAngle("heading", s.last().heading, 256, 0.01),
                     near("VOR deviation", s.last().deviation, 0, 0.2)});
     }},

    // Wind.
    {"TheWindIsSetAndMarkedWithTheSpot", "R records. Wind from 180",
     [](const Span& s) {
       // The wind speed stored in mark 3 serves as the sign that the mark was taken. It works
       // because the wind is set before the mark, so a mark stored in calm air would not be found.
       const auto marked = std::find_if(s.passes.begin(), s.passes.end(),
                                        [](const PassRecord& p) { return p.mark3.windSpeed != 0; });
       // Returns before the iterator is used, since the end of the passes must not be
       // dereferenced.
       if (marked == s.passes.end()) return is("mark 3 stored", false);
       // The mark is taken before the pass moves the aircraft on by one step.
       return allOf(
           {is("recording", s.last().recording),
            near("wind direction", s.last().windDirection, 180, 0),
            near("wind speed", s.last().windSpeed, 0.035, 1e-9),
            near("mark 3 wind direction", marked->mark3.windDirection, 180, 0),
            near("mark 3 wind speed", marked->mark3.windSpeed, 0.035, 1e-9),
            nearAngle("mark 3 heading", pilotHeading(marked->mark3.heading), 256, 0.01),
            near("mark 3 off the aircraft",
                 std::hypot(marked->mark3.x - marked->x, marked->mark3.y - marked->y), 0, 0.3)});
     }},
    {"TheWindDriftsTheNeedleLeft", "The wind drifts us north",
     [](const Span& s) {
       // Both the size and the growth are checked: a needle already 2 degrees left at the start
       // would not show that the wind moved it.
       return allOf({atLeast("VOR deviation", s.last().deviation, 2),
                     atLeast("VOR deviation growth", s.last().deviation - s.first().deviation, 1)});
     }},
    {"TheCorrectionEndsOn246", "Turn 30 left, towards the needle",
     [](const Span& s) {
       // The turn goes from 256 to 226, 30 degrees left, and comes back 20 to 246. Wind from 180
       // blows from the left on this leg, so the remaining 10 degrees point into it. These
       // headings stay clear of north, so the plain minimum is the furthest left.
       return allOf({near("furthest left", least(s, &PassRecord::heading), 226, 0.01),
                     nearAngle("heading", s.last().heading, 246, 0.01)});
     }},
    {"TenDegreesIntoTheWindHoldsTheLine", "On the line again, heading 246",
     [](const Span& s) {
       return allOf({centred(s, 0.3), nearAngle("heading", s.last().heading, 246, 0.01)});
     }},

    // The replay, all inside the pass of V.
    {"TheRecorderStopsAndTheTrackGoesOn", "R stops the recorder",
     [](const Span& s) {
       return allOf({is("recording off", !s.last().recording), is("track on", s.last().trackOn)});
     }},
    {"TheReplayEndsAtTheEndOfTheRecording", "P pauses the replay",
     [](const Span& s) {
       // The replay must end on the last recorded sample. Its heading is stored as in the state,
       // so it goes through pilotHeading before it is compared.
       const FlightSample& end = lesson().recorded.back();
       return allOf({sameText("message", s.last().message, "VIEW DONE"),
                     near("x from the last sample", s.last().x, end.x, 0.5),
                     near("y from the last sample", s.last().y, end.y, 0.5),
                     nearAngle("heading", s.last().heading, pilotHeading(end.heading), 0.01)});
     }},

    // The Mystery NDB.
    {"TheMysteryNdbIsSelected", "N: the Mystery NDB",
     [](const Span& s) { return near("selected NDB", s.last().selectedNdb, 3, 0); }},
    {"TheMysteryNdbMovesEachTimeRound", "Every time it comes round",
     [](const Span& s) {
       // The last pass must have the Mystery NDB selected again. The move compares its place at
       // both ends of the caption and must be at least 100 pixels.
       return allOf({near("selected NDB", s.last().selectedNdb, 3, 0),
                     is("omni line off, so the map does not give the NDB away", !s.first().omniOn),
                     atLeast("move",
                             std::hypot(s.last().mysteryX - s.first().mysteryX,
                                        s.last().mysteryY - s.first().mysteryY),
                             100)});
     }},
    {"OnceMoreRoundItIsClose", "Once more round",
     [](const Span& s) {
       // Divided by 200 to compare in DME units, so the station may be up to 400 pixels away.
       return allOf({near("selected NDB", s.last().selectedNdb, 3, 0),
                     atMost("DME", s.last().distance / 200, 2)});
     }},
    {"TheAircraftLeavesTheMap", "A takes our aircraft off the map",
     [](const Span& s) { return is("aircraft off", !s.last().aircraftOn); }},
    {"TwoDegreesPutTheNeedleOnTheNose", "The ADF needle points to it, 2 degrees",
     [](const Span& s) {
       // The needle starts 2 degrees right, must stay within 2.5 of the nose during the
       // correction, and has to end within 0.5.
       return allOf({near("ADF needle", s.first().adf, 2, 0.5), needleHolds(s, 0, 2.5),
                     nearAngle("ADF needle at last", s.last().adf, 0, 0.5)});
     }},
    {"HomingToTheMysteryNdb", "Needle on the nose, DME counting down",
     [](const Span& s) {
       return allOf({needleHolds(s, 0, 1), closing(s)});
     }},
    {"WithoutWindHomingFliesStraight", "No wind now",
     [](const Span& s) {
       return allOf(
           {near("wind speed", s.last().windSpeed, 0, 0), needleHolds(s, 0, 3), closing(s)});
     }},
    {"OverTheMysteryNdb", "Needle swings to the tail, DME 0.0",
     [](const Span& s) {
       // The DME shows 0.0 below 10 pixels.
       return allOf({atMost("closest distance", least(s, &PassRecord::distance), 10),
                     is("NAV near the station", anyFlag(s, 'n')),
                     nearAngle("ADF needle after", s.last().adf, 180, 5)});
     }},

    // Marks.
    {"TheAircraftComesBack", "A brings our aircraft back",
     [](const Span& s) { return is("aircraft on", s.last().aircraftOn); }},
    {"SIsSaveDone", "S saves all eight marks",
     [](const Span& s) { return sameText("message", s.last().message, "SAVE DONE"); }},
    {"LIsLoadDone", "L loads them back",
     [](const Span& s) { return sameText("message", s.last().message, "LOAD DONE"); }},
    {"BackToNdb2", "N twice: back to NDB 2",
     [](const Span& s) { return near("selected NDB", s.last().selectedNdb, 2, 0); }},
    {"F3PutsTheAircraftBackOnTheMark", "F3 recalls the mark",
     [](const Span& s) {
       // Uses at(), which throws when the span has a single pass instead of reading past the end.
       const PassRecord& first = s.passes.at(1);  // the pass of F3
       return allOf({sameText("message", s.last().message, "RECALL F3"),
                     near("x from the mark", first.x, first.mark3.x, 0.3),
                     near("y from the mark", first.y, first.mark3.y, 0.3),
                     near("wind speed", first.windSpeed, first.mark3.windSpeed, 0),
                     nearAngle("heading", s.last().heading, 246, 0.01)});
     }},
    {"CrabbingFromTheStartHoldsTheNeedle", "Heading 246 from the start",
     [](const Span& s) {
       return allOf({centred(s, 0.6), near("wind speed", s.last().windSpeed, 0.035, 1e-9)});
     }},
    {"ZeroThrustParksTheAircraft", "0 cuts the thrust",
     [](const Span& s) {
       // Compared exactly with the second pass, which leaves the first one out. From then on the
       // aircraft may not move at all, so wind must not carry it while the thrust is 0.
       return allOf({near("thrust", s.last().thrust, 0, 0),
                     near("x", s.last().x, s.passes.at(1).x, 0),
                     near("y", s.last().y, s.passes.at(1).y, 0)});
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Claim.
// Without it a failing claim would be printed as raw bytes.
void PrintTo(const Claim& claim, std::ostream* out) {
  *out << claim.name;
}

// Carries one claim per test, so a caption that stops being true fails under its own name while
// the others still report.
class LessonCaption : public ::testing::TestWithParam<Claim> {};

TEST_P(LessonCaption, TellsTheTruth) {
  const Span& span = during(GetParam().caption);
  // Stops the test here when the caption was not found, before a claim calls first() or last() on
  // an empty list.
  ASSERT_FALSE(span.passes.empty());
  EXPECT_TRUE(GetParam().holds(span)) << "while \"" << span.caption << "\" is shown";
}

INSTANTIATE_TEST_SUITE_P(Lesson, LessonCaption, ::testing::ValuesIn(kClaims),
                         [](const ::testing::TestParamInfo<Claim>& info) {
                           return std::string(info.param.name);
                         });

// ---- The lesson as a whole ----

TEST(Lesson, AssemblesWithEveryCaptionInsideTheStrip) {
  const script::Assembly& assembly = lesson().assembly;
  for (const std::string& error : assembly.errors)
    ADD_FAILURE() << error;
  // Warnings fail the test just as errors do, so the lesson has to assemble without either.
  for (const std::string& warning : assembly.warnings)
    ADD_FAILURE() << warning;
  EXPECT_FALSE(assembly.bytes.empty());
}

TEST(Lesson, EndsWithItsOwnQuitCommandAfterFourToSevenMinutes) {
  EXPECT_TRUE(lesson().quitRequested);
  // Separates a lesson that quits by its own command from one that merely runs out of script.
  EXPECT_FALSE(lesson().scriptExhausted) << "the script ran out before its ESC";
  // Measured in machine time, from 240 to 420 million microseconds, so the speed of the computer
  // running the test does not matter.
  EXPECT_GE(lesson().endMicros, 4 * 60 * kMicrosPerSecond);
  EXPECT_LE(lesson().endMicros, 7 * 60 * kMicrosPerSecond);
}

TEST(Lesson, GivesEveryCaptionTimeToBeRead) {
  constexpr std::int64_t kReadingMicros = 2500000;
  const std::vector<CaptionShown>& shown = lesson().shown;
  // Guards front() below and makes sure at least one real caption follows the empty one.
  ASSERT_GT(shown.size(), 1U);
  // The entry made at the first read, before a caption was up. The loop starts at 1 to leave it
  // out of the reading times.
  EXPECT_EQ(shown.front().caption, "");
  for (std::size_t i = 1; i < shown.size(); ++i) {
    // A caption stays up until the next one is noted, and the last one until the flight ends.
    const std::int64_t until = i + 1 < shown.size() ? shown[i + 1].micros : lesson().endMicros;
    EXPECT_GE(until - shown[i].micros, kReadingMicros)
        << "\"" << shown[i].caption << "\" is shown for " << until - shown[i].micros << " us";
  }
}

TEST(Lesson, KeepsTheAircraftWellInsideTheMap) {
  constexpr int kMargin = 25;
  const LessonFlight& flight = lesson();
  for (const Span& span : flight.spans) {
    for (const PassRecord& pass : span.passes) {
      // Positions are kept relative to the map centre, so the centre is added to get screen
      // coordinates.
      const double x = flight.mapCentreX + pass.x;
      const double y = flight.mapCentreY + pass.y;
      const bool inside = x >= kMargin && x <= flight.maxX - kMargin && y >= kMargin &&
                          y <= flight.captionTop - kMargin;
      if (!inside) {
        ADD_FAILURE() << "the aircraft is at (" << x << ", " << y << ") on the screen while \""
                      << span.caption << "\" is shown";
        // One report is enough: a flight that leaves the area would otherwise add a failure for
        // each further pass.
        return;
      }
    }
  }
}

TEST(Lesson, ReplaysPartOfTheRecordingFast) {
  // The V pass lasts as long as the replay: 1000 / 20 ms a sample at normal speed, one pass of
  // 10 ms a sample in fast view.
  const Span& before = during("R stops the recorder");
  const Span& view = during("P pauses the replay");
  // The whole replay runs inside the pass of V, so this caption must own one pass for the time
  // difference below to be the length of the replay.
  ASSERT_EQ(view.passes.size(), 1U);
  const std::int64_t viewMs = (view.first().micros - before.last().micros) / 1000;
  const auto samples = static_cast<std::int64_t>(lesson().recorded.size());
  // The two limits below leave room between them only above 50 samples, where 10 ms a sample plus
  // 1000 drops below 50 ms a sample less 1000.
  ASSERT_GT(samples, 100);
  // For 300 samples, a replay entirely in fast view takes 3000 ms and one entirely at normal speed
  // 15000, so the mixed one must lie between 4000 and 14000.
  EXPECT_GT(viewMs, samples * 10 + 1000) << "no part of the replay at normal speed";
  EXPECT_LT(viewMs, samples * 50 - 1000) << "no part of the replay in fast view";
}

TEST(Lesson, SavesTheMarkOfTheWindLegToTheMarksFile) {
  const std::vector<std::uint8_t>& file = lesson().marksFile;
  // Has to stop the test on a wrong size, because the copy below reads from a fixed place in the
  // file.
  ASSERT_EQ(file.size(), kMarksFileBytes);
  // The mark as it stood at the end of the wind leg, so a later command that changed mark 3 before
  // saving would show up as a difference.
  const Mark& marked = during("R records. Wind from 180").last().mark3;
  MarkRecord record{};
  // The records start with mark 1, so mark 3 is the third and begins after two records.
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(2 * kMarkRecordBytes), kMarkRecordBytes,
              record.begin());
  const Mark stored = decodeMark(record);
  const double expected[] = {marked.thrust, marked.obs,           marked.heading,  marked.x,
                             marked.y,      marked.windDirection, marked.windSpeed};
  // Must list the fields in the same order as the expected values, since the loop compares them by
  // index.
  const double found[] = {stored.thrust, stored.obs,           stored.heading,  stored.x,
                          stored.y,      stored.windDirection, stored.windSpeed};
  for (std::size_t field = 0; field < std::size(expected); ++field) {
    // The tolerance is relative: 256 may be off by 2.56e-9, while an expected 0 has to come back
    // exactly.
    EXPECT_NEAR(found[field], expected[field], std::fabs(expected[field]) * 1e-11)
        << "field " << field << " of mark 3";
  }
}

}  // namespace
}  // namespace norvane
