/*
 * Checks the reading of an exercise book, from its text to lessons, exercises, tips and coach
 * lines, and then the shipped book itself. Texts made here go to parseBook under an invented file
 * name, and the result or the exact error is compared, so a reworded message or a shifted line
 * number fails. loadBook is tried on real paths and reports under the path it was given. The last
 * two tests load data/book.txt from the source tree, list its exercises with bookExercises and
 * decode their codes, so that tips can be held against what is flown.
 */
#include "grading/book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "grading/code_fields.h"
#include "grading/default_book.h"
#include "grading/exercise_type.h"
#include "grading/ils_type.h"
#include "tests/support/temp_folder.h"

namespace norvane::grading {
namespace {

// The comment and the blank line are there to be skipped but still counted. The lower-case code,
// the wide gap before the name and the spaces around the second tip test the tidying of values.
constexpr std::string_view kSmallBook =
    "# a comment\n"
    "book: A small course\n"
    "coach: Radial found: error = Centre the needle with FROM.\n"
    "\n"
    "lesson: Radials\n"
    "exercise: vor-r090-from-i30-s101   Outbound on the 090 radial\n"
    "tip: Set the radial first.\n"
    "tip:   Roll out as the needle centres.  \n"
    "advance: 2 passes in a row\n"
    "lesson: Holds\n"
    "exercise: HOLD-VOR-R360-RIGHT-DIRECT-S401\n"
    "tip: Turn right at the fix.\n"
    "advance: 1 pass\n";

TEST(Book, ReadsLessonsExercisesTipsAndAdvanceRules) {
  const ParsedBook parsed = parseBook(kSmallBook, "small.txt");
  ASSERT_TRUE(parsed.book) << parsed.error;
  const Book& book = *parsed.book;
  EXPECT_EQ(book.title, "A small course");
  ASSERT_EQ(book.lessons.size(), 2u);
  EXPECT_EQ(book.lessons[0].title, "Radials");
  const BookExercise& radial = book.lessons[0].exercises.at(0);
  // The book gives this code in lower case; it is kept in its canonical upper case.
  EXPECT_EQ(radial.code, "VOR-R090-FROM-I30-S101");
  EXPECT_EQ(radial.name, "Outbound on the 090 radial");
  EXPECT_EQ(radial.tip,
            (std::vector<std::string>{"Set the radial first.", "Roll out as the needle centres."}));
  EXPECT_EQ(radial.advance, (AdvanceRule{2, true}));
  EXPECT_EQ(radial.line, 6);
  // The criterion's name holds a colon itself. The entry ends at the first colon and the name runs
  // on to the equals sign, giving "Radial found: error".
  EXPECT_EQ(book.coaching.at(CriterionId::RadialFound), "Centre the needle with FROM.");
  const BookExercise& hold = book.lessons[1].exercises.at(0);
  EXPECT_EQ(hold.name, "");
  // The second field is the "in a row" part of the rule, which "1 pass" does not have.
  EXPECT_EQ(hold.advance, (AdvanceRule{1, false}));
  EXPECT_EQ(advanceRuleText(radial.advance), "2 passes in a row");
  EXPECT_EQ(advanceRuleText(hold.advance), "1 pass");
  EXPECT_EQ(bookExercises(book).size(), 2u);
}

// Each fault once, with the line it is reported on.
TEST(Book, EveryFaultNamesTheFileAndLine) {
  const std::string head = "book: B\nlesson: L\n";
  const std::string exercise = "exercise: ORIENT-S1\ntip: Centre the needle.\n";
  const std::string complete = exercise + "advance: 1 pass\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"lesson: L\n", "b.txt:1: a book begins with \"book: its title\""},
      {"# nothing\n", "b.txt:1: a book begins with \"book: its title\""},
      {"book:\n", "b.txt:1: the book needs a title"},
      {"book: B\nbook: C\n", "b.txt:2: the book's title comes once, before its lessons"},
      {"book: B\n", "b.txt:1: the book has no lessons"},
      {"book: B\nlesson:\n", "b.txt:2: a lesson needs a title"},
      {"book: B\nexercise: ORIENT-S1\n", "b.txt:2: an exercise stands inside a lesson"},
      {head + "tip: Early.\n", "b.txt:3: a tip belongs to an exercise"},
      {head + "advance: 1 pass\n", "b.txt:3: the advance rule belongs to an exercise"},
      {head + "exercise:\n", "b.txt:3: an exercise needs its code"},
      {head + "exercise: ORIENT-X1\n", "b.txt:3: " + parseExerciseCode("ORIENT-X1").error},
      {head + complete + "exercise: orient-s1\n",
       "b.txt:6: exercise ORIENT-S1 is already in the book on line 3"},
      {head + exercise + "tip: Two.\ntip: Three.\ntip: Four.\n",
       "b.txt:7: a tip has at most 3 lines"},
      {head + exercise + "tip:\n", "b.txt:5: a tip line needs words"},
      {head + exercise + "tip: " + std::string(77, 'x') + "\n",
       "b.txt:5: \"tip:\" takes at most 76 characters"},
      {head + "exercise: ORIENT-S1 " + std::string(70, 'x') + "\n",
       "b.txt:3: \"exercise:\" takes at most 76 characters"},
      {head + exercise + "advance: 2 passes\nadvance: 1 pass\n",
       "b.txt:6: an exercise has one advance rule"},
      {head + exercise + "advance: 2 pass\n",
       "b.txt:5: advance \"2 pass\": accepted \"N passes in a row\" or \"N passes\", N from 1 "
       "to 9"},
      {head + exercise + "advance: 10 passes\n",
       "b.txt:5: advance \"10 passes\": accepted \"N passes in a row\" or \"N passes\", N from "
       "1 to 9"},
      {head + "exercise: ORIENT-S1\nadvance: 1 pass\nlesson: M\n",
       "b.txt:3: exercise ORIENT-S1 has no tip"},
      {head + exercise, "b.txt:3: exercise ORIENT-S1 has no advance rule"},
      {head + "lesson: M\n" + complete, "b.txt:2: lesson \"L\" has no exercises"},
      {head + complete + "hint: Lead it.\n",
       "b.txt:6: unknown entry \"hint\": accepted book, coach, lesson, exercise, tip, advance"},
      {"book: B\ncoach: Overshoot\n" + complete,
       "b.txt:2: expected \"coach: criterion name = what to do\""},
      {"book: B\ncoach: Overshoot = " + std::string(77, 'x') + "\n",
       "b.txt:2: a coach line has at most 76 characters of words"},
      {"book: B\ncoach: Overshoot = Lead.\n" + head.substr(8) + complete +
           "coach: Overshoot = Again.\n",
       "b.txt:7: \"Overshoot\" is already coached on line 2"},
      // A misspelt name would coach nothing; the debrief's shorter name is not the key either.
      {head + complete + "coach: Overshot = Lead the turn.\n",
       "b.txt:6: \"Overshot\" is no criterion: a coach line names one as the results file does"},
      {head + complete + "coach: Largest deviation, established = Correct early.\n",
       "b.txt:6: \"Largest deviation, established\" is no criterion: a coach line names one as "
       "the results file does"},
      {head + complete + "just words\n",
       "b.txt:6: expected \"entry: value\", as in \"tip: Lead the turn.\""},
  };
  std::string manyLessons = "book: B\n";
  for (int i = 1; i <= 61; ++i)
    manyLessons += "lesson: L" + std::to_string(i) + "\nexercise: ORIENT-S" + std::to_string(i) +
                   "\ntip: T.\nadvance: 1 pass\n";
  std::string manyExercises = head;
  for (int i = 1; i <= 6; ++i)
    manyExercises += "exercise: ORIENT-S" + std::to_string(i) + "\ntip: T.\nadvance: 1 pass\n";
  const struct {
    std::string text;
    std::string error;
  } limits[] = {{manyLessons, "b.txt:242: a book has at most 60 lessons"},
                {manyExercises, "b.txt:18: a lesson has at most 5 exercises"}};
  for (const auto& c : limits)
    EXPECT_EQ(parseBook(c.text, "b.txt").error, c.error);
  for (const auto& c : cases) {
    const ParsedBook parsed = parseBook(c.text, "b.txt");
    // A fault leaves no book at all, not the part read before it.
    EXPECT_FALSE(parsed.book) << c.text;
    EXPECT_EQ(parsed.error, c.error) << c.text;
  }
}

TEST(Book, AFileThatCannotBeReadSaysWhy) {
  test_support::TempFolder folder;
  const std::filesystem::path missing = folder.path() / "none.txt";
  EXPECT_EQ(loadBook(missing).error,
            missing.string() + ": cannot be read: No such file or directory");
  // A folder is found but cannot be read as a file, so the reason differs from the missing file's.
  EXPECT_EQ(loadBook(folder.path()).error,
            folder.path().string() + ": cannot be read: Is a directory");
  const std::filesystem::path written = folder.path() / "mine.txt";
  std::ofstream(written) << "book: B\nlesson: L\nexercise: ORIENT-S1\n";
  EXPECT_EQ(loadBook(written).error, written.string() + ":3: exercise ORIENT-S1 has no tip");
}

// A book is written in UTF-8, as editors save it; the trainer holds and draws it in the font's
// code page, so "090°" is drawn as one degree sign and counts as one character.
TEST(Book, UnicodeTextBecomesTheFontsCharactersAndALineIsCountedInThem) {
  // The text after "tip: " is 19 characters up to the x's, then 54, a space and two accented
  // letters: 76, exactly the limit. The degree sign and the accents take two bytes each in UTF-8,
  // so the file holds 79 bytes, which a count of bytes would refuse.
  const std::string tip = "tip: Turn to 090\u00B0, then " + std::string(54, 'x') + " \u00E9\u00E9";
  // The text opens with the UTF-8 byte order mark, which must not hide the "book" entry. The mark
  // is a literal of its own because a hex escape takes in the hex digits that follow it, and the b
  // of "book" is one.
  const std::string text =
      "\xEF\xBB\xBF"
      "book: Caf\u00E9 course\nlesson: L\nexercise: ORIENT-S1\n" +
      tip + "\nadvance: 1 pass\n";
  const ParsedBook parsed = parseBook(text, "mine.book");
  ASSERT_TRUE(parsed.book) << parsed.error;
  EXPECT_EQ(parsed.book->title, "Caf\x82 course") << "code page 437's e acute, after the mark";
  const std::string& line = parsed.book->lessons[0].exercises[0].tip[0];
  EXPECT_EQ(line.substr(0, 16), "Turn to 090\xF8, th");
  EXPECT_EQ(line.size(), 76u) << "76 characters fit, whatever their bytes in the file";
}

TEST(Book, TextTheFontCannotShowOrThatIsNotUtf8IsRefusedWithItsLine) {
  // The line under test is the fourth. In the second case the stray byte follows the eight of
  // "tip: caf", so it is byte 9. In the third the message keeps 60 characters of the entry: the
  // escape character, "[2J" and 56 of the k's, with the escape character spelt out as text.
  const struct {
    std::string line;
    std::string error;
  } cases[] = {
      {"tip: \u20AC 5",
       "mine.book:4: '\u20AC' (U+20AC) is not in code page 437; a book is "
       "written in UTF-8, in the characters of the font"},
      {"tip: caf\xE9",
       "mine.book:4: byte 9 of the line is not UTF-8; a book is written in "
       "UTF-8, in the characters of the font"},
      // A value quoted in a message can do nothing to the terminal, and is cut to fit a line.
      {"\x1B[2J" + std::string(1000, 'k') + ": x",
       "mine.book:4: unknown entry \"\\x1B[2J" + std::string(56, 'k') +
           "...\": accepted book, coach, lesson, exercise, tip, advance"},
  };
  for (const auto& c : cases) {
    const std::string text = "book: B\nlesson: L\nexercise: ORIENT-S1\n" + c.line + "\n";
    EXPECT_EQ(parseBook(text, "mine.book").error, c.error);
  }
}

// The shipped book is the one built into the program, reads, and teaches the whole course: every
// exercise type, each code once and in its canonical form.
TEST(Book, TheShippedCourseReadsAndCoversEveryExerciseType) {
  const ParsedBook shipped = loadBook(std::filesystem::path(NORVANE_SOURCE_DIR) / "data/book.txt");
  ASSERT_TRUE(shipped.book) << shipped.error;
  const ParsedBook built = parseBook(defaultBookText(), kDefaultBookName);
  ASSERT_TRUE(built.book) << built.error;
  // The two books are compared by their number of exercises; the checks below read the one from
  // the source tree.
  EXPECT_EQ(bookExercises(*built.book).size(), bookExercises(*shipped.book).size());

  std::set<ExerciseType> types;
  for (const BookExercise* exercise : bookExercises(*shipped.book)) {
    const ParsedExercise parsed = parseExerciseCode(exercise->code);
    ASSERT_TRUE(parsed.exercise) << exercise->code;
    types.insert(parsed.exercise->type);
    EXPECT_FALSE(exercise->name.empty()) << exercise->code;
  }
  // The set holds a type once however many exercises share it, so its size can be held against the
  // table's.
  EXPECT_EQ(types.size(), exerciseTypes().size()) << "an exercise of every type of the table";
  EXPECT_GE(bookExercises(*shipped.book).size(), 20u);
}

// A tip must teach what its exercise can fly and judges: an ADF tip needs an NDB at the
// station, time and distance must be timed (no DME to read the answer off), and an
// orientation's tip has the needle centred again after the turn, on the course judged.
TEST(Book, EveryShippedTipAgreesWithItsExercise) {
  const ParsedBook shipped = loadBook(std::filesystem::path(NORVANE_SOURCE_DIR) / "data/book.txt");
  ASSERT_TRUE(shipped.book) << shipped.error;
  for (const BookExercise* exercise : bookExercises(*shipped.book)) {
    SCOPED_TRACE(exercise->code);
    // The code is decoded without a check because a book with a code that does not parse is
    // refused when it is read, as the ORIENT-X1 case above shows.
    const Exercise flown = *parseExerciseCode(exercise->code).exercise;
    std::string tip;
    // The lines are joined with spaces so that a phrase broken over two of them is still found.
    for (const std::string& line : exercise->tip)
      tip += line + " ";
    if (tip.find("ADF") != std::string::npos) {
      EXPECT_TRUE(taskStation(flown).sendsNdb());
    }
    if (flown.type == ExerciseType::TimeDistance) {
      EXPECT_FALSE(taskStation(flown).sendsDme());
    }
    if (flown.type == ExerciseType::Orientation) {
      EXPECT_NE(tip.find("again with TO"), std::string::npos) << tip;
    }
    // The numbers an altitude tip teaches are its exercise's: the rate, the altitude, the
    // inbound course and the fix.
    const std::string said = exercise->name + " " + tip;
    const AltitudeTask& altitude = flown.altitude;
    // The number may stand in the name or in the tip. A descent must state both its rate and its
    // altitude, while the other manoeuvres are held to their altitude only if they mention feet.
    if (flown.type == ExerciseType::Altitude) {
      if (said.find(" ft") != std::string::npos &&
          altitude.manoeuvre != AltitudeManoeuvre::Descent) {
        EXPECT_NE(said.find(std::to_string(altitude.altitude) + " ft"), std::string::npos) << said;
      }
      if (altitude.manoeuvre == AltitudeManoeuvre::Descent) {
        EXPECT_NE(said.find(std::to_string(altitude.rate) + " ft a minute"), std::string::npos);
        EXPECT_NE(said.find(std::to_string(altitude.altitude) + " ft"), std::string::npos);
      }
      if (altitude.manoeuvre == AltitudeManoeuvre::CrossFix) {
        // Inbound is the reciprocal of the radial: 090 gives 90 + 180 = 270. The sum can pass 360,
        // as 200 + 180 = 380 does, before displayDegrees takes it.
        EXPECT_NE(said.find("inbound course " + degrees3(displayDegrees(altitude.radial + 180))),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(std::to_string(altitude.distanceNm) + " DME"), std::string::npos);
      }
    }
    // An ILS tip's altitude is the vectors', its missed approach only where there is one, and
    // its wind only where the code has one.
    if (flown.type == ExerciseType::IlsApproach) {
      if (tip.find(" ft") != std::string::npos) {
        EXPECT_NE(tip.find(std::to_string(static_cast<int>(kInterceptAltitudeFeet)) + " ft"),
                  std::string::npos);
      }
      // This and the wind check work one way: a tip may leave the subject out, but may not bring
      // it up where the exercise lacks it.
      if (tip.find("no runway") != std::string::npos) {
        EXPECT_FALSE(flown.approach.runwayInSight);
      }
      if (tip.find("wind") != std::string::npos) {
        EXPECT_TRUE(flown.wind) << tip;
      }
    }
    // A non-precision approach's tip descends to its MDA, and names no altitude but the MDA,
    // the intercept altitude and a step-down's.
    if (flown.type == ExerciseType::NonPrecisionApproach) {
      std::vector<int> named{flown.nonPrecision.mdaFeet, static_cast<int>(kInterceptAltitudeFeet)};
      if (flown.nonPrecision.stepDown) named.push_back(flown.nonPrecision.stepDown->altitudeFeet);
      for (std::size_t at = tip.find(" ft"); at != std::string::npos;
           at = tip.find(" ft", at + 1)) {
        std::size_t begin = at;
        // Walks back from the space before "ft" over the digits, so "to 1200 ft" yields 1200. The
        // cast matters because isdigit is undefined for negative values, and a tip may hold code
        // page 437 bytes above 127, such as the degree sign.
        while (begin > 0 && std::isdigit(static_cast<unsigned char>(tip[begin - 1])))
          --begin;
        // No digits stand before this "ft", and stoi would throw on the empty text.
        if (begin == at) continue;
        const int feet = std::stoi(tip.substr(begin, at - begin));
        EXPECT_NE(std::find(named.begin(), named.end(), feet), named.end()) << tip;
      }
    }
    // A procedure turn's tip, on any approach, turns to the manoeuvring side the code gives,
    // and never the other.
    if (flown.approach.arrival.kind == ArrivalKind::ProcedureTurn) {
      // The words are matched anywhere in the tip, so a left-hand turn's tip cannot use "right"
      // even in another sense.
      const bool left = flown.approach.arrival.side == TurnDirection::Left;
      EXPECT_NE(tip.find(left ? "left" : "right"), std::string::npos) << tip;
      EXPECT_EQ(tip.find(left ? "right" : "left"), std::string::npos) << tip;
    }
  }
}

}  // namespace
}  // namespace norvane::grading
