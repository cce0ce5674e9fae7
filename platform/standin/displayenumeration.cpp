// SPDX-License-Identifier: MIT
// EnumDisplayDevicesA of the stand-in, over the display outputs of the device model. The
// outputs are taken afresh when an enumeration of outputs starts (no device name, index 0);
// every other call answers from that snapshot, so that one enumeration sees one consistent
// list, as the window system gives it.

#include "machine.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tessellon::standin {

namespace {

std::mutex displayMutex;
std::optional<std::vector<DisplayOutput>> outputs; // guarded by displayMutex

// The window system's texts are NUL-terminated within their fields: longer ones are cut.
template <std::size_t N> void setField(CHAR (&field)[N], const std::string &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N - 1);
}

template <std::size_t N> std::string fieldText(const std::string &text)
{
    return text.substr(0, N - 1);
}

// Fills only the members that `cb` says the caller's structure has; DeviceID and DeviceKey
// came later than the others and may be missing from a smaller one.
void fill(DISPLAY_DEVICEA &device, const std::string &name, const std::string &string, DWORD flags,
          const std::string &id, bool writesId = true)
{
    setField(device.DeviceName, name);
    setField(device.DeviceString, string);
    device.StateFlags = flags;
    if (writesId && device.cb >= offsetof(DISPLAY_DEVICEA, DeviceKey))
        setField(device.DeviceID, id);
    if (device.cb >= sizeof(DISPLAY_DEVICEA))
        setField(device.DeviceKey, std::string());
}

} // namespace

} // namespace tessellon::standin

using namespace tessellon::standin;

// dwFlags is not looked at: the model holds the device IDs that flags 0 gives.
BOOL EnumDisplayDevicesA(LPCSTR lpDevice, DWORD iDevNum, PDISPLAY_DEVICEA lpDisplayDevice, DWORD)
{
    machine().answered(Win32Call::EnumDisplayDevices);
    const std::lock_guard lock(displayMutex);
    if (!lpDisplayDevice || lpDisplayDevice->cb < offsetof(DISPLAY_DEVICEA, DeviceID))
        return FALSE;
    if (!outputs || (!lpDevice && iDevNum == 0))
        outputs = machine().deviceModel().outputs;

    if (!lpDevice) {
        if (iDevNum >= outputs->size())
            return FALSE;
        const DisplayOutput &output = (*outputs)[iDevNum];
        fill(*lpDisplayDevice, output.deviceName, output.deviceString, output.stateFlags, {});
        return TRUE;
    }
    // Monitors are asked for by the output's DeviceName, as this call gave it: cut to its field.
    const std::string_view outputName(lpDevice);
    for (const DisplayOutput &output : *outputs) {
        if (fieldText<sizeof(DISPLAY_DEVICEA::DeviceName)>(output.deviceName) != outputName)
            continue;
        if (iDevNum >= output.monitors.size())
            return FALSE;
        const DisplayMonitor &monitor = output.monitors[iDevNum];
        fill(*lpDisplayDevice, monitor.deviceName, monitor.deviceString, monitor.stateFlags,
             monitor.deviceId, monitor.writesDeviceId);
        return TRUE;
    }
    return FALSE;
}
