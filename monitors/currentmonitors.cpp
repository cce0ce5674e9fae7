// SPDX-License-Identifier: MIT
#include "currentmonitors.h"

#include "edidcollection.h"

#include <utility>

namespace tessellon {

const MonitorRecord &CurrentMonitors::lookup(const std::string &pnpId, std::uint64_t screensChange)
{
    const MonitorRecord &stored = m_devices.byPnpId().lookup(pnpId);
    if (&stored != &emptyMonitorRecord || pnpId.empty())
        return stored;
    collect(screensChange);
    return m_devices.byPnpId().lookup(pnpId);
}

const MonitorRecord &CurrentMonitors::lookup(const MonitorDeviceId &monitor,
                                             std::uint64_t screensChange)
{
    if (!monitor.pnpId.empty() || !monitor.driverKey.empty())
        collect(screensChange);
    return m_devices.lookup(monitor);
}

void CurrentMonitors::collect(std::uint64_t screensChange)
{
    if (m_collected && m_collectedAt == screensChange)
        return;
    // A fresh collection: a record that the registry no longer holds goes, and if the
    // collection runs out of memory the records collected before stay as they were.
    MonitorDevices collected;
    collectMonitorDevices(collected);
    m_devices = std::move(collected);
    m_collected = true;
    m_collectedAt = screensChange;
}

} // namespace tessellon
