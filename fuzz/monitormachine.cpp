// SPDX-License-Identifier: MIT
#include "monitormachine.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace tessellon::fuzz {

namespace {

// count() takes one byte modulo the limit plus one, so both limits also bind whoever fills a
// Machine by hand: nine devices would be written as 9 and read back as 0.
constexpr std::size_t MaxDevices = 8;
constexpr std::size_t MaxOutputs = 6;

} // namespace

// The order of the reads is the layout of the input, and writeMachine has to follow it field by
// field. Past the end of the input each read gives zero, so an empty input is an available device
// set with no devices and no outputs.
Machine readMachine(FuzzReader &in)
{
    Machine machine;
    machine.deviceSetAvailable = !in.flag();
    machine.devices.resize(in.count(MaxDevices));
    for (MachineDevice &device : machine.devices) {
        device.edid = in.byte() % 4;
        // The modulo stops at RegistryModels, so no device gets the fourth model, while an output
        // below may name it.
        device.model = in.byte() % RegistryModels;
        device.serial = in.word();
        // Five choices: 0 to 3 are driver key instances, 4 is a device without a driver key.
        device.key = in.byte() % (DriverKeys + 1);
        device.upperCaseKey = in.flag();
    }
    machine.outputs.resize(in.count(MaxOutputs));
    for (MachineOutput &output : machine.outputs) {
        output.active = !in.flag();
        output.model = in.byte() % std::size(MachineModels);
        output.key = in.byte() % (DriverKeys + 1);
    }
    return machine;
}

// Values go out as they are and the reader reduces them, so a machine comes back unchanged only
// when its fields are in range: a device with model 3 would be read back as model 0.
void writeMachine(FuzzWriter &out, const Machine &machine)
{
    out.flag(!machine.deviceSetAvailable);
    out.count(machine.devices.size());
    for (const MachineDevice &device : machine.devices) {
        out.byte(device.edid);
        out.byte(device.model);
        out.word(device.serial);
        out.byte(device.key);
        out.flag(device.upperCaseKey);
    }
    out.count(machine.outputs.size());
    for (const MachineOutput &output : machine.outputs) {
        out.flag(!output.active);
        out.byte(output.model);
        out.byte(output.key);
    }
}

std::string machineDriverKey(std::uint8_t key)
{
    // The bound also keeps the instance to one digit, which the "000" before it needs to make
    // four: key 2 ends in 0002.
    if (key >= DriverKeys)
        return {};
    return std::string("{4d36e96e-e325-11ce-bfc1-08002be10318}\\000") + char('0' + key);
}

std::vector<std::uint8_t> machineEdid(const MachineDevice &device)
{
    const MachineModel &model = MachineModels[device.model % RegistryModels];
    std::vector<std::uint8_t> edid(128, 0);
    const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), edid.begin());
    edid[8] = model.id[0];
    edid[9] = model.id[1];
    edid[10] = std::uint8_t(model.product);
    edid[11] = std::uint8_t(model.product >> 8);
    // Little-endian, as EDID stores it: serial 0x1111 becomes 11 11 00 00.
    for (int i = 0; i < 4; ++i)
        edid[12 + i] = std::uint8_t(device.serial >> (8 * i));
    edid[16] = 12; // week 12 of 2010
    edid[17] = 20;
    edid[18] = 1;
    edid[19] = 3;
    edid[20] = 0x80;
    // Descriptor 0: the monitor name.
    edid[57] = 0xFC;
    const std::string name = std::string(model.name) + '\n';
    // Descriptor 0 starts at byte 54, so its tag is byte 57 and its text bytes 59 to 71.
    // "SyncMaster" and its line feed take 11 of the 13, and two spaces fill the rest.
    for (std::size_t i = 0; i < 13; ++i)
        edid[59 + i] = i < name.size() ? std::uint8_t(name[i]) : ' ';
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < 127; ++i)
        sum = std::uint8_t(sum + edid[i]);
    // Makes the 128 bytes sum to 0 modulo 256, or to 1 for BadChecksum. A sum of 0 gives 0x100,
    // which the cast turns into 0. Every other byte must be set before this.
    edid[127] = std::uint8_t(0x100 - sum + (device.edid == MachineDevice::BadChecksum ? 1 : 0));
    return edid;
}

std::string machineOutputName(std::size_t index)
{
    return "DP-" + std::to_string(index + 1);
}

standin::DeviceModel deviceModelOf(const Machine &machine)
{
    standin::DeviceModel model;
    model.deviceSetAvailable = machine.deviceSetAvailable;
    for (const MachineDevice &device : machine.devices) {
        standin::MonitorDevice registered;
        registered.description = "Generic PnP Monitor";
        registered.driver = machineDriverKey(device.key);
        if (device.upperCaseKey)
            std::transform(
                registered.driver.begin(), registered.driver.end(), registered.driver.begin(),
                [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
        // KeyWontOpen keeps a good EDID value behind a key that doesn't open, while NoValue has a
        // key that opens but holds no EDID.
        registered.keyOpens = device.edid != MachineDevice::KeyWontOpen;
        if (device.edid != MachineDevice::NoValue)
            registered.values.push_back({"EDID", machineEdid(device)});
        model.monitorDevices.push_back(std::move(registered));
    }
    for (std::size_t i = 0; i < machine.outputs.size(); ++i) {
        const MachineOutput &output = machine.outputs[i];
        standin::DisplayMonitor monitor;
        monitor.deviceName = machineOutputName(i) + "\\Monitor0";
        monitor.deviceString = "Generic PnP Monitor";
        monitor.stateFlags = DISPLAY_DEVICE_ATTACHED | (output.active ? DISPLAY_DEVICE_ACTIVE : 0);
        const std::string key = machineDriverKey(output.key);
        // Model 0 with key 1 gives MONITOR\DELA0C4\, then the driver key ending in \0001; without
        // a key the text stops after the PnP ID, with no trailing backslash. The key keeps its
        // lower-case letters here even when the device's own was upper-cased. The model is used as
        // an index without a modulo, so it must be below 4.
        monitor.deviceId = std::string("MONITOR\\") + MachineModels[output.model].pnpId +
                           (key.empty() ? std::string() : '\\' + key);
        standin::DisplayOutput shown;
        shown.deviceName = machineOutputName(i);
        shown.deviceString = "Stand-in Graphics Adapter";
        shown.stateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
        shown.monitors.push_back(std::move(monitor));
        model.outputs.push_back(std::move(shown));
    }
    return model;
}

} // namespace tessellon::fuzz
