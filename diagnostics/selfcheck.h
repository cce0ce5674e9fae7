// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <ostream>

namespace tessellon {

// Runs the monitor identification chain once on a database of its own and writes what it
// finds to `stream`: every display device, whether the monitor records could be loaded,
// every loaded monitor, and three fixed look-ups with their verdicts. Never touches the
// process-wide database nor the stream's formatting state.
void runSelfCheck(std::ostream &stream);

// runSelfCheck, returning how many display device reports it wrote, so that a caller can tell
// an empty machine without enumerating again.
std::size_t runSelfCheckCountingDevices(std::ostream &stream);

} // namespace tessellon
