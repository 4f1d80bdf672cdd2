/*
 * Turns instructor changes and instrument failures into the text of the results line, and change
 * kinds into log words and back. Both directions of the word lookup search one table, so they
 * cannot disagree.
 */
#include "grading/instructor_change.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace norvane::grading {
namespace {

struct KindWord {
  ChangeKind kind;
  std::string_view word;
};

// Every ChangeKind needs a row with a word of its own: a kind without one is written as an empty
// string and cannot be read back. Flight logs keep these words, so altering one makes logs that
// hold the old word unreadable.
constexpr std::array kKindWords{
    KindWord{ChangeKind::Wind, "wind"},
    KindWord{ChangeKind::GradualWind, "gradual-wind"},
    KindWord{ChangeKind::WindShown, "wind-shown"},
    KindWord{ChangeKind::WindHidden, "wind-hidden"},
    KindWord{ChangeKind::Reposition, "reposition"},
};

std::string clockText(double seconds) {
  // Rounding comes before the split into minutes and seconds, so 59.7 gives 1:00 and not 0:60.
  // Minutes are not carried into hours: 3600 seconds reads 60:00.
  const long whole = std::lround(seconds);
  char text[24];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

std::string windText(const Wind& wind) {
  char text[32];
  std::snprintf(text, sizeof text, "%03d/%ld", displayDegrees(wind.fromDegrees),
                std::lround(wind.knots));
  return text;
}

}  // namespace

std::string_view changeKindWord(ChangeKind kind) {
  for (const KindWord& entry : kKindWords)
    if (entry.kind == kind) return entry.word;
  return "";
}

std::optional<ChangeKind> changeKindOfWord(std::string_view word) {
  for (const KindWord& entry : kKindWords)
    if (entry.word == word) return entry.kind;
  return std::nullopt;
}

std::string changeText(const InstructorChange& change) {
  std::string what;
  switch (change.kind) {
    case ChangeKind::Wind:
      what = "wind " + windText(change.wind) + " at once";
      break;
    case ChangeKind::GradualWind:
      what = "wind " + windText(change.wind) + " over " +
             std::to_string(static_cast<int>(kGradualWindSeconds)) + " s";
      break;
    case ChangeKind::WindShown:
      what = "wind shown";
      break;
    case ChangeKind::WindHidden:
      what = "wind hidden";
      break;
    case ChangeKind::Reposition: {
      char heading[16];
      std::snprintf(heading, sizeof heading, "%03d", displayDegrees(change.heading));
      what = std::string("reposition, heading ") + heading;
      break;
    }
  }
  return what + " at " + clockText(change.time);
}

std::string failureKeyText(const FailureChange& change) {
  return std::string(instrumentName(change.instrument)) +
         (change.failed ? " failed at " : " restored at ") + clockText(change.time);
}

// Takes the last reposition in list order without comparing times, so `changes` must be in time
// order for the answer to be the latest.
std::optional<double> lastRepositionTime(const std::vector<InstructorChange>& changes) {
  std::optional<double> last;
  for (const InstructorChange& change : changes)
    if (change.kind == ChangeKind::Reposition) last = change.time;
  return last;
}

}  // namespace norvane::grading
