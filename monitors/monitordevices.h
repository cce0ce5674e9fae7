// SPDX-License-Identifier: MIT
#pragma once

#include "monitordatabase.h"

#include <map>
#include <string>

namespace tessellon {

// Which monitor device the window system shows on an output: the PnP ID and the driver key
// that its DeviceID carries (MONITOR\SAM04EA\{4d36e96e-...}\0001: "SAM04EA" and
// "{4d36e96e-...}\0001"). Both empty for an output without an active monitor.
struct MonitorDeviceId
{
    std::string pnpId;
    std::string driverKey;
};

// Monitor records of each monitor device, under the device's driver key (SPDRP_DRIVER), so
// that two monitors of one model keep a record each; and by PnP ID, as MonitorDatabase keeps
// them (the device visited later wins), for devices whose key is unknown. No lock of its own.
class MonitorDevices
{
public:
    // Stores `record` by `pnpId`, and by `driverKey` unless that is empty.
    void store(const std::string &driverKey, const std::string &pnpId, const MonitorRecord &record);

    // The record of the device whose driver key is `monitor.driverKey` (letter case aside),
    // else the record stored by `monitor.pnpId`, else emptyMonitorRecord.
    const MonitorRecord &lookup(const MonitorDeviceId &monitor) const;

    const MonitorDatabase &byPnpId() const { return m_byPnpId; }

private:
    const MonitorRecord *findByDriverKey(const std::string &driverKey) const;

    MonitorDatabase m_byPnpId;
    std::map<std::string, MonitorRecord> m_byDriverKey; // keys in upper case
};

} // namespace tessellon
