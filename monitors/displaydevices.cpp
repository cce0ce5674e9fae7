// SPDX-License-Identifier: MIT
#include "displaydevices.h"

#include <algorithm>
#include <cstring>

namespace tessellon {

namespace {

// Within a monitor's DeviceID, MONITOR\SAM04EA\{4d36e96e-...}\0001, the PnP ID's place.
constexpr std::size_t PnpIdOffset = 8;
constexpr std::size_t PnpIdLength = 7;

// The length of the text in a field of `size` bytes that need not hold a NUL.
std::size_t textLength(const char *text, std::size_t size)
{
    return static_cast<std::size_t>(std::find(text, text + size, '\0') - text);
}

// Copies at most `length` bytes of `source`, and none past its NUL or its `sourceSize`, to
// the start of `target`, which is zero; the last byte of `target` is never written, so the
// text stays NUL-terminated within its field.
template <std::size_t N>
void copyText(char (&target)[N], const char *source, std::size_t sourceSize,
              std::size_t length = N - 1)
{
    const std::size_t count = std::min({length, N - 1, textLength(source, sourceSize)});
    std::memcpy(target, source, count);
}

} // namespace

DisplayDeviceRecord makeDisplayDeviceRecord(const DISPLAY_DEVICEA &output,
                                            const DISPLAY_DEVICEA *monitor)
{
    DisplayDeviceRecord record = {};
    if (monitor) {
        // An ID shorter than 15 characters gives what it has from position 8 on, if anything;
        // nothing past its NUL is taken.
        const std::size_t idLength = textLength(monitor->DeviceID, sizeof monitor->DeviceID);
        if (idLength > PnpIdOffset) {
            const char *id = monitor->DeviceID;
            copyText(record.pnpId, id + PnpIdOffset, idLength - PnpIdOffset, PnpIdLength);
            // After the backslash that ends the PnP ID, whatever its length (Wine's monitor
            // without EDID is MONITOR\Default_Monitor\{...}\0000).
            const char *end = id + idLength;
            const char *separator = std::find(id + PnpIdOffset, end, '\\');
            if (separator != end)
                copyText(record.driverKey, separator + 1,
                         static_cast<std::size_t>(end - separator - 1));
        }
        // What follows the output's name and one separator: "Monitor0" of
        // "\\.\DISPLAY1\Monitor0".
        const std::size_t skip =
            std::min(textLength(output.DeviceName, sizeof output.DeviceName) + 1,
                     sizeof monitor->DeviceName);
        copyText(record.monitorName, monitor->DeviceName + skip, sizeof monitor->DeviceName - skip);
        copyText(record.monitorString, monitor->DeviceString, sizeof monitor->DeviceString);
        record.monitorFlags = monitor->StateFlags;
    }
    copyText(record.displayName, output.DeviceName, sizeof output.DeviceName);
    copyText(record.displayString, output.DeviceString, sizeof output.DeviceString);
    record.displayFlags = output.StateFlags;
    return record;
}

namespace {

// Walks the outputs, each followed by its monitors (or by itself when it has none), and hands
// `take` each record in turn until it returns false or DisplayDeviceLimit records were made.
template <typename Take> void walkDisplayDevices(Take take)
{
    std::size_t count = 0;
    DISPLAY_DEVICEA output = {};
    output.cb = sizeof output;
    DISPLAY_DEVICEA monitor;
    // Cleared before each call: a driver that leaves a field unwritten (a monitor's DeviceID)
    // must not hand on the previous monitor's.
    const auto clearedMonitor = [&monitor]() -> DISPLAY_DEVICEA & {
        monitor = {};
        monitor.cb = sizeof monitor;
        return monitor;
    };
    for (DWORD outputIndex = 0; EnumDisplayDevicesA(nullptr, outputIndex, &output, 0);
         ++outputIndex) {
        DWORD monitorIndex = 0;
        for (; EnumDisplayDevicesA(output.DeviceName, monitorIndex, &clearedMonitor(), 0);
             ++monitorIndex) {
            if (count++ == DisplayDeviceLimit || !take(makeDisplayDeviceRecord(output, &monitor)))
                return;
        }
        if (monitorIndex == 0) {
            if (count++ == DisplayDeviceLimit || !take(makeDisplayDeviceRecord(output, nullptr)))
                return;
        }
    }
}

} // namespace

std::size_t enumerateDisplayDevices(DisplayDeviceRecord *records, std::size_t capacity)
{
    // Stops at once at the capacity: later monitors and outputs are not asked for.
    std::size_t count = 0;
    if (capacity == 0)
        return 0;
    walkDisplayDevices([&](const DisplayDeviceRecord &record) {
        records[count++] = record;
        return count < capacity;
    });
    return count;
}

std::vector<DisplayDeviceRecord> enumerateDisplayDevices()
{
    std::vector<DisplayDeviceRecord> records;
    walkDisplayDevices([&](const DisplayDeviceRecord &record) {
        records.push_back(record);
        return true;
    });
    return records;
}

bool showsActiveMonitor(const DisplayDeviceRecord &record, const char *displayName)
{
    // An empty name names no output.
    return *displayName && (record.monitorFlags & DISPLAY_DEVICE_ACTIVE) &&
           std::strcmp(record.displayName, displayName) == 0;
}

std::string findMonitorPnpId(const char *displayName)
{
    // An empty name names no output: nothing to walk for.
    if (!displayName || !*displayName)
        return {};
    std::string found;
    walkDisplayDevices([&](const DisplayDeviceRecord &record) {
        if (!showsActiveMonitor(record, displayName))
            return true;
        found = record.pnpId;
        return false;
    });
    return found;
}

std::string findMonitorPnpId(const std::vector<DisplayDeviceRecord> &records,
                             const char *displayName)
{
    if (!displayName)
        return {};
    const auto found =
        std::find_if(records.begin(), records.end(), [displayName](const DisplayDeviceRecord &r) {
            return showsActiveMonitor(r, displayName);
        });
    return found == records.end() ? std::string() : std::string(found->pnpId);
}

} // namespace tessellon
