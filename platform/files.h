// Files of fixed-size records, in the current folder or in a folder of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace norvane {

class RecordFile {
 public:
  virtual ~RecordFile() = default;
  // Reads one whole record; false at the end of the file or when the record is cut short.
  virtual bool read(std::span<std::uint8_t> record) = 0;
  // Writes one record; false when it could not be written.
  virtual bool write(std::span<const std::uint8_t> record) = 0;
  // Position in records from the start.
  virtual std::int64_t position() = 0;
  virtual bool seek(std::int64_t record) = 0;
  // Asks the disk to keep everything written so far, so that a power cut cannot lose it; false
  // when that cannot be known. The file's name in its folder is kept by syncFolderOf.
  virtual bool sync() = 0;
  // Flushes and closes; false when anything written could not be kept.
  virtual bool close() = 0;
};

class FileService {
 public:
  virtual ~FileService() = default;
  // nullptr when the file cannot be opened.
  virtual std::unique_ptr<RecordFile> openRead(const std::string& name, std::size_t recordSize) = 0;
  // Creates or empties the file; nullptr when that fails.
  virtual std::unique_ptr<RecordFile> create(const std::string& name, std::size_t recordSize) = 0;
  // Puts `from` in the place of `to` in one step.
  virtual bool replace(const std::string& from, const std::string& to) = 0;
  virtual bool remove(const std::string& name) = 0;
  // Asks the disk to keep the folder that holds `name` as it is now (the files created,
  // replaced and removed there); false when that cannot be known.
  virtual bool syncFolderOf(const std::string& name) = 0;
  // Puts `bytes`, records of `recordSize`, in the place of the file `name` whole, so that after
  // a power cut it is the complete old file or the complete new one: the new bytes go to a file
  // beside it, synced, which then replaces it, and the folder is synced. False when the new file
  // is not known to be kept: the old one stays, or, when only the folder could not be synced,
  // the new one is in place but not known to be safe. This one gets there by the steps above,
  // through a temporary "NAME.new"; the disk's files do it by replaceFileDurably.
  virtual bool replaceWhole(const std::string& name, std::span<const std::uint8_t> bytes,
                            std::size_t recordSize);
  virtual std::string currentFolder() = 0;
};

// Files of the real file system. A name without a folder of its own is taken in `folder` (the
// current folder when empty), which is made, with its parents, when the first file is created.
std::unique_ptr<FileService> makeDiskFiles(std::filesystem::path folder = {});

}  // namespace norvane
