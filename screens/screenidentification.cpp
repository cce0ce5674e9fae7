// SPDX-License-Identifier: MIT
#include "screenidentification.h"

#include "edidcollection.h"

#include <QByteArray>
#include <QScreen>
#include <QString>

#include <memory>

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
    const QByteArray name = screen->name().toLatin1();
    return monitorDatabase().lookup(findMonitorPnpId(m_displays, name.constData()));
}

} // namespace tessellon
