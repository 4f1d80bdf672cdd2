/*
 * Holds the fixed table of criteria and the lookups into it. An id is turned into its row by
 * direct indexing, while a stored name or a coaching key is found by walking the rows from the
 * top. Indexing works only because row order equals enum order, which is checked at compile time
 * along with the width of the display names. The data is constant, so the lookups share no
 * changing state and can be called in any order. Several rows may name the same Limit, so a change
 * to one limit's row can move more than one criterion.
 */
#include "grading/criterion_table.h"

#include <array>
#include <stdexcept>

namespace norvane::grading {
namespace {

using enum CriterionId;
// The two role columns follow the field order of CriterionSpec, FAA first and EASA second. Both
// have the same type, so a swapped pair still compiles. The columns differ in just two rows,
// HoldEntry and EarlyGoAround, which are advisory under FAA and graded under EASA. In the table a
// bare name is a CriterionId; limits and events stay qualified because some names occur in more
// than one enum, such as StationPassage in CriterionId and EventKind, or ArcLead in CriterionId
// and Limit.
constexpr Role kGraded = Role::Graded;
constexpr Role kAdvisory = Role::Advisory;
// Judges whatever is flown, before a hand-over or after it.
constexpr std::optional<EventKind> kWhole = std::nullopt;

// The order of the id; every display name fits the debrief's column.
constexpr auto kTable = std::to_array<CriterionSpec>({
    {InterceptAngle, "Intercept angle", "Intercept angle", "deg", kAdvisory, kAdvisory,
     Limit::InterceptAngleLeast, EventKind::Established},
    {Overshoot, "Overshoot", "Overshoot", "deg", kAdvisory, kAdvisory, Limit::Overshoot,
     EventKind::Established},
    {TimeToEstablish, "Time to establish", "Time to establish", "s", kAdvisory, kAdvisory,
     Limit::EstablishWithin, EventKind::Established},
    {LargestDeviation, "Largest deviation after established", "Largest deviation, established",
     "deg", kGraded, kGraded, Limit::VorCourse, kWhole},
    {LargestNeedleDeviation, "Largest needle deviation after established",
     "Needle off the nose, largest", "deg", kGraded, kGraded, Limit::NdbBearing, kWhole},
    {TimeWithinTolerance, "Time within tolerance after established", "Time within tolerance", "%",
     kAdvisory, kAdvisory, Limit::TimeInTolerance, kWhole},
    {DirectionToward, "Direction: toward the station", "Direction: toward the station", "deg",
     kGraded, kGraded, Limit::DirectionMadeGood, kWhole},
    {DirectionAway, "Direction: away from the station", "Direction: away from station", "deg",
     kGraded, kGraded, Limit::DirectionMadeGood, kWhole},
    {StationPassage, "Station passage", "Station passage", "", kGraded, kGraded,
     Limit::PassageRadius, kWhole},
    {HoldEntry, "Entry (recommended for the arrival)", "Entry (recommended)", "", kAdvisory,
     kGraded, Limit::EntryEdgeBand, EventKind::EntryBegan},
    {HoldingAirspace, "Largest distance outside the holding airspace", "Outside holding airspace",
     "nm", kGraded, kGraded, Limit::HoldingAreaBuffer, kWhole},
    {OutboundHeading, "Outbound heading off the wind-corrected one", "Outbound heading error",
     "deg", kGraded, kGraded, Limit::Heading, kWhole},
    {InboundDeviation, "Largest inbound course deviation", "Largest inbound deviation", "deg",
     kGraded, kGraded, Limit::VorCourse, kWhole},
    {OutboundTime, "Outbound time (wind adjusted)", "Outbound time (wind adjusted)", "s", kAdvisory,
     kAdvisory, Limit::OutboundTimeTolerance, kWhole},
    {InboundLegTime, "Inbound leg time", "Inbound leg time", "s", kAdvisory, kAdvisory,
     Limit::InboundLegTolerance, kWhole},
    {TurnRate, "Rate of the turns", "Rate of the turns", "deg/s", kAdvisory, kAdvisory,
     Limit::TurnRateTolerance, kWhole},
    {ArcLead, "Lead onto the arc", "Lead onto the arc", "nm", kAdvisory, kAdvisory, Limit::ArcLead,
     EventKind::ArcTurn},
    {ArcDistance, "Largest distance off the arc", "Largest distance off the arc", "nm", kGraded,
     kGraded, Limit::DmeArcBand, kWhole},
    {FinalLeadRadial, "Lead radial onto the final course", "Lead radial onto final course", "deg",
     kAdvisory, kAdvisory, Limit::ArcLead, EventKind::FinalTurn},
    {FinalDeviation, "Largest deviation on the final course", "Largest deviation on final", "deg",
     kGraded, kGraded, Limit::VorCourse, kWhole},
    {FinalTimeWithin, "Time within tolerance on the final course", "Time within tolerance, final",
     "%", kAdvisory, kAdvisory, Limit::TimeInTolerance, kWhole},
    {RadialFound, "Radial found: error", "Radial found: error", "deg", kGraded, kGraded,
     Limit::RadialFound, EventKind::Answered},
    {TimeToFindRadial, "Time to find the radial", "Time to find the radial", "s", kAdvisory,
     kAdvisory, Limit::OrientationTime, EventKind::Answered},
    {DeviationToStation, "Largest deviation to the station after established",
     "Largest deviation to station", "deg", kGraded, kGraded, Limit::VorCourse, kWhole},
    {MinutesToStation, "Minutes to the station", "Minutes to the station (rule)", "min", kGraded,
     kGraded, Limit::TimeDistanceAnswer, EventKind::Answered},
    {TrueMinutes, "True minutes in the wind", "True minutes in the wind", "min", kAdvisory,
     kAdvisory, std::nullopt, EventKind::Answered},
    {HeadingWhileTiming, "Heading held while timing", "Heading held while timing", "deg", kGraded,
     kGraded, Limit::Heading, EventKind::Answered},
    {VectorHeading, "Largest heading error on the vectors", "Heading on the vectors", "deg",
     kGraded, kGraded, Limit::VectorHeading, EventKind::LocalizerAlive},
    {ApproachAltitude, "Largest altitude error before the glideslope",
     "Altitude before the glideslope", "ft", kGraded, kGraded, Limit::ApproachAltitude,
     EventKind::GlideslopeCapture},
    {ApproachAirspeed, "Largest airspeed error before the glideslope",
     "Airspeed before the glideslope", "kt", kGraded, kGraded, Limit::ApproachAirspeed,
     EventKind::GlideslopeCapture},
    {InterceptLocalizer, "Largest localizer deviation after established", "Localizer, established",
     "%", kGraded, kGraded, Limit::LocalizerDeviation, EventKind::GlideslopeCapture},
    {FinalLocalizer, "Largest localizer deviation on the final", "Localizer on the final", "%",
     kGraded, kGraded, Limit::LocalizerDeviation, EventKind::DecisionAltitude},
    {FinalGlideslope, "Largest glideslope deviation on the final", "Glideslope on the final", "%",
     kGraded, kGraded, Limit::GlideslopeDeviation, EventKind::DecisionAltitude},
    {BelowDecisionAltitude, "Below the DA before the missed approach", "Below the DA", "ft",
     kGraded, kGraded, Limit::BelowDecisionAltitude, kWhole},
    {MissedApproachStart, "Missed approach begun after the DA", "Missed approach begun after DA",
     "s", kGraded, kGraded, Limit::MissedApproachStart, kWhole},
    {EarlyGoAround, "Go-around begun above the DA", "Go-around begun above the DA", "ft", kAdvisory,
     kGraded, Limit::EarlyGoAround, kWhole},
    {LevelAltitude, "Largest altitude error after the level-off", "Altitude after the level-off",
     "ft", kGraded, kGraded, Limit::AssignedAltitude, kWhole},
    {LevelOffOvershoot, "Overshoot past the altitude assigned", "Past the altitude assigned", "ft",
     kGraded, kGraded, Limit::LevelOffOvershoot, EventKind::LevelOff},
    {DescentRate, "Average descent rate", "Average descent rate", "fpm", kGraded, kGraded,
     Limit::DescentRateBand, EventKind::LevelOff},
    {FixAltitude, "Altitude error crossing the fix", "Altitude crossing the fix", "ft", kGraded,
     kGraded, Limit::AssignedAltitude, kWhole},
    {HeadingHeld, "Largest heading error off the heading given", "Heading held", "deg", kGraded,
     kGraded, Limit::VectorHeading, kWhole},
    {ReversalSide, "Farthest off the manoeuvring side", "Off the manoeuvring side", "nm", kGraded,
     kGraded, Limit::ReversalSide, EventKind::StationPassage},
    {ReversalDistance, "Farthest from the fix in the course reversal",
     "Reversal: farthest from fix", "nm", kGraded, kGraded, Limit::ReversalDistance,
     EventKind::StationPassage},
    {ReversalIntercept, "Established inbound, distance before the fix",
     "Established inbound before fix", "nm", kGraded, kGraded, Limit::ReversalIntercept,
     EventKind::StationPassage},
    {OutboundFromFix, "Largest deviation outbound from the fix", "Deviation outbound from fix", "%",
     kGraded, kGraded, Limit::LocalizerDeviation, EventKind::StationPassage},
    {BelowProcedureAltitude, "Below the procedure altitude before the fix",
     "Below the procedure altitude", "ft", kGraded, kGraded, Limit::ProcedureAltitude,
     EventKind::GlideslopeCapture},
    {ReversalHeading, "Largest heading error on the reversal's leg",
     "Heading on the reversal's leg", "deg", kGraded, kGraded, Limit::Heading,
     EventKind::StationPassage},
    {FailureReported, "Instrument failure reported", "Failure reported", "s", kGraded, kGraded,
     Limit::FailureReport, kWhole},
    {HeadingReached, "Heading reached by the clock: error", "Heading reached: error", "deg",
     kGraded, kGraded, Limit::Heading, kWhole},
    {FinalVectorHeading, "Largest heading error on the vectors to the final course",
     "Heading on the vectors", "deg", kGraded, kGraded, Limit::VectorHeading,
     EventKind::FinalCourseAlive},
    {AltitudeBeforeFaf, "Largest altitude error before the final approach fix",
     "Altitude before the FAF", "ft", kGraded, kGraded, Limit::ApproachAltitude,
     EventKind::FinalApproachFix},
    {AirspeedBeforeFaf, "Largest airspeed error before the final approach fix",
     "Airspeed before the FAF", "kt", kGraded, kGraded, Limit::ApproachAirspeed,
     EventKind::FinalApproachFix},
    {FinalLocalizerToMap, "Largest localizer deviation to the missed approach point",
     "Localizer to the MAP", "%", kGraded, kGraded, Limit::LocalizerDeviation,
     EventKind::MissedApproachPoint},
    {FinalVorCourse, "Largest VOR course deviation to the missed approach point",
     "VOR course to the MAP", "deg", kGraded, kGraded, Limit::VorCourse,
     EventKind::MissedApproachPoint},
    {FinalNdbBearing, "Largest NDB bearing deviation to the missed approach point",
     "NDB bearing to the MAP", "deg", kGraded, kGraded, Limit::NdbBearing,
     EventKind::MissedApproachPoint},
    {DescentFromFaf, "Descent begun away from the final approach fix", "Descent begun from the FAF",
     "nm", kGraded, kGraded, Limit::DescentFromFaf, EventKind::FinalApproachFix},
    {StepDownAltitude, "Below the step-down minimum before its fix", "Below step-down minimum",
     "ft", kGraded, kGraded, Limit::SegmentMinimum, EventKind::StepDownFix},
    {AboveMda, "Largest height above the MDA to the missed approach point",
     "Above the MDA to the MAP", "ft", kGraded, kGraded, Limit::AboveMda,
     EventKind::MissedApproachPoint},
    {BelowMda, "Below the MDA before the missed approach point", "Below the MDA", "ft", kGraded,
     kGraded, Limit::BelowMda, kWhole},
    {TurnBeforeMap, "Largest turn off the final course before the MAP", "Turn before the MAP",
     "deg", kGraded, kGraded, Limit::LeastTurn, kWhole},
    {MissedStartAfterMap, "Missed approach begun after the MAP", "Missed approach after the MAP",
     "s", kGraded, kGraded, Limit::MissedApproachStart, kWhole},
    {MissedAltitude, "Largest altitude error on the missed approach", "Altitude, missed approach",
     "ft", kGraded, kGraded, Limit::MissedApproachAltitude, kWhole},
    {MissedHeading, "Largest heading error to the holding fix", "Heading to the holding fix", "deg",
     kGraded, kGraded, Limit::MissedApproachHeading, kWhole},
});

// Compares each row's position with the number of its id. The enumerators have no explicit values,
// so they count up from 0: InterceptAngle must sit in row 0, Overshoot in row 1 and
// TimeToEstablish in row 2. A row left out in the middle shifts the later ones up by one, and the
// first shifted row makes this false.
constexpr bool inIdOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    if (static_cast<std::size_t>(kTable[i].id) != i) return false;
  return true;
}
// criterionSpec relies on this order; without it an id would silently fetch another criterion's
// name, roles and limit. A new criterion therefore needs its enumerator and its row at the same
// place in both lists.
static_assert(inIdOrder(), "the criterion table lists every id in order");

// Only the display name is measured. Stored names may be longer, as "Largest deviation after
// established" is with 35 characters, which is why that row carries a shorter one beside it. The
// size is counted in char units, so a letter that takes several bytes would count more than once.
constexpr bool namesFit() {
  for (const CriterionSpec& spec : kTable)
    if (spec.displayName.size() > kDisplayNameWidth) return false;
  return true;
}
// A name of exactly kDisplayNameWidth passes: "Largest deviation, established" fills all 30
// characters, and one more would stop the build.
static_assert(namesFit(), "every display name fits the debrief's column");

}  // namespace

// Whatever is not Graded reads as "advisory", so a third Role would need its own case here.
std::string_view roleName(Role role) {
  return role == Role::Graded ? "graded" : "advisory";
}

std::string_view resultName(bool passed) {
  // Read from a table, not built in place: built in place, a word becomes an instruction's
  // operand, which the package's scan for misspellings reads run together with the next byte.
  static constexpr std::array<std::string_view, 2> kResultNames{"fail", "pass"};
  // The position in the array carries the meaning: false picks entry 0, "fail", and true picks
  // entry 1, "pass". The views point at string literals, so they stay valid after the call.
  return kResultNames[passed ? 1 : 0];
}

// The span refers to the table itself, which lives as long as the program, so callers may keep it
// or references to its rows. An entry's index is also the number of its id.
std::span<const CriterionSpec> criterionTable() {
  return kTable;
}

// Returns a reference into the table rather than a copy, in constant time. The limit in the row is
// optional and has to be tested before use: TrueMinutes has none.
const CriterionSpec& criterionSpec(CriterionId id) {
  const auto index = static_cast<std::size_t>(id);
  // Catches an id beyond the last row, such as an enumerator appended to the enum without a row of
  // its own; inIdOrder walks only the rows that exist, so it has nothing to compare there. A
  // negative number cast to CriterionId ends here too, since it turns into a huge unsigned index.
  // The check must come before the indexing, because operator[] does no check that can be relied
  // on.
  if (index >= kTable.size()) throw std::logic_error("a criterion without a row in its table");
  return kTable[index];
}

// Matches the stored name exactly, including case and punctuation. Display names could not serve
// as the key, because VectorHeading and FinalVectorHeading both show "Heading on the vectors"
// while their stored names differ. The first match wins, so a new row needs a stored name that no
// other row has; nothing at compile time checks this. Changing a stored name means that results
// written under the old one no longer find their criterion.
std::optional<CriterionId> criterionIdOf(std::string_view storedName) {
  for (const CriterionSpec& spec : kTable)
    if (spec.storedName == storedName) return spec.id;
  // An unknown name is an ordinary outcome here, not an error as in criterionSpec, so the caller
  // decides what to do with it.
  return std::nullopt;
}

// Goes through coachingKey() instead of reading storedName. The two are equal now, so this gives
// the same answers as criterionIdOf, but a key that departed from the stored name would change
// only this lookup and leave the reading of results alone.
std::optional<CriterionId> criterionCoachedAs(std::string_view coachingKey) {
  for (const CriterionSpec& spec : kTable)
    if (spec.coachingKey() == coachingKey) return spec.id;
  return std::nullopt;
}

}  // namespace norvane::grading
