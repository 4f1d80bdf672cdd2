// The command source of the demonstration: DEMO.NRV, read one byte at a time.
#pragma once

#include "sim/run.h"

namespace norvane {

// True when a command is due in this pass. Also polls the real keyboard for ESC.
bool pollScript(Run& run);
// Reads the next item into commandCode (255 after a caption, which it shows).
void readCommand(Run& run);
// True once no further item can come: DEMO.NRV missing, unreadable or read to its end.
bool scriptExhausted(const Run& run);
// The caption and the line on stderr that say the demonstration has no script.
void reportMissingScript(Run& run);

}  // namespace norvane
