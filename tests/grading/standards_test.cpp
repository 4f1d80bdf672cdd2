/*
 * Checks the table of grading limits and the names of the two standards. One test walks the whole
 * Limit enumeration under both standards to show that limitFor finds a matching, filled-in row,
 * and another pins the value and source of chosen rows. The last covers the way from an option's
 * text to a Standard and back to its name.
 */
#include "grading/standards.h"

#include <gtest/gtest.h>

#include <vector>

namespace norvane::grading {
namespace {

TEST(Standards, EveryLimitHasARowUnderEitherStandard) {
  // The walk relies on the enumerators running from 0 without gaps and on NearStation being the
  // last. A limit added after it needs this bound moved, or it goes unchecked.
  for (int limit = 0; limit <= static_cast<int>(Limit::NearStation); ++limit) {
    for (const Standard standard : {Standard::Faa, Standard::Easa}) {
      const StandardsRow& row = limitFor(static_cast<Limit>(limit), standard);
      // Catches a row that stands in the wrong place in the table, which would otherwise hand out
      // another limit's number.
      EXPECT_EQ(static_cast<int>(row.limit), limit);
      EXPECT_FALSE(row.unit.empty());
      EXPECT_FALSE(row.meaning.empty());
    }
  }
}

// The numbers of the check rides, each with where it comes from; the rest are labelled as the
// trainer's own, never passed off as a standard's.
TEST(Standards, TheCheckRideNumbersAndTheirSources) {
  struct Case {
    Limit limit;
    Standard standard;
    double value;
    Source source;
  };
  // Value and source are pinned separately because they vary separately: the DME arc band is 1
  // under both standards, but comes from the ACS for the FAA and from the trainer for EASA.
  const std::vector<Case> cases = {
      {Limit::VorCourse, Standard::Faa, 7.5, Source::FaaAcs},
      {Limit::VorCourse, Standard::Easa, 5, Source::EasaSkillTest},
      {Limit::NdbBearing, Standard::Faa, 10, Source::FaaPts},
      {Limit::NdbBearing, Standard::Easa, 5, Source::EasaSkillTest},
      {Limit::DmeArcBand, Standard::Faa, 1, Source::FaaAcs},
      {Limit::DmeArcBand, Standard::Easa, 1, Source::Trainer},
      {Limit::Heading, Standard::Faa, 10, Source::FaaAcs},
      {Limit::Heading, Standard::Easa, 5, Source::EasaSkillTest},
      {Limit::EntryEdgeBand, Standard::Faa, 5, Source::IcaoProcedures},
      {Limit::EstablishedAfter, Standard::Easa, 15, Source::Trainer},
      {Limit::InboundLegTolerance, Standard::Faa, 15, Source::Trainer},
      {Limit::EntryOutboundWindow, Standard::Faa, 20, Source::Trainer},
      {Limit::RadialFound, Standard::Faa, 3, Source::Trainer},
      {Limit::InterceptAngleLeast, Standard::Faa, 20, Source::Trainer},
      {Limit::InterceptAngleMost, Standard::Faa, 90, Source::Trainer},
      {Limit::Overshoot, Standard::Faa, 10, Source::Trainer},
      {Limit::EstablishWithin, Standard::Faa, 180, Source::Trainer},
      {Limit::ArcLead, Standard::Faa, 0.3, Source::Trainer},
      {Limit::StationCone, Standard::Easa, 0.5, Source::Trainer},
      {Limit::HoldingAreaBuffer, Standard::Faa, 0.5, Source::Trainer},
      {Limit::NearStation, Standard::Easa, 2, Source::Trainer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(limitFor(c.limit, c.standard).meaning);
    // The comparison is exact, so a changed limit has to be changed here as well.
    EXPECT_EQ(limitFor(c.limit, c.standard).value, c.value);
    EXPECT_EQ(limitFor(c.limit, c.standard).source, c.source);
  }
}

TEST(Standards, TheOptionNamesTheStandardInEitherCase) {
  EXPECT_EQ(parseStandard("faa"), Standard::Faa);
  EXPECT_EQ(parseStandard("EASA"), Standard::Easa);
  // ICAO is the source of some limits but not a standard to be graded by, so it is refused like an
  // empty text.
  EXPECT_FALSE(parseStandard("icao"));
  EXPECT_FALSE(parseStandard(""));
  EXPECT_EQ(standardName(Standard::Easa), "EASA");
}

}  // namespace
}  // namespace norvane::grading
