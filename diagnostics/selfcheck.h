// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <ostream>

namespace tessellon {

// Runs the monitor identification chain once on a database of its own and writes what it
// finds to `stream`: every display device, whether the monitor records could be loaded,
// every loaded monitor, and three fixed look-ups with their verdicts. Never touches the
// process-wide database nor the stream's formatting state. Returns the number of display
// devices it listed, so that a caller can tell a machine without any.
std::size_t runSelfCheck(std::ostream &stream);

} // namespace tessellon
