// Files in memory with a disk behind them, for power cuts: what the program writes is seen at
// once, as the system's cache shows it, but reaches the "disk" only when synced (a file's bytes
// by RecordFile::sync, the names of a folder by syncFolderOf). A power cut can come after any
// step; when the power is back, whatever was never synced is lost, or reached the disk anyway,
// as the cut chooses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace norvane::test_support {

class MemoryFiles final : public FileService {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // What of the unsynced changes a power cut lets reach the disk: a system may write a rename
  // before the bytes of the file renamed, or the bytes before the rename.
  struct PowerCut {
    const char* name;
    bool keepsFolderChanges;
    bool keepsData;
  };

  // A file as it already stands on the disk, synced.
  void put(const std::string& name, Bytes bytes) {
    auto file = std::make_shared<File>(File{bytes, bytes});
    folder_[name] = file;
    keptFolder_[name] = file;
  }

  // The file as the program sees it now; nothing when there is none.
  std::optional<Bytes> contents(const std::string& name) const {
    const auto found = folder_.find(name);
    if (found == folder_.end()) return std::nullopt;
    return found->second->seen;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& [name, file] : folder_)
      found.push_back(name);
    return found;
  }

  // The steps taken so far: every create, write, sync, close, replace, remove and folder sync.
  int steps() const { return steps_; }

  // After `steps` steps the power goes: nothing the program asks for happens any more, and each
  // call fails.
  void cutPowerAfter(int steps) { cutAfter_ = steps; }

  // The power is back: what was never synced is lost unless `cut` lets it through.
  void restart(const PowerCut& cut) {
    if (cut.keepsFolderChanges) {
      keptFolder_ = folder_;
    } else {
      folder_ = keptFolder_;
    }
    for (const auto& [name, file] : folder_) {
      if (cut.keepsData) {
        file->kept = file->seen;
      } else {
        file->seen = file->kept;
      }
    }
    cutAfter_.reset();
  }

  std::unique_ptr<RecordFile> openRead(const std::string& name, std::size_t recordSize) override {
    const auto found = folder_.find(name);
    if (powerIsOff() || found == folder_.end() || recordSize == 0) return nullptr;
    return std::make_unique<MemoryFile>(*this, found->second, recordSize);
  }

  std::unique_ptr<RecordFile> create(const std::string& name, std::size_t recordSize) override {
    if (!step() || recordSize == 0) return nullptr;
    // An existing file is emptied in place, as the system does: it is still the same file.
    auto& file = folder_[name];
    if (file == nullptr) file = std::make_shared<File>();
    file->seen.clear();
    return std::make_unique<MemoryFile>(*this, file, recordSize);
  }

  bool replace(const std::string& from, const std::string& to) override {
    const auto found = folder_.find(from);
    if (!step() || found == folder_.end()) return false;
    folder_[to] = found->second;
    folder_.erase(from);
    return true;
  }

  bool remove(const std::string& name) override { return step() && folder_.erase(name) == 1; }

  bool syncFolderOf(const std::string&) override {
    if (!step()) return false;
    keptFolder_ = folder_;
    return true;
  }

  std::string currentFolder() override { return "memory"; }

 private:
  struct File {
    Bytes seen;  // as the program reads it
    Bytes kept;  // as it stands on the disk
  };

  class MemoryFile final : public RecordFile {
   public:
    MemoryFile(MemoryFiles& files, std::shared_ptr<File> file, std::size_t recordSize)
        : files_(files), file_(std::move(file)), recordSize_(recordSize) {}

    bool read(std::span<std::uint8_t> record) override {
      const Bytes& bytes = file_->seen;
      if (files_.powerIsOff() || record.size() != recordSize_ || at_ + record.size() > bytes.size())
        return false;
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at_), record.size(), record.begin());
      at_ += record.size();
      return true;
    }
    bool write(std::span<const std::uint8_t> record) override {
      if (!files_.step() || record.size() != recordSize_) return false;
      Bytes& bytes = file_->seen;
      if (bytes.size() < at_ + record.size()) bytes.resize(at_ + record.size());
      std::copy(record.begin(), record.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at_));
      at_ += record.size();
      return true;
    }
    std::int64_t position() override { return static_cast<std::int64_t>(at_ / recordSize_); }
    bool seek(std::int64_t record) override {
      if (files_.powerIsOff() || record < 0 ||
          static_cast<std::size_t>(record) * recordSize_ > file_->seen.size())
        return false;
      at_ = static_cast<std::size_t>(record) * recordSize_;
      return true;
    }
    bool sync() override {
      if (!files_.step()) return false;
      file_->kept = file_->seen;
      return true;
    }
    bool close() override { return files_.step(); }

   private:
    MemoryFiles& files_;
    std::shared_ptr<File> file_;
    std::size_t recordSize_;
    std::size_t at_ = 0;
  };

  bool powerIsOff() const { return cutAfter_.has_value() && steps_ >= *cutAfter_; }

  // Counts one step that changes something; false, and nothing happens, once the power is off.
  bool step() {
    if (powerIsOff()) return false;
    ++steps_;
    return true;
  }

  std::map<std::string, std::shared_ptr<File>> folder_;      // as the program sees it
  std::map<std::string, std::shared_ptr<File>> keptFolder_;  // as it stands on the disk
  int steps_ = 0;
  std::optional<int> cutAfter_;
};

}  // namespace norvane::test_support
