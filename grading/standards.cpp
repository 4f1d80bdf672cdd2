/*
 * Holds the grading limits as one constant table and answers two kinds of question about it: the
 * whole table for display, through standardsTable, and the single row that applies to a limit
 * under a standard, through limitFor. Graders such as judgeLevelBeforeFinal pass the row from
 * limitFor on to build a criterion, so a number changed in the table changes the grading with no
 * other edit. The remaining functions turn standards and sources into text, and a typed standard
 * back into its value. Nothing here is modified after compilation, so no order of calls is needed.
 */
#include "grading/standards.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string>

namespace norvane::grading {
namespace {

using enum Limit;
// Short aliases that keep each table row on one line; the limits themselves are written
// unqualified thanks to the using enum above.
constexpr auto kFaa = Standard::Faa;
constexpr auto kEasa = Standard::Easa;
constexpr auto kAcs = Source::FaaAcs;
constexpr auto kPts = Source::FaaPts;
constexpr auto kEasaTest = Source::EasaSkillTest;
constexpr auto kIcao = Source::IcaoProcedures;
constexpr auto kOwn = Source::Trainer;
// Left empty on purpose: an optional without a value is what limitFor reads as "applies whichever
// standard is asked for".
constexpr std::optional<Standard> kBoth;

// A limit needs either one kBoth row or one row for each standard; the compiler does not check
// this, and a gap shows only when limitFor throws. Each value is in the unit beside it and nothing
// here converts it, so 75 with "%" means 75 percent, not 0.75. Row order matters twice: it is the
// order standardsTable hands out, and limitFor takes the first row that fits. The array's length
// is deduced, so rows can be added without updating a count.
constexpr auto kTable = std::to_array<StandardsRow>({
    {VorCourse, kFaa, 7.5, "deg", kAcs, "VOR course (three-quarter scale)"},
    {VorCourse, kEasa, 5, "deg", kEasaTest, "VOR course (radio-aid tracking)"},
    {NdbBearing, kFaa, 10, "deg", kPts, "ADF or RMI bearing"},
    {NdbBearing, kEasa, 5, "deg", kEasaTest, "ADF or RMI bearing (radio-aid tracking)"},
    {DmeArcBand, kFaa, 1, "nm", kAcs, "DME arc distance"},
    {DmeArcBand, kEasa, 1, "nm", kOwn, "DME arc distance (the skill test gives none)"},
    {Heading, kFaa, 10, "deg", kAcs, "headings: a hold, a reversal's leg, while timing"},
    {Heading, kEasa, 5, "deg", kEasaTest, "headings: a hold, a reversal's leg, while timing"},
    {EntryEdgeBand, kBoth, 5, "deg", kIcao, "either entry this near a sector edge"},
    {TeardropOffset, kBoth, 30, "deg", kIcao, "teardrop outbound off the reciprocal"},
    {HoldLegTime, kBoth, 60, "s", kIcao, "inbound leg time"},
    {StandardRate, kBoth, 3, "deg/s", kIcao, "standard rate of turn"},
    {EstablishedAfter, kBoth, 15, "s", kOwn, "within tolerance this long: established"},
    {EstablishWithin, kBoth, 180, "s", kOwn, "established within"},
    {InterceptAngleLeast, kBoth, 20, "deg", kOwn, "intercept angle at least"},
    {InterceptAngleMost, kBoth, 90, "deg", kOwn, "intercept angle at most"},
    {Overshoot, kBoth, 10, "deg", kOwn, "overshoot at most (full scale)"},
    {TimeInTolerance, kBoth, 90, "%", kOwn, "time within tolerance after established"},
    {StationCone, kBoth, 0.5, "nm", kOwn, "deviation not graded this near the station"},
    {PassageRadius, kBoth, 1, "nm", kOwn, "station passage counted this near it"},
    {InboundLegTolerance, kBoth, 15, "s", kOwn, "inbound leg time within"},
    {OutboundTimeTolerance, kBoth, 15, "s", kOwn, "outbound time within (wind adjusted)"},
    {EntryOutboundWindow, kBoth, 20, "deg", kOwn, "entry leg within this of its heading"},
    {TurnRateTolerance, kBoth, 0.5, "deg/s", kOwn, "turns in a hold near standard rate"},
    {HoldingAreaBuffer, kBoth, 0.5, "nm", kOwn, "holding airspace beyond the still-air paths"},
    {HoldingAreaDrift, kBoth, 120, "s", kOwn, "holding airspace: wind drift for up to this"},
    {ArcLead, kBoth, 0.3, "nm", kOwn, "arc lead within this of the turn radius"},
    {RadialFound, kBoth, 3, "deg", kOwn, "radial found within"},
    {OrientationTime, kBoth, 180, "s", kOwn, "radial found within (time)"},
    {TimeDistanceAnswer, kBoth, 15, "%", kOwn, "minutes within this of the rule as flown"},
    {EstablishedToFinish, kBoth, 120, "s", kOwn, "established this long ends the exercise"},
    {FinalCourseToFinish, kBoth, 60, "s", kOwn, "on the final course this long ends an arc"},
    {TurningRate, kBoth, 0.5, "deg/s", kOwn, "turning faster than this is a turn"},
    {LeastTurn, kBoth, 30, "deg", kOwn, "a smaller turn is a correction within a leg"},
    {LegWindow, kBoth, 45, "deg", kOwn, "a leg within this of its course"},
    {LeastStraight, kBoth, 10, "s", kOwn, "an entry's straight segment lasts at least"},
    {JoinWindow, kBoth, 30, "deg", kOwn, "heading this near the arc or final course joins it"},
    {FlownPassage, kBoth, 30, "s", kOwn, "between two passages over a holding fix at least"},
    {TimedBearingChange, kBoth, 10, "deg", kOwn, "bearing change timed for the minutes to go"},
    {DirectionMadeGood, kBoth, 90, "deg", kOwn, "direction made good within this of the course"},
    {NearStation, kBoth, 2, "nm", kOwn, "nearer the station: judged by distance off course"},
    {VectorHeading, kFaa, 10, "deg", kAcs, "heading on radar vectors"},
    {VectorHeading, kEasa, 5, "deg", kEasaTest, "heading on radar vectors"},
    {ApproachAltitude, kFaa, 100, "ft", kAcs, "altitude cleared, before the final approach"},
    {ApproachAltitude, kEasa, 100, "ft", kEasaTest, "height, before the final approach"},
    {ApproachAirspeed, kFaa, 10, "kt", kAcs, "approach speed cleared, before the final"},
    {ApproachAirspeed, kEasa, 5, "kt", kEasaTest, "approach speed cleared, before the final"},
    {LocalizerDeviation, kFaa, 75, "%", kAcs, "localizer, of full scale (three-quarter)"},
    {LocalizerDeviation, kEasa, 50, "%", kEasaTest, "localizer, of full scale (half)"},
    {GlideslopeDeviation, kFaa, 75, "%", kAcs, "glideslope, of full scale (three-quarter)"},
    {GlideslopeDeviation, kEasa, 50, "%", kEasaTest, "glideslope, of full scale (half)"},
    {BelowDecisionAltitude, kFaa, 0, "ft", kAcs, "below the DA before the missed approach"},
    {BelowDecisionAltitude, kEasa, 0, "ft", kEasaTest, "below the DA before the go-around"},
    {MissedApproachStart, kBoth, 3, "s", kOwn, "missed approach begun within, after the DA or MAP"},
    {EarlyGoAround, kFaa, 50, "ft", kOwn, "go-around begun at most this above the DA"},
    {EarlyGoAround, kEasa, 50, "ft", kEasaTest, "go-around begun at DA +50/-0 ft"},
    {MissedApproachClimb, kBoth, 500, "ft", kOwn, "climbed this above the DA ends the exercise"},
    {AssignedAltitude, kFaa, 100, "ft", kAcs, "altitude assigned, while level or at a fix"},
    {AssignedAltitude, kEasa, 100, "ft", kEasaTest, "height assigned, while level or at a fix"},
    {LevelOffOvershoot, kBoth, 100, "ft", kOwn, "past the altitude assigned at most"},
    {LevelOffWindow, kBoth, 500, "ft", kOwn, "level this near the altitude is the level-off"},
    {DescentRateBand, kBoth, 100, "fpm", kOwn, "descent's average rate off the one assigned"},
    {LevelToFinish, kBoth, 30, "s", kOwn, "level this long after the level-off ends it"},
    {ReversalSide, kBoth, 0.5, "nm", kOwn, "procedure turn: off the manoeuvring side"},
    {ReversalDistance, kBoth, 10, "nm", kOwn, "procedure turn within (the chart's distance)"},
    {ReversalIntercept, kBoth, 1, "nm", kOwn, "established inbound this before the fix"},
    {ProcedureAltitude, kBoth, 0, "ft", kOwn, "below the procedure altitude before the fix"},
    {FailureReport, kBoth, 30, "s", kOwn, "an instrument's failure reported (F) within"},
    {FailureSettle, kBoth, 60, "s", kOwn, "after a failure, then judged on the remaining aids"},
    {MissedApproachClimb, kBoth, 500, "ft", kOwn, "climbed this above the DA or MDA ends it"},
    {AboveMda, kFaa, 100, "ft", kAcs, "above the MDA, once reached, to the MAP (+100)"},
    {AboveMda, kEasa, 50, "ft", kEasaTest, "above the MDA, once reached, to the MAP (+50)"},
    {BelowMda, kFaa, 0, "ft", kAcs, "below the MDA before the MAP (-0)"},
    {BelowMda, kEasa, 0, "ft", kEasaTest, "below the MDA before the MAP (-0)"},
    {SegmentMinimum, kBoth, 0, "ft", kOwn, "below a step-down's minimum before its fix"},
    {DescentFromFaf, kBoth, 0.5, "nm", kOwn, "descent from the FAF begun within this of it"},
    {MissedApproachAltitude, kFaa, 100, "ft", kAcs, "missed approach altitude, once reached"},
    {MissedApproachAltitude, kEasa, 100, "ft", kEasaTest, "missed approach height, once reached"},
    {MissedApproachHeading, kFaa, 10, "deg", kAcs, "missed approach heading to the holding fix"},
    {MissedApproachHeading, kEasa, 5, "deg", kEasaTest, "missed approach heading to the fix"},
});

}  // namespace

// Whatever is not Faa is named "EASA", so a further standard would need its own branch here. The
// view points at a string literal and stays valid for the whole run.
std::string_view standardName(Standard standard) {
  return standard == Standard::Faa ? "FAA" : "EASA";
}

// Accepts a whole word only, without trimming: "Easa" is lowered to "easa" and matches, while "faa
// " with a trailing space or an empty text gives no value. The names from standardName parse back
// to the same standard.
std::optional<Standard> parseStandard(std::string_view text) {
  // Lowering needs a copy, because a string_view cannot be written through.
  std::string lower(text);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for non-ASCII input.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "faa") return Standard::Faa;
  if (lower == "easa") return Standard::Easa;
  return std::nullopt;
}

// These texts are also what a results line keeps as a criterion's source, so rewording one makes
// new lines differ from those already written.
std::string_view sourceName(Source source) {
  switch (source) {
    case Source::FaaAcs:
      return "FAA IR ACS";
    case Source::FaaPts:
      return "FAA IR PTS (earlier)";
    case Source::EasaSkillTest:
      return "EASA IR skill test";
    case Source::IcaoProcedures:
      return "ICAO procedures";
    case Source::Trainer:
      return "trainer's own";
  }
  // Reached only by a value outside the enumerators. With no default in the switch, compilers that
  // check enum switches can warn when a new Source lacks a case.
  return "trainer's own";
}

// The span refers to the constant table itself, not a copy, so it stays valid for the whole run.
std::span<const StandardsRow> standardsTable() {
  return kTable;
}

// Scans from the top and returns a reference into the table, which callers may keep. For VorCourse
// under Easa, the first row is Faa's 7.5 and is passed over, and the next gives 5 deg; HoldLegTime
// gives 60 s under either standard.
const StandardsRow& limitFor(Limit limit, Standard standard) {
  for (const StandardsRow& row : kTable) {
    // The emptiness test must come first, since it keeps a kBoth row's empty optional from being
    // dereferenced.
    if (row.limit == limit && (!row.standard || *row.standard == standard)) return row;
  }
  // A missing row is a mistake in the table rather than bad input, so it stops the lookup instead
  // of grading against a made-up limit.
  throw std::logic_error("a limit without a row in the standards table");
}

}  // namespace norvane::grading
