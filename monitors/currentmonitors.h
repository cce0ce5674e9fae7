// SPDX-License-Identifier: MIT
#pragma once

#include "monitordevices.h"

#include <cstdint>
#include <string>

namespace tessellon {

// The monitor records as the device registry holds them now, for identifications that follow
// the screens as they come and go. The records are collected on the first miss, and again on
// a miss after the screens have changed, at most once per change: a monitor plugged in later
// is found, and a monitor that the registry never knows costs one collection per change, not
// one per look-up. The caller numbers the changes of the screens; nothing here knows of Qt.
class CurrentMonitors
{
public:
    // The record stored under `pnpId`, or emptyMonitorRecord. `screensChange` is the number of
    // the screens' latest change; an empty `pnpId` (no monitor on the output) never collects.
    // The reference is valid until the next lookup, which may collect afresh.
    const MonitorRecord &lookup(const std::string &pnpId, std::uint64_t screensChange);

    // The record of the monitor device `monitor` (MonitorDevices::lookup) among the records as
    // the registry holds them at `screensChange`: collected on the first look-up of each change,
    // hit or miss, since a monitor of the same model swapped onto a device's port keeps the
    // device (and its driver key) and only the device's EDID tells it from the one before. An
    // output without a monitor never collects.
    const MonitorRecord &lookup(const MonitorDeviceId &monitor, std::uint64_t screensChange);

private:
    // Collects afresh unless the records were collected at `screensChange` already.
    void collect(std::uint64_t screensChange);

    MonitorDevices m_devices;
    bool m_collected = false;
    std::uint64_t m_collectedAt = 0; // the change at which the records were collected last
};

} // namespace tessellon
