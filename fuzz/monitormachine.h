// SPDX-License-Identifier: MIT
#pragma once

// A machine of monitors of a few models, as the monitor snapshot fuzzer reads it: every fact
// that tells one monitor from another is chosen by the input and known here, so that the
// fuzzer can say, without the code under test, which monitor each output must show. The seed
// writer writes the same layout.

#include "fuzzstream.h"

#include "standin/devicemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessellon::fuzz {

struct MachineModel
{
    std::uint8_t id[2];    // EDID bytes 8-9
    std::uint16_t product; // EDID bytes 10-11
    const char *pnpId;     // as written out by hand, not computed
    const char *name;      // the monitor name descriptor
};

// Three models of the registry, and a fourth that no device holds.
inline constexpr MachineModel MachineModels[] = {
    {{0x10, 0xAC}, 0xA0C4, "DELA0C4", "DELL U2410"},
    {{0x4C, 0x2D}, 0x04EA, "SAM04EA", "SyncMaster"},
    {{0x04, 0x72}, 0x0001, "ACR0001", "Acer AL1916"},
    {{0x47, 0x51}, 0x0101, "QZQ0101", "Unknown"},
};
inline constexpr std::size_t RegistryModels = 3;
inline constexpr std::size_t DriverKeys = 4; // instances 0000 to 0003; a higher choice: none

struct MachineDevice
{
    enum Edid : std::uint8_t
    {
        Valid,
        BadChecksum,
        NoValue,
        KeyWontOpen,
    };
    std::uint8_t edid = Valid;
    std::uint8_t model = 0;   // into the first RegistryModels of MachineModels
    std::uint32_t serial = 0; // EDID bytes 12-15
    std::uint8_t key = 0;     // its driver key's instance, none from DriverKeys on
    bool upperCaseKey = false;
};

struct MachineOutput
{
    bool active = true;
    std::uint8_t model = 0; // the PnP ID its DeviceID carries, into MachineModels
    std::uint8_t key = 0;   // the driver key its DeviceID carries, none from DriverKeys on
};

struct Machine
{
    bool deviceSetAvailable = true;
    std::vector<MachineDevice> devices;
    std::vector<MachineOutput> outputs; // named "DP-1", "DP-2", ...
};

Machine readMachine(FuzzReader &in);
void writeMachine(FuzzWriter &out, const Machine &machine);

// The driver key of instance `key`, "" from DriverKeys on.
std::string machineDriverKey(std::uint8_t key);
// The EDID block of `device`, checksum and all (a wrong one for BadChecksum).
std::vector<std::uint8_t> machineEdid(const MachineDevice &device);
std::string machineOutputName(std::size_t index);
standin::DeviceModel deviceModelOf(const Machine &machine);

} // namespace tessellon::fuzz
