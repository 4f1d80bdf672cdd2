#include "grading/criterion_table.h"

#include <array>
#include <stdexcept>

namespace norvane::grading {
namespace {

using enum CriterionId;
constexpr Role kGraded = Role::Graded;
constexpr Role kAdvisory = Role::Advisory;

// The order of the id; every display name fits the debrief's column.
constexpr auto kTable = std::to_array<CriterionSpec>({
    {InterceptAngle, "Intercept angle", "Intercept angle", "deg", kAdvisory, kAdvisory,
     Limit::InterceptAngleLeast},
    {Overshoot, "Overshoot", "Overshoot", "deg", kAdvisory, kAdvisory, Limit::Overshoot},
    {TimeToEstablish, "Time to establish", "Time to establish", "s", kAdvisory, kAdvisory,
     Limit::EstablishWithin},
    {LargestDeviation, "Largest deviation after established", "Largest deviation, established",
     "deg", kGraded, kGraded, Limit::VorCourse},
    {LargestNeedleDeviation, "Largest needle deviation after established",
     "Needle off the nose, largest", "deg", kGraded, kGraded, Limit::NdbBearing},
    {TimeWithinTolerance, "Time within tolerance after established", "Time within tolerance", "%",
     kAdvisory, kAdvisory, Limit::TimeInTolerance},
    {DirectionToward, "Direction: toward the station", "Direction: toward the station", "deg",
     kGraded, kGraded, Limit::DirectionMadeGood},
    {DirectionAway, "Direction: away from the station", "Direction: away from station", "deg",
     kGraded, kGraded, Limit::DirectionMadeGood},
    {StationPassage, "Station passage", "Station passage", "", kGraded, kGraded,
     Limit::PassageRadius},
    {HoldEntry, "Entry (recommended for the arrival)", "Entry (recommended)", "", kAdvisory,
     kGraded, Limit::EntryEdgeBand},
    {HoldingAirspace, "Largest distance outside the holding airspace", "Outside holding airspace",
     "nm", kGraded, kGraded, Limit::HoldingAreaBuffer},
    {OutboundHeading, "Outbound heading off the wind-corrected one", "Outbound heading error",
     "deg", kGraded, kGraded, Limit::Heading},
    {InboundDeviation, "Largest inbound course deviation", "Largest inbound deviation", "deg",
     kGraded, kGraded, Limit::VorCourse},
    {OutboundTime, "Outbound time (wind adjusted)", "Outbound time (wind adjusted)", "s", kAdvisory,
     kAdvisory, Limit::OutboundTimeTolerance},
    {InboundLegTime, "Inbound leg time", "Inbound leg time", "s", kAdvisory, kAdvisory,
     Limit::InboundLegTolerance},
    {TurnRate, "Rate of the turns", "Rate of the turns", "deg/s", kAdvisory, kAdvisory,
     Limit::TurnRateTolerance},
    {ArcLead, "Lead onto the arc", "Lead onto the arc", "nm", kAdvisory, kAdvisory, Limit::ArcLead},
    {ArcDistance, "Largest distance off the arc", "Largest distance off the arc", "nm", kGraded,
     kGraded, Limit::DmeArcBand},
    {FinalLeadRadial, "Lead radial onto the final course", "Lead radial onto final course", "deg",
     kAdvisory, kAdvisory, Limit::ArcLead},
    {FinalDeviation, "Largest deviation on the final course", "Largest deviation on final", "deg",
     kGraded, kGraded, Limit::VorCourse},
    {FinalTimeWithin, "Time within tolerance on the final course", "Time within tolerance, final",
     "%", kAdvisory, kAdvisory, Limit::TimeInTolerance},
    {RadialFound, "Radial found: error", "Radial found: error", "deg", kGraded, kGraded,
     Limit::RadialFound},
    {TimeToFindRadial, "Time to find the radial", "Time to find the radial", "s", kAdvisory,
     kAdvisory, Limit::OrientationTime},
    {DeviationToStation, "Largest deviation to the station after established",
     "Largest deviation to station", "deg", kGraded, kGraded, Limit::VorCourse},
    {MinutesToStation, "Minutes to the station", "Minutes to the station (rule)", "min", kGraded,
     kGraded, Limit::TimeDistanceAnswer},
    {TrueMinutes, "True minutes in the wind", "True minutes in the wind", "min", kAdvisory,
     kAdvisory, std::nullopt},
    {HeadingWhileTiming, "Heading held while timing", "Heading held while timing", "deg", kGraded,
     kGraded, Limit::Heading},
    {VectorHeading, "Largest heading error on the vectors", "Heading on the vectors", "deg",
     kGraded, kGraded, Limit::VectorHeading},
    {ApproachAltitude, "Largest altitude error before the glideslope",
     "Altitude before the glideslope", "ft", kGraded, kGraded, Limit::ApproachAltitude},
    {ApproachAirspeed, "Largest airspeed error before the glideslope",
     "Airspeed before the glideslope", "kt", kGraded, kGraded, Limit::ApproachAirspeed},
    {InterceptLocalizer, "Largest localizer deviation after established", "Localizer, established",
     "%", kGraded, kGraded, Limit::LocalizerDeviation},
    {FinalLocalizer, "Largest localizer deviation on the final", "Localizer on the final", "%",
     kGraded, kGraded, Limit::LocalizerDeviation},
    {FinalGlideslope, "Largest glideslope deviation on the final", "Glideslope on the final", "%",
     kGraded, kGraded, Limit::GlideslopeDeviation},
    {BelowDecisionAltitude, "Below the DA before the missed approach", "Below the DA", "ft",
     kGraded, kGraded, Limit::BelowDecisionAltitude},
    {MissedApproachStart, "Missed approach begun after the DA", "Missed approach begun after DA",
     "s", kGraded, kGraded, Limit::MissedApproachStart},
    {EarlyGoAround, "Go-around begun above the DA", "Go-around begun above the DA", "ft", kAdvisory,
     kGraded, Limit::EarlyGoAround},
});

constexpr bool inIdOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    if (static_cast<std::size_t>(kTable[i].id) != i) return false;
  return true;
}
static_assert(inIdOrder(), "the criterion table lists every id in order");

constexpr bool namesFit() {
  for (const CriterionSpec& spec : kTable)
    if (spec.displayName.size() > kDisplayNameWidth) return false;
  return true;
}
static_assert(namesFit(), "every display name fits the debrief's column");

}  // namespace

std::string_view roleName(Role role) {
  return role == Role::Graded ? "graded" : "advisory";
}

std::span<const CriterionSpec> criterionTable() {
  return kTable;
}

const CriterionSpec& criterionSpec(CriterionId id) {
  const auto index = static_cast<std::size_t>(id);
  if (index >= kTable.size()) throw std::logic_error("a criterion without a row in its table");
  return kTable[index];
}

std::optional<CriterionId> criterionIdOf(std::string_view storedName) {
  for (const CriterionSpec& spec : kTable)
    if (spec.storedName == storedName) return spec.id;
  return std::nullopt;
}

}  // namespace norvane::grading
