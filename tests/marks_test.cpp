/*
 * Checks storing, recalling, saving and loading the eight marks of a flight, with script bytes as
 * input and the message line, the run's state and the file's bytes as the result. The files behind
 * a flight can be exchanged: the real disk, the disk with one step of a save made to fail, or
 * files in memory whose power can be cut. The save tests share one rule: the marks file is the
 * whole old one or the whole new one, and success is reported only when the new one is sure to
 * stay.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "commands/controls.h"
#include "display/graphics_setup.h"
#include "platform/headless_backend.h"
#include "platform/real48.h"
#include "programs/main_loop.h"
#include "recording/marks.h"
#include "tests/support/memory_files.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace norvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::messageLine;

constexpr const char* kMarksFile = "NRV17.MRK";
// The name a new file has until it replaces the old one; the power cut test leaves a stale file
// under it.
constexpr const char* kMarksFileBeingSaved = "NRV17.MRK.new";

// A fresh folder as the current one for the length of a test.
class TemporaryFolder {
 public:
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      found.push_back(entry.path().filename().string());
    // The folder iterator gives names in no set order, so they are sorted to compare with a fixed
    // list.
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  test_support::CurrentTempFolder folder_{"marks"};
};

// A file that cannot be opened reads as no bytes, the same as an empty one.
Bytes readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The disk's files with one chosen step of a save failing.
enum class Fault { None, Create, FirstWrite, LastWrite, Sync, Close, Replace, FolderSync };

std::string faultName(Fault fault) {
  switch (fault) {
    case Fault::None:
      return "None";
    case Fault::Create:
      return "Create";
    case Fault::FirstWrite:
      return "FirstWrite";
    case Fault::LastWrite:
      return "LastWrite";
    case Fault::Sync:
      return "Sync";
    case Fault::Close:
      return "Close";
    case Fault::Replace:
      return "Replace";
    case Fault::FolderSync:
      return "FolderSync";
  }
  return "?";
}

void PrintTo(Fault fault, std::ostream* out) {
  *out << faultName(fault);
}

// Passes calls on to the real disk, but makes the chosen step report failure. Create, the two
// write faults and Replace fail before that call reaches the disk; Sync, Close and FolderSync do
// the work first and then report failure.
class FaultyFiles final : public FileService {
 public:
  explicit FaultyFiles(Fault fault) : fault_(fault) {}

  std::unique_ptr<RecordFile> openRead(const std::string& name, std::size_t recordSize) override {
    return disk_->openRead(name, recordSize);
  }
  std::unique_ptr<RecordFile> create(const std::string& name, std::size_t recordSize) override {
    if (fault_ == Fault::Create) return nullptr;
    auto file = disk_->create(name, recordSize);
    if (file == nullptr) return nullptr;
    // The fault goes along with the file, since its writes, sync and close are where four of the
    // faults happen.
    return std::make_unique<FaultyRecordFile>(std::move(file), fault_);
  }
  bool replace(const std::string& from, const std::string& to) override {
    return fault_ != Fault::Replace && disk_->replace(from, to);
  }
  bool remove(const std::string& name) override { return disk_->remove(name); }
  bool syncFolderOf(const std::string& name) override {
    return disk_->syncFolderOf(name) && fault_ != Fault::FolderSync;
  }
  // Without a fault, the disk's own durable replace; with one, the replace step by step over
  // the failing step (the disk's routine meets its faults under strace, in the process tests).
  bool replaceWhole(const std::string& name, std::span<const std::uint8_t> bytes,
                    std::size_t recordSize) override {
    if (fault_ == Fault::None) return disk_->replaceWhole(name, bytes, recordSize);
    // Naming the base class passes over the disk's own routine, so the replace goes through the
    // overrides above and meets the fault.
    return FileService::replaceWhole(name, bytes, recordSize);
  }
  std::string currentFolder() override { return disk_->currentFolder(); }

 private:
  class FaultyRecordFile final : public RecordFile {
   public:
    FaultyRecordFile(std::unique_ptr<RecordFile> file, Fault fault)
        : file_(std::move(file)), fault_(fault) {}
    bool read(std::span<std::uint8_t> record) override { return file_->read(record); }
    bool write(std::span<const std::uint8_t> record) override {
      ++writes_;
      // Each mark is one record, so a save makes eight writes and the eighth is the last. The
      // count goes up before the check, so the first write is number 1.
      if ((fault_ == Fault::FirstWrite && writes_ == 1) ||
          (fault_ == Fault::LastWrite && writes_ == 8)) {
        return false;
      }
      return file_->write(record);
    }
    std::int64_t position() override { return file_->position(); }
    bool seek(std::int64_t record) override { return file_->seek(record); }
    bool sync() override { return file_->sync() && fault_ != Fault::Sync; }
    bool close() override { return file_->close() && fault_ != Fault::Close; }

   private:
    std::unique_ptr<RecordFile> file_;
    Fault fault_;
    int writes_ = 0;
  };

  std::unique_ptr<FileService> disk_ = makeDiskFiles();
  Fault fault_;
};

// A started flight whose files are the given service.
struct FlightWithFiles {
  explicit FlightWithFiles(std::unique_ptr<FileService> files)
      : machine(headless(), makeHeadlessBackend(), std::move(files), text, false),
        run(machine, demoEdition()) {
    test_support::openScreen(run);
    startFlight(run);
  }

  // Static, because the machine is built from it in the initialiser list, before the flight's
  // members are ready.
  static Settings headless() {
    Settings settings;
    settings.video = Video::Headless;
    return settings;
  }

  // Runs one command step over the given script bytes.
  void command(Bytes script) {
    // Records of one byte let the command step read the script byte by byte. A script left from an
    // earlier command is dropped.
    run.demoScript = std::make_unique<test_support::MemoryRecordFile>(std::move(script), 1);
    handleControls(run);
  }

  // k is the number of the function key, 1 to 8, and is the index as it stands, without taking one
  // off.
  Mark& mark(int k) { return run.state.marks[static_cast<std::size_t>(k)]; }

  // The order matters: the machine is given text and the run is given the machine. Members are
  // built in this order and destroyed in reverse.
  std::ostringstream text;
  Machine machine;
  norvane::Run run;
};

// A flight on the disk's files with one chosen step of a save failing, in a folder of its own.
class Marks : public ::testing::Test, protected FlightWithFiles {
 protected:
  explicit Marks(Fault fault = Fault::None)
      : FlightWithFiles(std::make_unique<FaultyFiles>(fault)) {}

  // As a member it is set up after the base has started the flight and before the test body runs,
  // so the relative names used by saves and loads lead here.
  TemporaryFolder folder;
};

// Builds one record of the marks file: seven values of 6 bytes, 42 in all. The order is that of
// the file, with thrust at byte 0, heading at 12, x at 18 and y at 24.
Bytes encodeMark(const Mark& mark) {
  Bytes bytes;
  for (const double value :
       {mark.thrust, mark.obs, mark.heading, mark.x, mark.y, mark.windDirection, mark.windSpeed}) {
    const Real48 real = encodeReal48(value);
    bytes.insert(bytes.end(), real.begin(), real.end());
  }
  return bytes;
}

void expectSameMark(const Mark& seen, const Mark& expected) {
  // The bytes show what a save would write; the comparisons below also catch a difference too
  // small for Real48 to keep.
  EXPECT_EQ(encodeMark(seen), encodeMark(expected));
  EXPECT_EQ(seen.thrust, expected.thrust);
  EXPECT_EQ(seen.obs, expected.obs);
  EXPECT_EQ(seen.heading, expected.heading);
  EXPECT_EQ(seen.x, expected.x);
  EXPECT_EQ(seen.y, expected.y);
  EXPECT_EQ(seen.windDirection, expected.windDirection);
  EXPECT_EQ(seen.windSpeed, expected.windSpeed);
}

// The marks as the start values leave them.
Mark startMark(int k) {
  // The defaults of Mark serve for the rest, such as heading 270, x 50 and obs 90.
  Mark mark;
  if (k == 2) {
    mark.heading = 90;
    mark.x = 400;
    mark.y = 40;
  }
  return mark;
}

// Real48 holds each of these values exactly, so they can be compared as doubles after a load. Each
// also differs from its start value, so a field left untouched shows.
const Mark kSomewhere{1.25, 184, 33.5, -120.75, 64.125, 95, 0.0625};

// M and what follows it in the script.
struct MarkCase {
  const char* name;
  // A function key is two bytes, 0 and then 58 plus its number: F1 is 59 and F8 is 66.
  Bytes script;
  std::string message;
  int markedK;  // 0: no mark changes
};

class MarkCommand : public Marks, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkCommand, StoresTheSituationOnlyForF1ToF8) {
  putSituation(run.state, kSomewhere);
  command(GetParam().script);
  EXPECT_EQ(messageLine(run), GetParam().message);
  // All eight are checked, so a mark stored in the wrong place shows as well.
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    Mark expected = startMark(k);
    if (k == GetParam().markedK) expected = kSomewhere;
    expectSameMark(mark(k), expected);
  }
  // The byte after M is used up, never carried out: '8' would have changed the thrust.
  EXPECT_EQ(run.state.aircraft.thrust, kSomewhere.thrust);
}

// Codes 58 and 67 lie just outside F1 to F8. A byte without the leading 0 clears the message
// instead of showing the range.
const MarkCase kMarkCases[] = {
    {"F1", {'M', 0, 59}, "MARKED F1", 1},
    {"F2", {'M', 0, 60}, "MARKED F2", 2},
    {"F8", {'M', 0, 66}, "MARKED F8", 8},
    {"AnotherByteClearsTheMessage", {'M', '8'}, "", 0},
    {"F9IsNoMark", {'M', 0, 67}, "MARK F1-F8", 0},
    {"BelowF1IsNoMark", {'M', 0, 58}, "MARK F1-F8", 0},
    {"ScriptEndsAfterM", {'M'}, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, MarkCommand, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Marks, ARecallPutsTheMarkBackAndStopsTheTurn) {
  putSituation(run.state, kSomewhere);
  command({'M', 0, 60});
  // The situation is overwritten first, so the values seen after the recall must come from mark 2.
  putSituation(run.state, Mark{});
  // The turn rate is not part of a mark, so the recall has to set it to 0 by itself.
  run.state.aircraft.turnRate = 2.5;
  command({0, 60});
  EXPECT_EQ(messageLine(run), "RECALL F2");
  EXPECT_EQ(run.state.aircraft.turnRate, 0);
  EXPECT_EQ(run.state.aircraft.aircraftX, kSomewhere.x);
  EXPECT_EQ(run.state.aircraft.aircraftY, kSomewhere.y);
  EXPECT_EQ(run.state.aircraft.heading, kSomewhere.heading);
  EXPECT_EQ(run.state.aircraft.thrust, kSomewhere.thrust);
  EXPECT_EQ(run.state.radio.obs, kSomewhere.obs);
  EXPECT_EQ(run.state.wind.windDirection, kSomewhere.windDirection);
  EXPECT_EQ(run.state.wind.windSpeed, kSomewhere.windSpeed);
}

TEST_F(Marks, WithoutAnyMarkF2IsBelowNdb2AndTheOthersAreTheStart) {
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    // Put back on each round, so that what the last recall left cannot pass for the result of this
    // one.
    putSituation(run.state, kSomewhere);
    command({0, static_cast<std::uint8_t>(58 + k)});
    EXPECT_EQ(messageLine(run), "RECALL F" + std::to_string(k));
    const bool second = k == 2;
    EXPECT_EQ(run.state.aircraft.aircraftX, second ? 400 : 50);
    EXPECT_EQ(run.state.aircraft.aircraftY, second ? 40 : 0);
    EXPECT_EQ(run.state.aircraft.heading, second ? 90 : 270);
    EXPECT_EQ(run.state.aircraft.thrust, 0);
    EXPECT_EQ(run.state.radio.obs, 90);
    EXPECT_EQ(run.state.wind.windDirection, 360);
    EXPECT_EQ(run.state.wind.windSpeed, 0);
  }
}

// The file of the start values, as every later version must still read it.
Bytes startFile() {
  const Bytes start{0x00, 0, 0,    0,    0,    0, 0x87, 0,    0,    0,    0,    0x34, 0x89, 0,
                    0,    0, 0,    0x07, 0x86, 0, 0,    0,    0,    0x48, 0x00, 0,    0,    0,
                    0,    0, 0x89, 0,    0,    0, 0,    0x34, 0x00, 0,    0,    0,    0,    0};
  Bytes second = start;  // heading 90, x 400, y 40
  const Bytes heading90{0x87, 0, 0, 0, 0, 0x34};
  const Bytes x400{0x89, 0, 0, 0, 0, 0x48};
  const Bytes y40{0x86, 0, 0, 0, 0, 0x20};
  // Heading, x and y are the third, fourth and fifth values, so at 6 bytes each they start at 12,
  // 18 and 24.
  std::copy(heading90.begin(), heading90.end(), second.begin() + 12);
  std::copy(x400.begin(), x400.end(), second.begin() + 18);
  std::copy(y40.begin(), y40.end(), second.begin() + 24);
  Bytes file = start;
  file.insert(file.end(), second.begin(), second.end());
  // Marks 3 to 8 repeat the first, which makes 8 records of 42 bytes, 336 in all.
  for (int k = 3; k <= 8; ++k)
    file.insert(file.end(), start.begin(), start.end());
  return file;
}

TEST_F(Marks, ASaveAfterTheStartWritesTheStartFile) {
  command({'S'});
  EXPECT_EQ(messageLine(run), "SAVE DONE");
  EXPECT_EQ(readFile(kMarksFile), startFile());
  EXPECT_EQ(folder.names(), std::vector<std::string>{kMarksFile});
}

TEST_F(Marks, ASaveThenALoadGivesBackTheSameBits) {
  // These try the conversion with decimals that have no exact binary form, very large and very
  // small sizes, and the limits of Real48. The four are used twice, so mark 5 gets the same as
  // mark 1.
  const Mark kinds[] = {kSomewhere,
                        {0.01 + 0.01 + 0.01, 359.9, 0.1, 1e-30, -1e30, 1, 0.099},
                        {-2, 1, 360, 32767.5, -32768.5, 5, 0.001},
                        {largestReal48(), -largestReal48(), 0, 0, 0, 0, 0}};
  for (int k = 1; k <= 8; ++k)
    mark(k) = kinds[(k - 1) % 4];
  command({'S'});
  const Bytes saved = readFile(kMarksFile);
  ASSERT_EQ(saved.size(), 336U);
  // Cleared, so that the values checked below must come from the load.
  for (int k = 1; k <= 8; ++k)
    mark(k) = Mark{};
  command({'L'});
  EXPECT_EQ(messageLine(run), "LOAD DONE");
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    // Saving may round a double to fit 6 bytes, so the bytes are compared and not the doubles
    // first stored. Mark 2, for example, is bytes 42 to 83.
    const Bytes record(saved.begin() + 42 * (k - 1), saved.begin() + 42 * k);
    EXPECT_EQ(encodeMark(mark(k)), record);
  }
  // Saving what was loaded must give the same bytes, or marks would drift with each save and load.
  command({'S'});
  EXPECT_EQ(readFile(kMarksFile), saved);
}

// Whatever bytes the file holds; every exponent but 0 stands for a value of its own.
Bytes anyMarksFile() {
  Bytes bytes(336);
  // A fixed seed gives the same file on each call, which the tests need when they call this again
  // for the expected bytes. The multiplication wraps at 32 bits and the top byte is taken.
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    seed = seed * 134775813 + 1;
    bytes[i] = static_cast<std::uint8_t>(seed >> 24);
    // The first byte of each value is its exponent. With exponent 0 a Real48 is zero whatever its
    // other bytes hold, so those bytes would be lost when saved again.
    if (i % 6 == 0 && bytes[i] == 0) bytes[i] = 1;
  }
  // The largest magnitudes, both signs, and the smallest.
  const Bytes extremes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF,
                       0xFF, 0xFF, 0xFF, 0x01, 0,    0,    0,    0,    0x80};
  // These 18 bytes are three values and fall on the thrust, obs and heading of mark 1.
  std::copy(extremes.begin(), extremes.end(), bytes.begin());
  return bytes;
}

TEST_F(Marks, AnyFileLoadsAsItIsAndItsMarksFly) {
  writeFile(kMarksFile, anyMarksFile());
  command({'L'});
  EXPECT_EQ(messageLine(run), "LOAD DONE");
  EXPECT_EQ(mark(1).thrust, largestReal48());
  EXPECT_EQ(mark(1).obs, -largestReal48());
  command({'S'});
  EXPECT_EQ(readFile(kMarksFile), anyMarksFile());
  // Recall each mark and fly a few passes with it, recording.
  Bytes script{'R'};
  for (std::uint8_t k = 1; k <= 8; ++k) {
    for (const std::uint8_t byte : {std::uint8_t{0}, static_cast<std::uint8_t>(58 + k),
                                    std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{3}})
      script.push_back(byte);
  }
  script.push_back('V');
  run.demoScript = std::make_unique<test_support::MemoryRecordFile>(script, 1);
  // The script is 1 + 8 * 5 + 1 = 42 bytes long and there are as many passes, so one byte a pass
  // is enough to reach its end.
  for (int pass = 0; pass < 8 * 5 + 2; ++pass)
    runPass(run);
  EXPECT_NE(run.state.recorder.flightHead, nullptr);
}

// A file of any length loads the whole records it holds, up to eight.
struct LengthCase {
  const char* name;
  std::size_t length;
  int marksLoaded;
};

class MarksFileLength : public Marks, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(MarksFileLength, LoadsTheWholeRecordsItHolds) {
  Bytes file;
  // Whole records are added until there are enough bytes, then the end is cut off: length 105
  // takes three records, 126 bytes, and keeps two and a half.
  while (file.size() < GetParam().length) {
    const Bytes record = encodeMark(kSomewhere);
    file.insert(file.end(), record.begin(), record.end());
  }
  file.resize(GetParam().length);
  writeFile(kMarksFile, file);
  command({'L'});
  // Even an empty file counts as loaded; marks past its last whole record keep what they had.
  EXPECT_EQ(messageLine(run), "LOAD DONE");
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    Mark expected = startMark(k);
    if (k <= GetParam().marksLoaded) expected = kSomewhere;
    expectSameMark(mark(k), expected);
  }
}

// The count is the length divided by 42, rounded down and at most 8: 335 gives 7, while 400 holds
// nine whole records and loads eight.
const LengthCase kLengthCases[] = {
    {"Empty", 0, 0},
    {"OneRecordCutShort", 41, 0},
    {"OneRecord", 42, 1},
    {"TwoAndAHalf", 105, 2},
    {"Whole", 336, 8},
    {"LastRecordCutShort", 335, 7},
    {"LongerThanEight", 400, 8},
};

INSTANTIATE_TEST_SUITE_P(Cases, MarksFileLength, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Marks, LoadWithoutAFileSaysSoAndKeepsTheMarks) {
  // A value unlike the start, so that going back to the start marks would show.
  mark(4) = kSomewhere;
  command({'L'});
  EXPECT_EQ(messageLine(run), "NO FILE");
  expectSameMark(mark(4), kSomewhere);
}

TEST_F(Marks, ASaveWhereTheFileCannotBeMadeIsADiskError) {
  // A folder already has the marks' name, so a file cannot take its place. The save must report
  // that and leave no new file beside it.
  std::filesystem::create_directory(kMarksFile);
  command({'S'});
  EXPECT_EQ(messageLine(run), "DISK ERR");
  EXPECT_TRUE(std::filesystem::is_directory(kMarksFile));
  EXPECT_EQ(folder.names(), std::vector<std::string>{kMarksFile});
}

// A save that fails at any step says so and leaves the file saved before as it was.
class FailedSave : public Marks, public ::testing::WithParamInterface<Fault> {
 protected:
  // The fault must be known this early, as the file service is built with it while the fixture is
  // constructed.
  FailedSave() : Marks(GetParam()) {}
};

TEST_P(FailedSave, KeepsTheOldFile) {
  const Bytes old = anyMarksFile();
  writeFile(kMarksFile, old);
  mark(1) = kSomewhere;
  command({'S'});
  EXPECT_EQ(messageLine(run), "DISK ERR");
  EXPECT_EQ(readFile(kMarksFile), old);
  EXPECT_EQ(folder.names(), std::vector<std::string>{kMarksFile});
}

TEST_P(FailedSave, LeavesNoFileWhenThereWasNone) {
  command({'S'});
  EXPECT_EQ(messageLine(run), "DISK ERR");
  EXPECT_TRUE(folder.names().empty());
}

// FolderSync is not among these because it fails after the new file is in place, where the old one
// can no longer be kept.
INSTANTIATE_TEST_SUITE_P(Cases, FailedSave,
                         ::testing::Values(Fault::Create, Fault::FirstWrite, Fault::LastWrite,
                                           Fault::Sync, Fault::Close, Fault::Replace),
                         [](const auto& info) { return faultName(info.param); });

// The new marks are in place, but not known to be safe on the disk.
class FolderNotSynced : public Marks {
 protected:
  FolderNotSynced() : Marks(Fault::FolderSync) {}
};

TEST_F(FolderNotSynced, IsADiskErrorWithTheNewFileInPlace) {
  writeFile(kMarksFile, anyMarksFile());
  command({'S'});
  EXPECT_EQ(messageLine(run), "DISK ERR");
  EXPECT_EQ(readFile(kMarksFile), startFile());
  EXPECT_EQ(folder.names(), std::vector<std::string>{kMarksFile});
}

TEST_F(Marks, ASaveReplacesTheOldFile) {
  writeFile(kMarksFile, anyMarksFile());
  command({'S'});
  EXPECT_EQ(messageLine(run), "SAVE DONE");
  EXPECT_EQ(readFile(kMarksFile), startFile());
}

// A flight whose files live in memory, with `old` as its marks file and, from a cut during an
// earlier save, a stale half-written new one beside it.
struct FlightOnMemoryFiles : FlightWithFiles {
  explicit FlightOnMemoryFiles(const Bytes& old)
      : FlightWithFiles(std::make_unique<test_support::MemoryFiles>()) {
    files().put(kMarksFile, old);
    files().put(kMarksFileBeingSaved, Bytes(100, 0xAA));
  }
  test_support::MemoryFiles& files() {
    // The cast holds because the constructor above hands the machine a MemoryFiles.
    return static_cast<test_support::MemoryFiles&>(machine.files());
  }
  // All eight marks as the file holds them.
  Bytes marks() {
    Bytes all;
    for (int k = 1; k <= 8; ++k) {
      const Bytes record = encodeMark(mark(k));
      all.insert(all.end(), record.begin(), record.end());
    }
    return all;
  }
};

// The flags say whether a rename, and whether data, that was not yet synced outlives the cut.
const test_support::MemoryFiles::PowerCut kPowerCuts[] = {
    {"LosesAllThatWasNotSynced", false, false},
    {"KeepsTheRenameButNotTheData", true, false},
    {"KeepsTheDataButNotTheRename", false, true},
};

TEST(MarksPowerCut, AfterACutAtAnyStepOfASaveTheFileIsTheWholeOldOrTheWholeNew) {
  const Bytes old = anyMarksFile();
  const Bytes fresh = startFile();
  int saveSteps = 0;
  {
    // A save without a cut comes first, to count the steps at which the power can fail. It must
    // also use up the stale new file.
    FlightOnMemoryFiles flight(old);
    flight.command({'S'});
    ASSERT_EQ(messageLine(flight.run), "SAVE DONE");
    EXPECT_EQ(flight.files().contents(kMarksFile), fresh);
    EXPECT_EQ(flight.files().names(), std::vector<std::string>{kMarksFile});
    saveSteps = flight.files().steps();
  }
  // Both ends are included: 0 cuts the power with no step done, saveSteps with all of them done.
  // Each cut gets a flight of its own, so one cannot affect the next.
  for (int cutAfter = 0; cutAfter <= saveSteps; ++cutAfter) {
    for (const auto& cut : kPowerCuts) {
      SCOPED_TRACE(std::string(cut.name) + " after step " + std::to_string(cutAfter));
      FlightOnMemoryFiles flight(old);
      flight.files().cutPowerAfter(cutAfter);
      flight.command({'S'});
      const bool saidDone = messageLine(flight.run) == "SAVE DONE";
      flight.files().restart(cut);
      const auto onDisk = flight.files().contents(kMarksFile);
      ASSERT_TRUE(onDisk.has_value());
      // The message is a promise: once it says done, the old file is no longer a right result.
      // Without it either whole file will do, but never a mix.
      if (saidDone) {
        EXPECT_EQ(*onDisk, fresh);
      } else {
        EXPECT_TRUE(*onDisk == old || *onDisk == fresh);
      }
      // The stale new file is never what a load reads.
      flight.command({'L'});
      EXPECT_EQ(messageLine(flight.run), "LOAD DONE");
      // This holds for the old bytes too, because anyMarksFile avoids exponent 0 and so each value
      // encodes back to its own bytes.
      EXPECT_EQ(flight.marks(), *onDisk);
    }
  }
}

}  // namespace
}  // namespace norvane
