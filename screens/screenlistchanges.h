// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace tessellon {

// How often the application's list of screens has changed (a screen added or removed, another
// screen made primary), counted process-wide from the first call on, so that everything that
// follows the screens can tell one change from the next. The first call (and the first after
// a new QGuiApplication) connects to QGuiApplication's screen signals; connections run in the
// order they were made, so call it before connecting to those signals yourself, and the count
// includes a change by the time your slot runs. GUI thread only.
std::uint64_t screenListChanges();

} // namespace tessellon
