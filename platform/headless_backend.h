// The machine without a display: a virtual clock that only moves when time is asked to pass.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace norvane {

std::unique_ptr<Backend> makeHeadlessBackend();

}  // namespace norvane
