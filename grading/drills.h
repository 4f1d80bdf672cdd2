// The quick drills: questions a student answers in seconds instead of flying for minutes. The
// hold-entry drill asks which entry an arrival heading calls for, the VOR orientation drill
// which radial the aircraft is on and where the station lies from the nose, the ADF bearing
// drill the magnetic bearing to the station from the heading and the needle on a fixed card.
// Each question is drawn from a seed, so a round can be flown again; the judging is pure.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "grading/exercise.h"
#include "grading/hold_entry.h"

namespace norvane::grading {

enum class DrillKind { HoldEntry, VorOrientation, AdfBearing };
inline constexpr std::array kDrillKinds{DrillKind::HoldEntry, DrillKind::VorOrientation,
                                        DrillKind::AdfBearing};

// As the results file names them: "hold-entry", "vor-orientation", "adf-bearing".
std::string_view drillName(DrillKind kind);
std::optional<DrillKind> drillByName(std::string_view name);
// As the screens name them: "Hold entry", "VOR orientation", "ADF bearing".
std::string_view drillTitle(DrillKind kind);

// The trainer's own numbers for the drills, labelled so wherever they are shown.
inline constexpr int kDrillQuestions = 10;            // questions in a round
inline constexpr double kDrillAnswerSeconds = 20;     // an answer later than this is wrong
inline constexpr double kOrientationAxisBand = 5;     // deg: near the nose-tail or wing line
inline constexpr double kBearingAnswerTolerance = 5;  // deg: one mark of the card
inline constexpr int kDrillDegreeStep = 5;            // deg: what the dials show is a mark

// The seed of question `number` (from 0) of the round drawn from `roundSeed`.
std::uint32_t drillQuestionSeed(std::uint32_t roundSeed, int number);

// A hold to enter: its clearance, and the heading the aircraft arrives over the fix on.
struct EntryQuestion {
  Exercise hold;  // still air; hold.hold.arrivalHeading is the heading at the fix
};
// A question drawn from `seed`: an arrival for each sector in turn of the seed, and near an edge.
EntryQuestion entryQuestion(std::uint32_t seed);
// What the sectors call for, with the edge band of the procedure rules.
EntryCall entryCall(const EntryQuestion& question);
bool entryAnswerRight(const EntryQuestion& question, HoldEntry answer);

// The VOR with its needle centred: the OBS and the flag, and the heading.
struct OrientationQuestion {
  int obs = 360;      // 1..360
  bool from = true;   // the flag: FROM, else TO
  int heading = 360;  // 1..360
};
struct OrientationAnswer {
  int radial = 360;
  bool ahead = true;  // else behind
  bool right = true;  // else left
};
// What is right: the radial, and each side that the station's relative bearing allows (near
// an axis, within kOrientationAxisBand, either side of it is right).
struct OrientationCall {
  int radial = 360;
  double relativeBearing = 0;  // of the station from the nose, [0, 360)
  bool aheadRight = false;
  bool behindRight = false;
  bool rightRight = false;
  bool leftRight = false;
};
OrientationQuestion orientationQuestion(std::uint32_t seed);
OrientationCall orientationCall(const OrientationQuestion& question);
bool orientationAnswerRight(const OrientationQuestion& question, const OrientationAnswer& answer);

// The ADF on a fixed card: the heading and the needle's relative bearing.
struct BearingQuestion {
  int heading = 360;        // 1..360
  int relativeBearing = 0;  // 0..355
};
BearingQuestion bearingQuestion(std::uint32_t seed);
// Heading plus relative bearing, 1..360 (north is 360).
int magneticBearing(const BearingQuestion& question);
// `answer` as typed, 0..360 (0 and 360 both north), within kBearingAnswerTolerance.
bool bearingAnswerRight(const BearingQuestion& question, int answer);

}  // namespace norvane::grading
