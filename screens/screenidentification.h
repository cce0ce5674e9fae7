// SPDX-License-Identifier: MIT
#pragma once

#include "monitordatabase.h"

class QScreen;

namespace tessellon {

// The process-wide database, created and filled from the device registry on the first call.
// The first call must not run on two threads at once.
MonitorDatabase &monitorDatabase();

// The record of the monitor showing `screen`, or emptyMonitorRecord.
const MonitorRecord &identifyMonitor(QScreen *screen);

} // namespace tessellon
