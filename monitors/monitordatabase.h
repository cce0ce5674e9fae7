// SPDX-License-Identifier: MIT
#pragma once

#include "monitorrecord.h"

#include <cstddef>
#include <map>
#include <string>

namespace tessellon {

// The empty record, every byte zero, handed out for every miss. Never written.
extern const MonitorRecord emptyMonitorRecord;

// Monitor records by PnP ID ("SAM04EA"), in byte-wise key order. A stored record stays at
// its address until the database is cleared or destroyed. No lock of its own: reads may run
// side by side, writes must not overlap any other use.
class MonitorDatabase
{
public:
    // The stored record, or emptyMonitorRecord. Never inserts.
    const MonitorRecord &lookup(const std::string &pnpId) const;
    // The stored record; an all-zero one is inserted first when there is none.
    MonitorRecord &recordFor(const std::string &pnpId);
    // Copies `record` in under `pnpId`, replacing what was there.
    MonitorRecord &store(const std::string &pnpId, const MonitorRecord &record);
    std::size_t size() const;
    // The record at `position` in ascending key order, or emptyMonitorRecord past the end.
    const MonitorRecord &recordAt(std::size_t position) const;
    void clear();

private:
    // std::string compares as unsigned bytes, the shorter of two prefixes first.
    std::map<std::string, MonitorRecord> m_records;
};

} // namespace tessellon
