#include "run.h"

namespace norvane {

Run::~Run() = default;

}  // namespace norvane
