// The program's folder in the browser: files live in memory while the page runs and are
// written to the browser's storage (IndexedDB) whenever a file written is closed, replaced or
// removed. Each write-back is one storage transaction, so a page closed in the middle of one
// keeps the whole state before it or the whole state after it.
#pragma once

#include <memory>

#include "platform/files.h"

namespace norvane {

// `folder` is the in-memory copy the page loaded from storage before the program started. When
// the browser refused storage, nothing can be written: creating a file fails as on a full disk.
std::unique_ptr<FileService> keepInBrowserStorage(std::unique_ptr<FileService> folder);

}  // namespace norvane
