// SPDX-License-Identifier: MIT
#include "monitordatabase.h"

#include <iterator>

namespace tessellon {

// Static storage is zero-initialised, padding included.
const MonitorRecord emptyMonitorRecord{};

const MonitorRecord &MonitorDatabase::lookup(const std::string &pnpId) const
{
    // The search gives the first key not less than `pnpId`, so a second comparison must tell a hit
    // from a neighbour: with only "SAM04EA" stored, "SAM0000" lands on it and is still a miss.
    const auto found = m_records.lower_bound(pnpId);
    if (found == m_records.end() || pnpId < found->first)
        return emptyMonitorRecord;
    return found->second;
}

MonitorRecord &MonitorDatabase::recordFor(const std::string &pnpId)
{
    auto found = m_records.lower_bound(pnpId);
    if (found != m_records.end() && !(pnpId < found->first))
        return found->second;
    // `found` is already the place where the new key belongs, so as a hint it spares a second
    // search.
    return m_records.emplace_hint(found, pnpId, emptyMonitorRecord)->second;
}

MonitorRecord &MonitorDatabase::store(const std::string &pnpId, const MonitorRecord &record)
{
    // The copy first: `record` may be a reference into this very database.
    const MonitorRecord copy = record;
    MonitorRecord &stored = recordFor(pnpId);
    stored = copy;
    return stored;
}

std::size_t MonitorDatabase::size() const
{
    return m_records.size();
}

const MonitorRecord &MonitorDatabase::recordAt(std::size_t position) const
{
    // Checked first, since stepping an iterator past the end is undefined.
    if (position >= m_records.size())
        return emptyMonitorRecord;
    // Map iterators advance one node at a time, so the cost grows with `position`.
    return std::next(m_records.begin(), static_cast<std::ptrdiff_t>(position))->second;
}

void MonitorDatabase::clear()
{
    // Ends every reference into the map that was handed out before; those to emptyMonitorRecord
    // stay good.
    m_records.clear();
}

} // namespace tessellon
