// SPDX-License-Identifier: MIT
#pragma once

#include "win32.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace tessellon {

// One pair of a display output and one monitor on it (or the output alone), as the window
// system lists them. Fixed-width NUL-terminated texts; the all-zero record is empty.
struct DisplayDeviceRecord
{
    char pnpId[8];              // the monitor's PnP ID, empty without a monitor
    char displayName[32];       // the output's DeviceName, e.g. "\\.\DISPLAY1"
    char monitorName[32];       // the monitor's DeviceName after the output's name and separator
    char displayString[32];     // the output's DeviceString, cut to 31 characters
    char monitorString[128];    // the monitor's DeviceString
    std::uint32_t displayFlags; // the output's DISPLAY_DEVICE_* state flags
    std::uint32_t monitorFlags; // the monitor's DISPLAY_DEVICE_ACTIVE / _ATTACHED flags
    // The monitor device's driver key, what its DeviceID has after the PnP ID and a backslash:
    // "{4d36e96e-e325-11ce-bfc1-08002be10318}\0001". Empty without a monitor.
    char driverKey[128];
};

static_assert(std::is_trivially_copyable_v<DisplayDeviceRecord>);

// The record of `output` with `monitor` on it; `monitor` null for an output without one.
DisplayDeviceRecord makeDisplayDeviceRecord(const DISPLAY_DEVICEA &output,
                                            const DISPLAY_DEVICEA *monitor);

// The most display device records that an enumeration lists, far beyond any machine: only a
// window system that never ends its list reaches it.
constexpr std::size_t DisplayDeviceLimit = 4096;

// Lists every output with its monitors through EnumDisplayDevicesA into `records`, at most
// `capacity` of them; returns the number written.
std::size_t enumerateDisplayDevices(DisplayDeviceRecord *records, std::size_t capacity);

// Lists every output with its monitors, however many (up to DisplayDeviceLimit).
std::vector<DisplayDeviceRecord> enumerateDisplayDevices();

// Whether `record` pairs the output named exactly `displayName` (letter case counts; "" names
// none) with an active monitor.
bool showsActiveMonitor(const DisplayDeviceRecord &record, const char *displayName);

// The PnP ID of the first active monitor on the output named exactly `displayName`, or "".
// Looks at every output and monitor, however many, and allocates only the result.
std::string findMonitorPnpId(const char *displayName);

// The same among `records`, as one enumeration listed them.
std::string findMonitorPnpId(const std::vector<DisplayDeviceRecord> &records,
                             const char *displayName);

} // namespace tessellon
