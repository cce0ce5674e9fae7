// SPDX-License-Identifier: MIT
#pragma once

#include "monitordatabase.h"

#include <cstdint>

class QScreen;

namespace tessellon {

// The process-wide database, created and filled from the device registry on the first call.
// The first call must not run on two threads at once.
MonitorDatabase &monitorDatabase();

// The record of the monitor showing `screen`, or emptyMonitorRecord.
const MonitorRecord &identifyMonitor(QScreen *screen);

// The same from the records as the registry holds them now, for screens that follow Qt's: a
// process-wide set of records of its own, collected again when the monitor is missing and the
// screens changed since the last collection (`screensChange` numbers the screens' latest
// change). monitorDatabase() stays as it was filled. The reference is valid until the next
// call; the same thread rule holds.
const MonitorRecord &identifyCurrentMonitor(QScreen *screen, std::uint64_t screensChange);

// The same records, found by the monitor device on the screen's output (its driver key), so
// that two monitors of one model each get their own; by PnP ID where the key is not known.
const MonitorRecord &identifyCurrentMonitorDevice(QScreen *screen, std::uint64_t screensChange);

} // namespace tessellon
