// SPDX-License-Identifier: MIT
#include "currentmonitors.h"

#include "edidcollection.h"

#include <utility>

namespace tessellon {

const MonitorRecord &CurrentMonitors::lookup(const std::string &pnpId, std::uint64_t screensChange)
{
    const MonitorRecord &stored = m_database.lookup(pnpId);
    if (&stored != &emptyMonitorRecord || pnpId.empty() ||
        (m_collected && m_collectedAt == screensChange))
        return stored;

    // A fresh database: a record that the registry no longer holds goes, and if the
    // collection runs out of memory the records collected before stay as they were.
    MonitorDatabase collected;
    collectMonitorRecords(collected);
    m_database = std::move(collected);
    m_collected = true;
    m_collectedAt = screensChange;
    return m_database.lookup(pnpId);
}

} // namespace tessellon
