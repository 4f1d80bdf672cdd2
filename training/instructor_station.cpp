/*
 * Turns the instructor's keys into changes of the wind, the aircraft's place or the panel, each
 * handed back as a record with the flight's seconds. takeScanKey opens a line by setting entry_,
 * takeKey gathers its text in typed_, and ENTER goes through enter to setWind or reposition. A
 * refused entry changes nothing in the flight and leaves the line open. A gradual wind is merely
 * set up by its line; stepGradualWind must then run once a pass to carry it out.
 */
#include "training/instructor_station.h"

#include <algorithm>
#include <cstdio>

namespace norvane::training {
namespace {

constexpr std::size_t kWindTextLength = 6;     // "270/25"
constexpr std::size_t kHeadingTextLength = 3;  // "090"
constexpr std::size_t kDirectionDigits = 3;
constexpr int kFullCircle = 360;

bool isDigit(std::uint8_t code) {
  return code >= '0' && code <= '9';
}

// "270/25", or "27025" with the direction's three digits first; none for anything else or a
// wind no code could give.
std::optional<grading::Wind> windOf(const std::string& text) {
  // With a slash the text splits there, so "5/10" is 005 at 10 knots; without one, "27025" splits
  // into "270" and "25", while "270" alone has no speed and is refused.
  const std::size_t slash = text.find('/');
  const std::string direction =
      slash != std::string::npos ? text.substr(0, slash) : text.substr(0, kDirectionDigits);
  const std::string speed = slash != std::string::npos       ? text.substr(slash + 1)
                            : text.size() > kDirectionDigits ? text.substr(kDirectionDigits)
                                                             : "";
  // std::stoi throws on empty text, so both parts must hold something. takeKey lets in digits and
  // slashes alone, and a second slash is refused here.
  if (direction.empty() || speed.empty() || speed.find('/') != std::string::npos) return {};
  const int from = std::stoi(direction);
  const int knots = std::stoi(speed);
  if (from > kFullCircle || knots > grading::kMostWindKnots) return {};
  // Zero knots is accepted with any direction up to 360, so this test comes before the one that
  // refuses direction 0: "000/00" passes, "000/10" does not, and north is typed as 360.
  if (knots == 0) return grading::Wind{};
  if (from == 0) return {};
  return grading::Wind{static_cast<double>(from), static_cast<double>(knots)};
}

}  // namespace

void stepGradualWind(TrainerState& state) {
  GradualWind& change = state.instructor.gradualWind;
  // With no change under way both counts are equal, 0 and 0 at first, and the wind is left alone.
  if (change.done >= change.passes) return;
  ++change.done;
  if (change.done == change.passes) {
    // The last pass copies the goal itself, so rounding in the shares cannot leave the wind
    // slightly off it.
    state.wind = change.goal;
    return;
  }
  // The share is of the whole change, taken from its start and not from the last pass, so errors
  // do not add up. Halfway from 350/10 to 010/20 it is 0.5, which gives north at 15 knots.
  const double share = static_cast<double>(change.done) / static_cast<double>(change.passes);
  // Calm has no direction: the wind rises from calm, or falls to it, on the other's direction.
  const double from = change.start.knots == 0 ? change.goal.fromDegrees : change.start.fromDegrees;
  const double to = change.goal.knots == 0 ? from : change.goal.fromDegrees;
  state.wind.fromDegrees =
      grading::normalizeDegrees(from + grading::angleDifference(to, from) * share);
  state.wind.knots = change.start.knots + (change.goal.knots - change.start.knots) * share;
}

bool windHiddenOnPanel(const grading::Exercise& exercise, const TrainerState& state) {
  // The flip reverses whatever the exercise says: a hidden wind becomes shown, a shown one hidden,
  // and a second flip restores the first.
  return exercise.windHidden != state.instructor.windDisplayFlipped;
}

bool InstructorStation::takeScanKey(TrainerState& state, std::uint8_t scan,
                                    std::optional<grading::InstructorChange>& change) {
  // Clearing here, before the key is known, means each line opens empty and without the refusal of
  // the one before; ESC therefore need not clear anything.
  typed_.clear();
  refused_ = false;
  switch (scan) {
    case kWindAtOnceScan:
      entry_ = Entry::WindAtOnce;
      return true;
    case kGradualWindScan:
      entry_ = Entry::GradualWind;
      return true;
    case kRepositionScan:
      entry_ = Entry::Reposition;
      // The cursor starts as a copy of the whole aircraft, so ENTER without a typed heading keeps
      // the present one.
      cursor_ = state.aircraft;
      return true;
    case kWindShownScan: {
      state.instructor.windDisplayFlipped = !state.instructor.windDisplayFlipped;
      // Read after the flip, so the record names the state the panel is now in.
      const bool hidden = windHiddenOnPanel(exercise_, state);
      change = grading::InstructorChange{
          secondsFlown(state),
          hidden ? grading::ChangeKind::WindHidden : grading::ChangeKind::WindShown,
          state.aircraft.position, state.aircraft.heading, state.wind};
      return true;
    }
    default:
      return false;
  }
}

std::optional<grading::InstructorChange> InstructorStation::takeKey(
    TrainerState& state, std::uint8_t code, std::optional<std::uint8_t> scan) {
  // Extended keys end here whichever line is open, so the station's own function keys cannot
  // switch lines; they have to be closed first.
  if (scan) {
    if (entry_ == Entry::Reposition) moveCursor(*scan);
    return std::nullopt;
  }
  const std::size_t longest = entry_ == Entry::Reposition ? kHeadingTextLength : kWindTextLength;
  if (code == key::kEsc) {
    entry_ = Entry::None;
  } else if (code == key::kBackspace) {
    if (!typed_.empty()) typed_.pop_back();
  } else if (code == key::kEnter) {
    return enter(state);
  } else if ((isDigit(code) || (code == '/' && entry_ != Entry::Reposition)) &&
             typed_.size() < longest) {
    typed_ += static_cast<char>(code);
  }
  return std::nullopt;
}

std::optional<grading::InstructorChange> InstructorStation::enter(TrainerState& state) {
  std::optional<grading::InstructorChange> change =
      entry_ == Entry::Reposition ? reposition(state) : setWind(state);
  // After a refusal the typed text stays for correction, and the caption shows the limits until
  // the next ENTER.
  refused_ = !change;
  if (change) entry_ = Entry::None;
  return change;
}

std::optional<grading::InstructorChange> InstructorStation::setWind(TrainerState& state) {
  const std::optional<grading::Wind> wind = windOf(typed_);
  if (!wind) return std::nullopt;
  const bool gradual = entry_ == Entry::GradualWind;
  GradualWind& change = state.instructor.gradualWind;
  // Starting from the wind of this moment lets a new change replace one still under way. Its zero
  // passes also stop the old change, which would otherwise overwrite a wind set at once.
  change = {state.wind, *wind, 0, 0};
  if (gradual) {
    change.passes = static_cast<std::int64_t>(grading::kGradualWindSeconds * kPassesPerSecond);
  } else {
    state.wind = *wind;
  }
  // For a gradual change the record holds the goal, not the wind blowing now.
  return grading::InstructorChange{
      secondsFlown(state), gradual ? grading::ChangeKind::GradualWind : grading::ChangeKind::Wind,
      state.aircraft.position, state.aircraft.heading, *wind};
}

std::optional<grading::InstructorChange> InstructorStation::reposition(TrainerState& state) {
  if (!typed_.empty()) {
    const int heading = std::stoi(typed_);
    // Refused before cursor_ or the aircraft is touched. A typed 0 becomes 360 below.
    if (heading > kFullCircle) return std::nullopt;
    cursor_.heading = heading == 0 ? kFullCircle : heading;
  }
  Aircraft& aircraft = state.aircraft;
  aircraft.position = cursor_.position;
  aircraft.heading = cursor_.heading;
  // A fresh start: wings level, the airspeed and altitude as they were.
  aircraft.turnRate = 0;
  return grading::InstructorChange{secondsFlown(state), grading::ChangeKind::Reposition,
                                   aircraft.position, aircraft.heading, state.wind};
}

void InstructorStation::moveCursor(std::uint8_t scan) {
  grading::Position& at = cursor_.position;
  if (scan == key::kScanLeft) at.x -= kCursorStepNm;
  if (scan == key::kScanRight) at.x += kCursorStepNm;
  if (scan == key::kScanUp) at.y += kCursorStepNm;
  if (scan == key::kScanDown) at.y -= kCursorStepNm;
  // Clamping after the step stops the cursor on the map's edge, even when less than a full step
  // was left.
  at.x = std::clamp(at.x, mapArea_.southWest.x, mapArea_.northEast.x);
  at.y = std::clamp(at.y, mapArea_.southWest.y, mapArea_.northEast.y);
}

std::string InstructorStation::caption() const {
  const std::string typed = typed_ + "_";
  switch (entry_) {
    case Entry::None:
      return "";
    case Entry::WindAtOnce:
    case Entry::GradualWind: {
      char limits[64];
      std::snprintf(limits, sizeof limits, "WIND 001-360/0-%d KT", grading::kMostWindKnots);
      const std::string how =
          entry_ == Entry::WindAtOnce ? "INSTRUCTOR: WIND AT ONCE " : "INSTRUCTOR: WIND GRADUALLY ";
      return (refused_ ? std::string(limits) + " " : how) + "DDD/KK " + typed +
             "  ENTER SETS  ESC LEAVES";
    }
    case Entry::Reposition: {
      char heading[16];
      std::snprintf(heading, sizeof heading, "%03d", grading::displayDegrees(cursor_.heading));
      // Until a digit is typed the caption shows the cursor's own heading, the one ENTER would
      // use.
      const std::string shown = typed_.empty() ? std::string(heading) + " _" : typed;
      return std::string(refused_ ? "HEADING 001-360: " : "INSTRUCTOR: ARROWS MOVE  HEADING ") +
             shown + "  ENTER PLACES  ESC LEAVES";
    }
  }
  return "";
}

std::optional<Aircraft> InstructorStation::cursor() const {
  if (entry_ != Entry::Reposition) return std::nullopt;
  return cursor_;
}

}  // namespace norvane::training
