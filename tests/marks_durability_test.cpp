// The marks saved by the installed nrvdemo, started from another folder, as a failing disk meets
// the save: each write, sync and rename made to fail in turn under strace. The marks live in the
// user's data folder, and that folder, not the current one, is the one synced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/process_run.h"
#include "tests/support/strace_run.h"
#include "tests/support/temp_folder.h"

namespace norvane {
namespace {

using test_support::ProcessResult;
using test_support::Trace;

// A call named in a failing step must be listed here; otherwise the trace holds none of it and
// there is no count to aim the fault with.
constexpr const char* kTracedCalls = "write,fsync,fdatasync,rename";

// An installed nrvdemo whose lesson saves the marks and quits, run from a folder of its own.
class InstalledMarks : public ::testing::Test {
 protected:
  InstalledMarks() {
    std::filesystem::create_directories(program().parent_path());
    std::filesystem::copy_file(NORVANE_NRVDEMO, program());
    // The lesson goes under the same prefix as the program. The XDG folders that save() names do
    // not hold it, so it is not found through them.
    write(root_.path() / "prefix" / "share" / "norvane" / "DEMO.NRV", {'S', 27});
    std::filesystem::create_directories(here());
  }

  std::filesystem::path program() const { return root_.path() / "prefix" / "bin" / "nrvdemo"; }
  std::filesystem::path here() const { return root_.path() / "here"; }
  std::filesystem::path marksFolder() const { return root_.path() / "data" / "norvane"; }
  std::filesystem::path marks() const { return marksFolder() / "NRV17.MRK"; }
  std::filesystem::path traceFile() const { return root_.path() / "trace.txt"; }

  static void write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Runs the program once under strace. XDG_DATA_HOME points into root_, so the marks of the user
  // running the tests are left alone.
  ProcessResult save(const std::string& inject = "") const {
    return test_support::runInFolder(
        here(), "env XDG_DATA_HOME='" + (root_.path() / "data").string() + "' XDG_DATA_DIRS='" +
                    (root_.path() / "none").string() +
                    "' NORVANE_VIDEO=headless NORVANE_KEYS='100:ENTER' " +
                    test_support::underStrace(traceFile(), kTracedCalls, inject) + "'" +
                    program().string() + "'");
  }

  std::vector<std::string> marksFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(marksFolder()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  test_support::TempFolder root_{"installed-marks"};
};

TEST_F(InstalledMarks, TheSaveSyncsTheMarksOwnFolderAfterItsRename) {
  if (!test_support::straceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const ProcessResult r = save();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // 8 marks of 7 values at 6 bytes each: 8 * 42 = 336.
  EXPECT_EQ(std::filesystem::file_size(marks()), 336u);
  const Trace trace(test_support::slurp(traceFile()));
  // A rename is durable once its folder is synced, so an fsync of the folder before the rename
  // would not do.
  EXPECT_GT(
      trace.occurrenceAfter("fsync", "<" + marksFolder().string() + ">", "rename", "NRV17.MRK"), 0)
      << test_support::slurp(traceFile());
  EXPECT_EQ(trace.occurrence("fsync", "<" + here().string() + ">"), 0)
      << "the current folder holds no marks";
}

// One call of a save to fail, and whether the new marks are in place afterwards. With afterRename
// set, the marks folder is looked for and part is not read, as that path is known only at run
// time.
struct FailedStep {
  const char* name;
  const char* call;
  const char* part;
  bool afterRename;
  const char* error;
  bool newMarksInPlace;
};

void PrintTo(const FailedStep& step, std::ostream* out) {
  *out << step.name;
}

class InstalledMarksFault : public InstalledMarks,
                            public ::testing::WithParamInterface<FailedStep> {};

TEST_P(InstalledMarksFault, KeepsTheOldMarksUnlessOnlyTheFolderSyncFailed) {
  if (!test_support::straceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const FailedStep& step = GetParam();
  const std::string old(336, '\x5A');
  write(marks(), old);
  ASSERT_EQ(save().exitCode, 0);
  const Trace first(test_support::slurp(traceFile()));
  const std::string part =
      step.afterRename ? "<" + marksFolder().string() + ">" : std::string(step.part);
  // strace counts the calls of one name, so n is the wanted call's place among them. If the third
  // write is the first to the new file, n is 3 and the fault is write:error=ENOSPC:when=3.
  const int n = step.afterRename ? first.occurrenceAfter(step.call, part, "rename", "NRV17.MRK")
                                 : first.occurrence(step.call, part);
  ASSERT_GT(n, 0);
  // The run without a fault replaced the old marks. They are put back so that the second run
  // starts from the same files and its result can be compared with them.
  write(marks(), old);

  const ProcessResult r =
      save(std::string(step.call) + ":error=" + step.error + ":when=" + std::to_string(n));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const Trace faulted(test_support::slurp(traceFile()));
  // One fault, on the expected path, shows that the count from the first run still held for the
  // second.
  ASSERT_EQ(faulted.injected().size(), 1u);
  EXPECT_NE(faulted.injected().front().find(part), std::string::npos);
  const std::string kept = test_support::slurp(marks());
  EXPECT_EQ(kept.size(), 336u);
  // A failed folder sync comes after the rename, too late to keep the old marks; the other steps
  // fail while these are still in place.
  EXPECT_EQ(kept != old, step.newMarksInPlace);
  EXPECT_EQ(marksFolderNames(), std::vector<std::string>{"NRV17.MRK"}) << "no temporary left";
}

INSTANTIATE_TEST_SUITE_P(
    UnderStrace, InstalledMarksFault,
    ::testing::Values(FailedStep{"Write", "write", "NRV17.MRK.new-", false, "ENOSPC", false},
                      FailedStep{"Sync", "fsync", "NRV17.MRK.new-", false, "EIO", false},
                      FailedStep{"Rename", "rename", "NRV17.MRK.new-", false, "EIO", false},
                      FailedStep{"FolderSync", "fsync", "", true, "EIO", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace norvane
