// Files that survive a power cut: a file replaced whole is the complete old one or the complete
// new one afterwards, and a log that grows by lines loses at most the line being written, which
// the reader then skips. Every folder made for them, and every name made in a folder, is on the
// disk before the write is called kept.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// What a durable write achieved.
enum class Kept {
  Yes,          // on the disk
  No,           // not written: what was there before is still there
  NotKnownSafe  // in place, but the disk did not confirm it: a power cut may still lose it
};

// Replaces `path` with `bytes`: makes its folder when missing, writes a temporary file of a name
// no other process can take (created exclusively beside `path`), syncs it, renames it over
// `path` and syncs the folder of `path`. On failure `error` says why; the old file is kept and
// the temporary one removed, unless only the last step failed (Kept::NotKnownSafe).
Kept replaceFileDurably(const std::filesystem::path& path, std::string_view bytes,
                        std::string& error);

// Creates `path` empty, only when no file of that name exists (false then, or with `error` when
// it cannot be made), and syncs its folder: a name taken for good, even by another process.
bool createExclusively(const std::filesystem::path& path, std::string& error);

// Removes what a cut left in `folder`: the temporary files of replaceFileDurably whose process
// is gone (and those of the fixed ".new" name earlier versions used). Only those of the file
// named `of` when it is given.
void removeAbandonedTemporaries(const std::filesystem::path& folder, std::string_view of = {});

// Appends `line` and a newline in one write and syncs it, creating the file (and its folders)
// when needed; a line torn by an earlier cut is ended first, so the new one stays whole. The
// file is locked against other writers meanwhile. A write or sync that fails is cut back off
// the file, so that Kept::No is true; when that too fails, Kept::NotKnownSafe. The line must
// not hold a newline of its own.
Kept appendLineDurably(const std::filesystem::path& path, std::string_view line,
                       std::string& error);

// Reads a file that grows by lines, each time from where the last read ended: what was read
// once is never read again while the file only grows.
class GrowingFileReader {
 public:
  explicit GrowingFileReader(std::filesystem::path path) : path_(std::move(path)) {}

  struct Status {
    std::string error;  // why the file cannot be read; a missing file is no error
  };

  // Hands `eachLine` the whole lines added since the last call (every line at the first),
  // without their newlines. When the file was replaced or cut shorter since, `restart` comes
  // first, and the lines are the whole file's again. A torn last line is left for a later call,
  // where it may have been completed. Nothing is read while the file has not changed.
  Status readNew(const std::function<void(std::string_view)>& eachLine,
                 const std::function<void()>& restart);

  // Whether the file ended inside a line at the last read.
  bool endsInsideLine() const { return tornBytes_ > 0; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::uint64_t end_ = 0;  // where the whole lines read so far end
  std::uint64_t tornBytes_ = 0;
};

// Reads the whole file into `bytes`; false with `error` (the reason, as the system gives it)
// when it cannot be opened or read. A folder is not a file.
bool readWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

// Asks the disk to keep the folder that holds `path` as it is now, so that a file created,
// renamed or removed there stays so after a power cut.
bool syncFolderOf(const std::filesystem::path& path);

// Creates `folder` and its parents when missing, each one kept in its own parent on the disk;
// false with `error` when that fails.
bool makeFolders(const std::filesystem::path& folder, std::string& error);

// Where the user's own files of Norvane live: $XDG_DATA_HOME/norvane, or
// $HOME/.local/share/norvane; empty when neither variable gives an absolute folder.
std::filesystem::path userDataFolder(const std::function<const char*(const char*)>& getenv);

}  // namespace norvane
