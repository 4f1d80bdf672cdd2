// The shipped book's progress worked out from any records: the bytes choose each attempt's code
// (one of the book's, or any text), its result, how it came about, its criteria and their values.
// Whatever they are, the progress counts what it was given and offers a code the trainer flies.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "grading/book.h"
#include "grading/default_book.h"
#include "grading/progress.h"

namespace {

using namespace norvane::grading;

// Takes bytes off the front of the input; zeros once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return size_ == 0; }
  std::uint8_t next() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  std::string text(std::size_t length) {
    std::string taken;
    while (length-- > 0 && size_ > 0)
      taken += static_cast<char>(next());
    return taken;
  }
  double number() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits = bits << 8 | next();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

const Book& shippedBook() {
  static const Book book = *parseBook(defaultBookText(), kDefaultBookName).book;
  return book;
}

ResultRecord recordFrom(Bytes& bytes, const std::vector<const BookExercise*>& exercises) {
  ResultRecord record;
  const std::uint8_t choice = bytes.next();
  record.code =
      choice < 0x80 ? exercises[choice % exercises.size()]->code : bytes.text(choice - 0x80u);
  const std::uint8_t kinds = bytes.next();
  const char* overalls[] = {"passed", "failed", "abandoned", ""};
  record.overall = overalls[kinds % 4];
  const char* attempts[] = {"", "review", "take-over", "other"};
  record.attempt = attempts[(kinds >> 2) % 4];
  const std::uint8_t criteria = bytes.next() % 8;
  for (std::uint8_t i = 0; i < criteria; ++i) {
    ResultCriterion criterion;
    const std::uint8_t how = bytes.next();
    criterion.name = how % 2 == 0 ? std::string(mainCriterionName(ExerciseType(how / 2 % 6)))
                                  : bytes.text(how % 16);
    criterion.role = how & 0x40 ? "graded" : "advisory";
    criterion.passed = (how & 0x80) != 0;
    if (how & 0x20) criterion.value = bytes.number();
    criterion.id = criterionIdOf(criterion.name);
    record.criteria.push_back(criterion);
  }
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Book& book = shippedBook();
  const std::vector<const BookExercise*> exercises = bookExercises(book);
  Bytes bytes(data, size);
  std::vector<ResultRecord> records;
  while (!bytes.empty())
    records.push_back(recordFrom(bytes, exercises));
  const Progress progress = bookProgress(book, records);
  if (progress.lessons.size() != book.lessons.size()) std::abort();
  std::size_t counted = 0;
  for (const LessonProgress& lesson : progress.lessons) {
    for (const ExerciseProgress& exercise : lesson.exercises) {
      if (exercise.passes > exercise.attempts || exercise.trend.size() > kTrendAttempts)
        std::abort();
      counted += static_cast<std::size_t>(exercise.attempts);
    }
  }
  if (counted > records.size()) std::abort();
  if (progress.offer) {
    if (!parseExerciseCode(progress.offer->code).exercise) std::abort();
    if (progress.offer->review != (progress.offer->exercise == nullptr)) std::abort();
  }
  return 0;
}
