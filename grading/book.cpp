/*
 * Turns the text of a course book into a Book, or into a single message that gives file, line and
 * fault. parseBook cuts the text into lines, converts them to the font's codes and passes key and
 * value to a BookReader, which holds the half-built book and throws BookFault at the first thing
 * wrong; parseBook catches it and adds the position. Whether an exercise or a lesson is complete
 * is known only when something closes it, so finish must follow the last line, and the line blamed
 * may be earlier than the one being read.
 */
#include "grading/book.h"

#include <limits>
#include <map>
#include <stdexcept>

#include "platform/code_page_437.h"
#include "platform/durable_files.h"
#include "platform/printable_text.h"

namespace norvane::grading {
namespace {

constexpr std::size_t kMostTipLines = 3;
// A single digit, which advanceRule relies on: it reads one character and expects the space right
// after it.
constexpr int kMostPasses = 9;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A value of the book, held in the font's codes, quoted in a message as the file wrote it and
// cut to what fits a line; the message is made printable whole when it is given.
std::string quotedValue(std::string_view codes) {
  std::string text;
  // The cut is counted in codes, before the conversion, so a character that takes several bytes in
  // UTF-8 is never split.
  for (const char code : codes.substr(0, kMostQuotedCharacters)) {
    const auto byte = static_cast<std::uint8_t>(code);
    // Below 0x80 the file's byte itself, so that a control character is shown escaped.
    if (byte < 0x80) {
      text += code;
    } else {
      text += codePage437Character(byte);
    }
  }
  return "\"" + text + (codes.size() > kMostQuotedCharacters ? "...\"" : "\"");
}

// Gives a view into the caller's text, empty when there is nothing but blanks. The carriage return
// counts as a blank, so a file with CRLF line ends reads like one with LF.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A fault on one line of the book; the reader adds the file and the line.
struct BookFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::optional<AdvanceRule> advanceRule(std::string_view text) {
  AdvanceRule rule;
  // The size test comes first because the others index text[0] and text[1]. "10 passes" fails on
  // text[1], which is '0' and not a space.
  if (text.size() < 2 || text[0] < '1' || text[0] > '0' + kMostPasses || text[1] != ' ')
    return std::nullopt;
  rule.passes = text[0] - '0';
  const std::string_view rest = text.substr(2);
  // The noun must agree with the number: "1 pass" and "2 passes" are read, "1 passes" and "2 pass"
  // are refused.
  const std::string_view word = rule.passes == 1 ? "pass" : "passes";
  if (rest == word) {
    rule.inARow = false;
  } else if (rest == std::string(word) + " in a row") {
    rule.inARow = true;
  } else {
    return std::nullopt;
  }
  return rule;
}

// Builds the book line by line; an exercise is complete when the next one, the next lesson or
// the end of the text begins.
class BookReader {
 public:
  void line(std::string_view key, std::string_view value, int number) {
    // Tested before the key is looked at, so an unknown entry with a long value gets this message.
    // A coach value holds a criterion's name as well as the words, so coach() measures the words
    // alone.
    if (key != "coach" && value.size() > kLongestTipLine)
      throw BookFault(quotedValue(std::string(key) + ":") + " takes at most " +
                      std::to_string(kLongestTipLine) + " characters");
    if (key == "book") {
      if (book_.title.empty() && book_.lessons.empty() && !value.empty()) {
        book_.title = value;
        return;
      }
      throw BookFault(value.empty() ? "the book needs a title"
                                    : "the book's title comes once, before its lessons");
    }
    if (book_.title.empty()) throw BookFault("a book begins with \"book: its title\"");
    if (key == "coach") {
      // A coach line does not close the open exercise, so it may even stand between an exercise's
      // tip lines.
      coach(value, number);
      return;
    }
    if (key == "lesson") {
      // Closes the old lesson before the new one is checked, so an unfinished exercise is reported
      // ahead of a fault in this line.
      finishLesson();
      if (value.empty()) throw BookFault("a lesson needs a title");
      if (book_.lessons.size() == kMostLessons)
        throw BookFault("a book has at most " + std::to_string(kMostLessons) + " lessons");
      book_.lessons.push_back({std::string(value), {}});
      lessonLine_ = number;
    } else if (key == "exercise") {
      if (book_.lessons.empty()) throw BookFault("an exercise stands inside a lesson");
      // Must run before the new exercise is added, because it checks whichever exercise is last in
      // the lesson.
      finishExercise();
      if (book_.lessons.back().exercises.size() == kMostExercisesInALesson)
        throw BookFault("a lesson has at most " + std::to_string(kMostExercisesInALesson) +
                        " exercises");
      startExercise(value, number);
    } else if (key == "tip") {
      BookExercise& exercise = current("a tip");
      if (exercise.tip.size() == kMostTipLines)
        throw BookFault("a tip has at most " + std::to_string(kMostTipLines) + " lines");
      if (value.empty()) throw BookFault("a tip line needs words");
      exercise.tip.emplace_back(value);
    } else if (key == "advance") {
      BookExercise& exercise = current("the advance rule");
      // A flag is needed because AdvanceRule starts as 2 passes in a row, which looks the same as
      // a rule the book wrote out.
      if (advanceSeen_) throw BookFault("an exercise has one advance rule");
      const std::optional<AdvanceRule> rule = advanceRule(value);
      if (!rule)
        throw BookFault("advance " + quotedValue(value) +
                        ": accepted \"N passes in a row\" or \"N passes\", N from 1 to 9");
      exercise.advance = *rule;
      advanceSeen_ = true;
    } else {
      throw BookFault("unknown entry " + quotedValue(key) +
                      ": accepted book, coach, lesson, exercise, tip, advance");
    }
  }

  // The faults only the end can tell, with the line they belong to.
  Book finish(int lastLine) {
    if (book_.title.empty()) {
      faultLine_ = lastLine;
      throw BookFault("a book begins with \"book: its title\"");
    }
    // No further line will close the last exercise and lesson, so their checks are made here.
    finishLesson();
    if (book_.lessons.empty()) {
      faultLine_ = lastLine;
      throw BookFault("the book has no lessons");
    }
    return book_;
  }

  // Where a fault found after its line belongs, else 0.
  int faultLine() const { return faultLine_; }

 private:
  void coach(std::string_view value, int number) {
    // Splits at the first " = ", so the words may hold another one. The value arrives trimmed, so
    // "Overshoot =" has no " = " left in it and is refused for lacking both parts.
    const std::size_t equals = value.find(" = ");
    const std::string_view name =
        equals == std::string_view::npos ? std::string_view{} : trimmed(value.substr(0, equals));
    const std::string_view words =
        equals == std::string_view::npos ? std::string_view{} : trimmed(value.substr(equals + 3));
    if (name.empty() || words.empty())
      throw BookFault("expected \"coach: criterion name = what to do\"");
    if (words.size() > kLongestTipLine)
      throw BookFault("a coach line has at most " + std::to_string(kLongestTipLine) +
                      " characters of words");
    const std::optional<CriterionId> criterion = criterionCoachedAs(name);
    if (!criterion)
      throw BookFault(quotedValue(name) +
                      " is no criterion: a coach line names one as the results file does");
    // emplace leaves an existing entry alone and returns it, which gives the line of the earlier
    // coaching. The key is the criterion and not the name as written.
    const auto [earlier, fresh] = coachLines_.emplace(*criterion, number);
    if (!fresh)
      throw BookFault(quotedValue(name) + " is already coached on line " +
                      std::to_string(earlier->second));
    book_.coaching.emplace(*criterion, std::string(words));
  }

  // The exercise that tip and advance lines add to. None is open before the first exercise or just
  // after a lesson line. The reference points into the lesson's vector, so it must not be kept
  // past the next exercise added.
  BookExercise& current(std::string_view what) {
    if (!inExercise_) throw BookFault(std::string(what) + " belongs to an exercise");
    return book_.lessons.back().exercises.back();
  }

  void startExercise(std::string_view value, int number) {
    // The code ends at the first space; without one, find gives npos and the whole value is the
    // code, with an empty name.
    const std::string_view code = value.substr(0, value.find(' '));
    const std::string_view name =
        code.size() < value.size() ? trimmed(value.substr(code.size())) : std::string_view{};
    if (code.empty()) throw BookFault("an exercise needs its code");
    const ParsedExercise parsed = parseExerciseCode(code);
    if (!parsed.exercise) throw BookFault(parsed.error);
    BookExercise exercise;
    // The code is written anew from the parsed exercise, so different spellings of one exercise
    // come out alike and the duplicate test below, which covers the whole book, finds them.
    exercise.code = exerciseCode(*parsed.exercise);
    exercise.name = name;
    exercise.line = number;
    const auto [earlier, fresh] = codeLines_.emplace(exercise.code, number);
    if (!fresh)
      throw BookFault("exercise " + exercise.code + " is already in the book on line " +
                      std::to_string(earlier->second));
    book_.lessons.back().exercises.push_back(std::move(exercise));
    inExercise_ = true;
    advanceSeen_ = false;
  }

  void finishExercise() {
    if (!inExercise_) return;
    const BookExercise& exercise = book_.lessons.back().exercises.back();
    // Cleared first, so that a second call, as when finishLesson follows, does nothing until
    // another exercise starts.
    inExercise_ = false;
    // Set ahead of the checks so that a throw leaves the exercise's own line behind; it goes back
    // to 0 when both pass, or later faults would be blamed on this line.
    faultLine_ = exercise.line;
    if (exercise.tip.empty()) throw BookFault("exercise " + exercise.code + " has no tip");
    if (!advanceSeen_) throw BookFault("exercise " + exercise.code + " has no advance rule");
    faultLine_ = 0;
  }

  void finishLesson() {
    finishExercise();
    if (!book_.lessons.empty() && book_.lessons.back().exercises.empty()) {
      faultLine_ = lessonLine_;
      throw BookFault("lesson " + quotedValue(book_.lessons.back().title) + " has no exercises");
    }
  }

  Book book_;
  std::map<std::string, int> codeLines_;
  std::map<CriterionId, int> coachLines_;
  bool inExercise_ = false;
  bool advanceSeen_ = false;
  int lessonLine_ = 0;
  int faultLine_ = 0;
};

}  // namespace

// Writes the form that advanceRule reads back: 1 pass with inARow gives "1 pass in a row".
std::string advanceRuleText(const AdvanceRule& rule) {
  return std::to_string(rule.passes) + (rule.passes == 1 ? " pass" : " passes") +
         (rule.inARow ? " in a row" : "");
}

ParsedBook parseBook(std::string_view text, std::string_view fileName) {
  BookReader reader;
  int number = 0;
  const auto fault = [&](const BookFault& what) {
    // Read when the fault is caught, not when the lambda is made: the reader's own line wins, and
    // 0 means the line now being read.
    const int line = reader.faultLine() != 0 ? reader.faultLine() : number;
    return ParsedBook{std::nullopt, printable(std::string(fileName) + ":" + std::to_string(line) +
                                                  ": " + what.what(),
                                              std::numeric_limits<std::size_t>::max())};
  };
  // An editor may begin a UTF-8 file with the byte-order mark; it is no part of the text.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::size_t begin = 0;
  while (begin < text.size()) {
    // A last line without a newline runs to the end of the text; begin then passes the size and
    // the loop stops. A newline at the very end adds no further line.
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string_view written = trimmed(text.substr(begin, end - begin));
    begin = end + 1;
    // Counted before blank lines and remarks are skipped, so the number agrees with an editor's.
    ++number;
    if (written.empty() || written.front() == '#') continue;
    try {
      // The screens draw the font's codes, one a character: lengths are counted in them.
      const CodePage437Text codes = codePage437FromUtf8(written);
      if (!codes.error.empty())
        throw BookFault(codes.error +
                        "; a book is written in UTF-8, in the characters of the font");
      const std::string_view line = codes.codes;
      // The first colon divides the line, so later ones stay in the value, as in "tip: Remember:
      // lead the turn."
      const std::size_t colon = line.find(':');
      if (colon == std::string_view::npos)
        throw BookFault("expected \"entry: value\", as in \"tip: Lead the turn.\"");
      reader.line(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)), number);
    } catch (const BookFault& what) {
      return fault(what);
    }
  }
  try {
    return {reader.finish(std::max(number, 1)), ""};
  } catch (const BookFault& what) {
    return fault(what);
  }
}

ParsedBook loadBook(const std::filesystem::path& path) {
  std::string text;
  std::string reason;
  if (!readWholeFile(path, text, reason))
    return {std::nullopt, printable(path.string()) + ": cannot be read: " + reason};
  return parseBook(text, path.string());
}

// The pointers lead into the given book, so it must outlive them and its lessons must not change
// meanwhile.
std::vector<const BookExercise*> bookExercises(const Book& book) {
  std::vector<const BookExercise*> exercises;
  for (const Lesson& lesson : book.lessons)
    for (const BookExercise& exercise : lesson.exercises)
      exercises.push_back(&exercise);
  return exercises;
}

}  // namespace norvane::grading
