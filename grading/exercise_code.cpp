// The code of an exercise: its type's word and fields, the seed, and the wind, read and written
// back in canonical form.
#include <stdexcept>

#include "grading/code_fields.h"
#include "grading/exercise.h"
#include "grading/exercise_draws.h"
#include "grading/exercise_type.h"

namespace norvane::grading {
namespace {

// "A, B or C" of the types' code words.
std::string codeWords() {
  std::string words;
  const auto types = exerciseTypes();
  for (std::size_t i = 0; i < types.size(); ++i) {
    // The separator is chosen by the word that follows it, so four words read "A, B, C or D".
    if (i > 0) words += i + 1 == types.size() ? " or " : ", ";
    words += types[i]->codeWord;
  }
  return words;
}

std::string acceptedCodes() {
  std::string codes;
  for (const ExerciseTypeSpec* spec : exerciseTypes())
    codes += (codes.empty() ? "" : ", ") + std::string(spec->codeExamples);
  return codes + "; each may end in -WIND270/15 or -HIDDENWIND270/15, and in -FAILHDG (failed " +
         "from the start) or -FAILADF120 (failing 120 s in; VOR, ADF, DME or HDG)";
}

// Strips the prefix, then splits the rest at the slash: HIDDENWIND270/15 gives {270, 15} with
// `hidden` true. `hidden` is set before the numbers are checked, so it means nothing when the
// field is refused. The optionals are dereferenced after the checks, which relies on badField not
// returning.
Wind windField(const std::string& field, bool& hidden) {
  constexpr std::string_view kShown = "WIND";
  constexpr std::string_view kHidden = "HIDDENWIND";
  constexpr std::string_view kAccepted = "WIND270/15 or HIDDENWIND270/15 (001 to 360, 1 to 40 kt)";
  std::string_view rest = field;
  // Searching back from position 0 can match only at the start, which makes this a prefix test.
  hidden = rest.rfind(kHidden, 0) == 0;
  if (hidden) {
    rest.remove_prefix(kHidden.size());
  } else if (rest.rfind(kShown, 0) == 0) {
    rest.remove_prefix(kShown.size());
  } else {
    badField("wind", field, kAccepted);
  }
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) badField("wind", field, kAccepted);
  const std::optional<int> direction = codeNumber(rest.substr(0, slash), 3);
  const std::optional<int> knots = codeNumber(rest.substr(slash + 1), 0);
  // North has to be spelled 360, since 0 is refused; exerciseCode writes it the same way.
  if (!direction || *direction < 1 || *direction > 360 || !knots || *knots < 1 ||
      *knots > kMostWindKnots)
    badField("wind", field, kAccepted);
  return {static_cast<double>(*direction), static_cast<double>(*knots)};
}

// "FAILHDG": the instrument failed from the start; "FAILADF120": failing 120 flight seconds in.
ScheduledFailure failureField(const std::string& field) {
  constexpr std::string_view kFail = "FAIL";
  const std::string accepted = "FAIL and VOR, ADF, DME or HDG, and the second it fails, 1 to " +
                               std::to_string(kLatestScheduledFailure) + ", or none for the start";
  if (!field.starts_with(kFail)) badField("failure", field, accepted);
  const std::string_view rest = std::string_view(field).substr(kFail.size());
  // The first instrument whose word matches decides. A bad number after it leaves the loop for the
  // refusal below instead of trying the other instruments.
  for (const Instrument instrument : kInstruments) {
    const std::string_view word = instrumentCodeWord(instrument);
    if (!rest.starts_with(word)) continue;
    const std::string_view seconds = rest.substr(word.size());
    // Second 0 stands for failed from the start, and is spelled only by leaving the number out, as
    // a written 0 is refused below.
    if (seconds.empty()) return {instrument, 0};
    const std::optional<int> at = codeNumber(seconds, 0);
    if (!at || *at < 1 || *at > kLatestScheduledFailure) break;
    return {instrument, *at};
  }
  badField("failure", field, accepted);
}

// Takes the fields strictly in order: type word, the type's own fields, seed, then a wind and a
// failure if they are there. A field that does not fit ends the reading with an exception, so no
// half-read exercise is returned.
Exercise readCode(std::string_view text) {
  CodeFields fields(text);
  Exercise exercise;
  const std::string word = fields.take("type");
  const ExerciseTypeSpec* found = nullptr;
  for (const ExerciseTypeSpec* spec : exerciseTypes())
    if (word == spec->codeWord) found = spec;
  if (found == nullptr) badField("exercise type", word, codeWords());
  exercise.type = found->type;
  found->readFields(fields, exercise);
  exercise.seed = static_cast<std::uint32_t>(
      taggedNumber(fields, "S", 0, 0, static_cast<int>(kMaxSeed), "seed", "S0 to S999999"));
  // Whatever follows the seed without starting with FAIL is read as a wind, so a misspelt wind
  // gets the wind's own message.
  if (!fields.atEnd() && !fields.peek().starts_with("FAIL"))
    exercise.wind = windField(fields.take("wind"), exercise.windHidden);
  if (!fields.atEnd() && fields.peek().starts_with("FAIL"))
    exercise.failure = failureField(fields.take("failure"));
  // Catches repeated and misplaced fields: with FAILHDG before WIND270/15 the wind step is
  // skipped, the failure is read, and the wind is left over here.
  if (!fields.atEnd()) {
    const std::string extra = fields.take("end");
    throw std::invalid_argument(quoted(extra) + " after the end of the code");
  }
  return exercise;
}

}  // namespace

std::string exerciseCode(const Exercise& exercise) {
  std::string code = exerciseTypeSpec(exercise.type).writeFields(exercise);
  code += "-S" + std::to_string(exercise.seed);
  if (exercise.wind) {
    code += exercise.windHidden ? "-HIDDENWIND" : "-WIND";
    // displayDegrees turns a direction of 0 into 360, which windField accepts. The cast drops any
    // fraction of a knot.
    code += degrees3(displayDegrees(exercise.wind->fromDegrees)) + "/" +
            std::to_string(static_cast<int>(exercise.wind->knots));
  }
  if (exercise.failure) {
    code += "-FAIL" + std::string(instrumentCodeWord(exercise.failure->instrument));
    if (exercise.failure->atSecond > 0) code += std::to_string(exercise.failure->atSecond);
  }
  return code;
}

// Only std::invalid_argument becomes an error text; other exceptions, such as the plain
// std::logic_error of exerciseTypeSpec, pass through to the caller.
ParsedExercise parseExerciseCode(std::string_view text) {
  ParsedExercise parsed;
  try {
    parsed.exercise = withDrawnFlight(readCode(text));
  } catch (const std::invalid_argument& fault) {
    parsed.error = "bad exercise code " + quoted(text) + ": " + fault.what() +
                   ". Codes look like " + acceptedCodes();
  }
  return parsed;
}

}  // namespace norvane::grading
