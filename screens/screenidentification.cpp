// SPDX-License-Identifier: MIT
#include "screenidentification.h"

#include "displaydevicename.h"
#include "displaydevices.h"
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

const MonitorRecord &identifyMonitor(QScreen *screen)
{
    // The database first: the first identification collects the records before any name is
    // read.
    const MonitorDatabase &database = monitorDatabase();
    const std::string name = displayDeviceName(*screen);
    return database.lookup(findMonitorPnpId(name.c_str()));
}

} // namespace tessellon
