// The clearance the pilot reads before the flight: the type's sentences of the task, the wind
// and the time limit, wrapped to the clearance screen's width.
#include "grading/clearance.h"

#include "grading/code_fields.h"
#include "grading/exercise_type.h"

namespace norvane::grading {
namespace {

constexpr std::size_t kClearanceWidth = 60;

// Fills lines word by word and starts a new line for each sentence. A word longer than the width
// is not broken; it stands on a line of its own.
std::vector<std::string> wrapped(const std::vector<std::string>& sentences) {
  std::vector<std::string> lines;
  for (const std::string& sentence : sentences) {
    std::string line;
    std::size_t begin = 0;
    while (begin < sentence.size()) {
      std::size_t end = sentence.find(' ', begin);
      if (end == std::string::npos) end = sentence.size();
      const std::string word = sentence.substr(begin, end - begin);
      // The 1 is the space before the word: after 54 characters a word of 5 still fits, making 60,
      // and a word of 6 goes to the next line.
      if (!line.empty() && line.size() + 1 + word.size() > kClearanceWidth) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      begin = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string windSentence(const Exercise& exercise) {
  // Tested first, because the last sentence reads the wind's value; an exercise without wind is
  // called calm even if it is marked hidden.
  if (!exercise.wind) return "Wind calm.";
  if (exercise.windHidden) return "Wind not given: find it from your drift.";
  return "Wind " + degrees3(displayDegrees(exercise.wind->fromDegrees)) + " at " +
         std::to_string(static_cast<int>(exercise.wind->knots)) + " knots.";
}

}  // namespace

std::string stationLabel(const Station& station) {
  switch (station.kind) {
    case StationKind::VorDme:
      return station.name + " VOR/DME";
    case StationKind::Ndb:
      return station.name + " NDB";
    case StationKind::VorDmeNdb:
      return station.name + " VOR/DME and NDB";
    case StationKind::Vor:
      return station.name + " VOR (no DME)";
    case StationKind::Ils:
      return station.name + " ILS/DME";
    case StationKind::Localizer:
      return station.name + " LOC/DME";
  }
  // Reached only by a value outside the kinds listed above.
  return station.name;
}

std::string headingText(double degrees) {
  return degrees3(displayDegrees(degrees));
}

std::vector<std::string> clearanceText(const Exercise& exercise) {
  std::vector<std::string> sentences = exerciseTypeSpec(exercise.type).taskSentences(exercise);
  sentences.push_back(windSentence(exercise));
  // The division drops any part of a minute, so 750 seconds would read as 12 minutes. The course
  // types set limits through wholeMinutesAtLeast.
  sentences.push_back("Time limit " +
                      std::to_string(static_cast<int>(exercise.timeLimitSeconds / 60)) +
                      " minutes.");
  return wrapped(sentences);
}

}  // namespace norvane::grading
