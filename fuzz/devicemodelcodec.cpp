// SPDX-License-Identifier: MIT
#include "devicemodelcodec.h"

#include <algorithm>
#include <iterator>

namespace tessellon::fuzz {

namespace {

using namespace standin;

// Enough devices, values and monitors to pass every limit of the code under test (the value
// search, the capacities of an enumeration) without making a run slow.
constexpr std::size_t MaxMonitorDevices = 15;
constexpr std::size_t MaxValues = 7;
constexpr std::size_t MaxOutputs = 15;
constexpr std::size_t MaxMonitors = 7;

// What RegEnumValueA may report for a value, by codes 1 to 5; 0 (also past the end of the
// input) and the rest of a byte's range mean success, so that most values read cleanly.
constexpr LONG ValueErrors[] = {ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS, ERROR_ACCESS_DENIED,
                                ERROR_INSUFFICIENT_BUFFER, ERROR_FILE_NOT_FOUND};

LONG readValueError(FuzzReader &in)
{
    const std::size_t code = in.byte();
    return code >= 1 && code <= std::size(ValueErrors) ? ValueErrors[code - 1] : ERROR_SUCCESS;
}

void writeValueError(FuzzWriter &out, LONG error)
{
    const auto *found = std::find(std::begin(ValueErrors), std::end(ValueErrors), error);
    out.byte(found == std::end(ValueErrors) ? 0
                                            : std::uint8_t(found - std::begin(ValueErrors) + 1));
}

} // namespace

void readMonitorDevices(FuzzReader &in, DeviceModel &model)
{
    model.deviceSetAvailable = !in.flag(); // a zero byte: the common case, a working set
    model.deviceListEnd = in.flag() ? ERROR_NOT_ENOUGH_MEMORY : ERROR_NO_MORE_ITEMS;
    model.monitorDevices.resize(in.count(MaxMonitorDevices));
    for (MonitorDevice &device : model.monitorDevices) {
        device.keyOpens = !in.flag();
        device.hasDescription = !in.flag();
        device.description = in.text();
        device.enumError = readValueError(in);
        device.values.resize(in.count(MaxValues));
        for (RegistryValue &value : device.values) {
            value.name = in.text();
            value.data = in.bytes();
            value.error = readValueError(in);
        }
    }
}

void writeMonitorDevices(FuzzWriter &out, const DeviceModel &model)
{
    out.flag(!model.deviceSetAvailable);
    out.flag(model.deviceListEnd != ERROR_NO_MORE_ITEMS);
    out.count(model.monitorDevices.size());
    for (const MonitorDevice &device : model.monitorDevices) {
        out.flag(!device.keyOpens);
        out.flag(!device.hasDescription);
        out.text(device.description);
        writeValueError(out, device.enumError);
        out.count(device.values.size());
        for (const RegistryValue &value : device.values) {
            out.text(value.name);
            out.bytes(value.data);
            writeValueError(out, value.error);
        }
    }
}

void readOutputs(FuzzReader &in, DeviceModel &model)
{
    model.outputs.resize(in.count(MaxOutputs));
    for (DisplayOutput &output : model.outputs) {
        output.deviceName = in.text();
        output.deviceString = in.text();
        output.stateFlags = in.word();
        output.monitors.resize(in.count(MaxMonitors));
        for (DisplayMonitor &monitor : output.monitors) {
            monitor.deviceName = in.text();
            monitor.deviceString = in.text();
            monitor.stateFlags = in.word();
            monitor.deviceId = in.text();
        }
    }
}

void writeOutputs(FuzzWriter &out, const DeviceModel &model)
{
    out.count(model.outputs.size());
    for (const DisplayOutput &output : model.outputs) {
        out.text(output.deviceName);
        out.text(output.deviceString);
        out.word(output.stateFlags);
        out.count(output.monitors.size());
        for (const DisplayMonitor &monitor : output.monitors) {
            out.text(monitor.deviceName);
            out.text(monitor.deviceString);
            out.word(monitor.stateFlags);
            out.text(monitor.deviceId);
        }
    }
}

} // namespace tessellon::fuzz
