// SPDX-License-Identifier: MIT
#pragma once

#include "displaydevices.h"
#include "monitordatabase.h"

#include <vector>

class QScreen;

namespace tessellon {

// The process-wide database of 1.0, created and filled from the device registry on the first
// call, and kept: its records stay where they are. The first call must not run on two threads
// at once.
MonitorDatabase &monitorDatabase();

// One identification of screens, as 1.0 makes it: the display devices as they are when it is
// made, walked once however many screens it identifies, each screen's monitor looked up in
// monitorDatabase().
class ScreenIdentification
{
public:
    ScreenIdentification();

    // The record of the monitor showing `screen`, or emptyMonitorRecord.
    const MonitorRecord &identify(const QScreen *screen) const;

private:
    std::vector<DisplayDeviceRecord> m_displays;
};

} // namespace tessellon
