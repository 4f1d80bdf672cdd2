/*
 * Wraps an in-memory file folder so that its changes also reach the browser's storage. Reads go
 * straight to the wrapped folder, while a created file comes back inside a KeptRecordFile, whose
 * close triggers a write-back; replace and remove trigger one themselves. The page's
 * Module.norvane object must be in place before the first of these calls.
 */
#include "web_files.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, norvane_storage_kept, (), { return Module.norvane.storageKept ? 1 : 0; });
// The C++ caller is suspended until the page's promise settles, so the result comes back as from
// an ordinary call.
EM_ASYNC_JS(int, norvane_write_back, (), { return (await Module.norvane.writeBack()) ? 1 : 0; });
// clang-format on

namespace norvane {

namespace {

bool writeBack() {
  return norvane_write_back() != 0;
}

// A file being written: kept in storage once it is closed.
class KeptRecordFile final : public RecordFile {
 public:
  explicit KeptRecordFile(std::unique_ptr<RecordFile> file) : file_(std::move(file)) {}
  bool read(std::span<std::uint8_t> record) override { return file_->read(record); }
  bool write(std::span<const std::uint8_t> record) override { return file_->write(record); }
  std::int64_t position() override { return file_->position(); }
  bool seek(std::int64_t record) override { return file_->seek(record); }
  bool sync() override { return file_->sync(); }
  bool close() override {
    const bool closed = file_->close();
    // writeBack stands first so that it runs even when closing failed; the result is true only if
    // both succeeded.
    return writeBack() && closed;
  }

 private:
  std::unique_ptr<RecordFile> file_;
};

class BrowserStorageFiles final : public FileService {
 public:
  explicit BrowserStorageFiles(std::unique_ptr<FileService> folder) : folder_(std::move(folder)) {}

  std::unique_ptr<RecordFile> openRead(const std::string& name, std::size_t recordSize) override {
    return folder_->openRead(name, recordSize);
  }

  std::unique_ptr<RecordFile> create(const std::string& name, std::size_t recordSize) override {
    // Refused before the folder is touched, so no file is made that storage could not keep.
    if (norvane_storage_kept() == 0) return nullptr;
    std::unique_ptr<RecordFile> file = folder_->create(name, recordSize);
    if (file == nullptr) return nullptr;
    return std::make_unique<KeptRecordFile>(std::move(file));
  }

  bool replace(const std::string& from, const std::string& to) override {
    // A failed replace skips the write-back; a failed write-back gives false although the folder
    // in memory has already changed.
    return folder_->replace(from, to) && writeBack();
  }

  bool remove(const std::string& name) override { return folder_->remove(name) && writeBack(); }

  // The browser's disk is its storage: replace and remove have already waited until the
  // storage kept the folder as it now is.
  bool syncFolderOf(const std::string&) override { return true; }

  std::string currentFolder() override { return folder_->currentFolder(); }

 private:
  std::unique_ptr<FileService> folder_;
};

}  // namespace

std::unique_ptr<FileService> keepInBrowserStorage(std::unique_ptr<FileService> folder) {
  return std::make_unique<BrowserStorageFiles>(std::move(folder));
}

}  // namespace norvane
