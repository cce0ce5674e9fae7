// SPDX-License-Identifier: MIT
#include "screenidentification.h"

#include "displaydevicename.h"
#include "edidcollection.h"

#include <memory>
#include <string>

namespace tessellon {

MonitorDatabase &monitorDatabase()
{
    // The slot's set-up is thread-safe and its clean-up runs when the library is unloaded;
    // filling it is not guarded, so the first call must come from one thread.
    static std::unique_ptr<MonitorDatabase> slot;
    if (!slot) {
        slot = std::make_unique<MonitorDatabase>();
        // Failure leaves the database empty for good: every screen then stays unidentified.
        collectMonitorRecords(*slot);
    }
    return *slot;
}

ScreenIdentification::ScreenIdentification()
{
    // The database first: the first identification collects the records before the display
    // devices are walked.
    monitorDatabase();
    m_displays = enumerateDisplayDevices();
}

const MonitorRecord &ScreenIdentification::identify(const QScreen *screen) const
{
    const std::string name = displayDeviceName(*screen);
    return monitorDatabase().lookup(findMonitorPnpId(m_displays, name.c_str()));
}

} // namespace tessellon
