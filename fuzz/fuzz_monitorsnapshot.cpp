// SPDX-License-Identifier: MIT
// The monitor snapshot over machines of a few monitor models (monitormachine.h): alike
// monitors, driver keys shared, missing or in other letter case, DeviceIDs whose key names a
// device of another model, broken or missing EDIDs, a device set that can't be obtained. The
// oracle knows each device's facts from the input alone: every output shows its own device's
// serial number, or the model's facts only, and never another unit's serial number; and the
// log's explanation of each match says what find found, and a driver key held by two.

#include "fuzzcheck.h"
#include "monitormachine.h"
#include "monitorsnapshot.h"
#include "standin/testing/setdevicemodel.h"

#include <cstring>
#include <string>
#include <vector>

using namespace tessellon;
using namespace tessellon::fuzz;

namespace {

bool sameKey(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

// The devices whose record the registry gives.
std::vector<const MachineDevice *> readable(const Machine &machine)
{
    std::vector<const MachineDevice *> devices;
    if (!machine.deviceSetAvailable)
        return devices;
    for (const MachineDevice &device : machine.devices) {
        if (device.edid == MachineDevice::Valid)
            devices.push_back(&device);
    }
    return devices;
}

void checkOutput(const Machine &machine, const MonitorSnapshot &snapshot, std::size_t index,
                 MonitorMatch match)
{
    const MachineOutput &output = machine.outputs[index];
    const std::optional<FoundMonitor> found =
        tessellon::find(snapshot, machineOutputName(index), match);
    const std::string why = explainMatch(snapshot, machineOutputName(index), match);
    const auto says = [&why](const char *text) { return why.find(text) != std::string::npos; };
    TESSELLON_FUZZ_CHECK(says(", matched by its driver key") ==
                         (found && found->by == FoundMonitor::By::Device));
    TESSELLON_FUZZ_CHECK(says(", matched by model only") ==
                         (found && found->by == FoundMonitor::By::PnpId));
    if (!output.active) {
        TESSELLON_FUZZ_CHECK(!found);
        return;
    }
    const std::string pnpId = MachineModels[output.model].pnpId;
    const std::string key = machineDriverKey(output.key);
    // Every present device carries its key, whether or not its EDID can be read.
    std::vector<const MachineDevice *> owners;
    if (machine.deviceSetAvailable && !key.empty()) {
        for (const MachineDevice &device : machine.devices) {
            if (sameKey(machineDriverKey(device.key), key))
                owners.push_back(&device);
        }
    }
    bool modelKnown = false;
    for (const MachineDevice *device : readable(machine))
        modelKnown = modelKnown || MachineModels[device->model].pnpId == pnpId;

    if (match == MonitorMatch::Device && owners.size() == 1 &&
        owners[0]->edid == MachineDevice::Valid && MachineModels[owners[0]->model].pnpId == pnpId) {
        // Its own device: that unit's serial number and date.
        TESSELLON_FUZZ_CHECK(found && found->by == FoundMonitor::By::Device);
        TESSELLON_FUZZ_CHECK(found->entry.record.serialNumber == owners[0]->serial);
        TESSELLON_FUZZ_CHECK(found->entry.record.manufactureYear == 2010);
        TESSELLON_FUZZ_CHECK(found->entry.record.manufactureWeek == 12);
        TESSELLON_FUZZ_CHECK(found->entry.edid == machineEdid(*owners[0]));
    } else if (modelKnown) {
        TESSELLON_FUZZ_CHECK(match != MonitorMatch::Device || owners.size() < 2 ||
                             says(" monitor devices"));
        // The model's facts, and no unit's.
        TESSELLON_FUZZ_CHECK(found && found->by == FoundMonitor::By::PnpId);
        TESSELLON_FUZZ_CHECK(found->entry.record.serialNumber == 0);
        TESSELLON_FUZZ_CHECK(found->entry.record.serialText[0] == '\0');
        TESSELLON_FUZZ_CHECK(found->entry.record.manufactureYear == 0);
        TESSELLON_FUZZ_CHECK(found->entry.record.manufactureWeek == 0);
    } else {
        TESSELLON_FUZZ_CHECK(!found);
        return;
    }
    TESSELLON_FUZZ_CHECK(found->entry.pnpId == pnpId);
    TESSELLON_FUZZ_CHECK(
        std::strcmp(found->entry.record.modelName, MachineModels[output.model].name) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzReader in(data, size);
    const Machine machine = readMachine(in);
    standin::setDeviceModel(deviceModelOf(machine));

    const MonitorSnapshot snapshot = takeMonitorSnapshot();
    TESSELLON_FUZZ_CHECK(snapshot.complete == machine.deviceSetAvailable);
    TESSELLON_FUZZ_CHECK(snapshot.monitors.size() ==
                         (machine.deviceSetAvailable ? machine.devices.size() : 0));
    for (std::size_t i = 0; i < machine.outputs.size(); ++i) {
        checkOutput(machine, snapshot, i, MonitorMatch::Device);
        checkOutput(machine, snapshot, i, MonitorMatch::PnpId);
    }
    TESSELLON_FUZZ_CHECK(!tessellon::find(snapshot, machineOutputName(machine.outputs.size()),
                                          MonitorMatch::Device));
    return 0;
}
