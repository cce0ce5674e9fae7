// SPDX-License-Identifier: MIT
#pragma once

#include "displaydevices.h"
#include "monitorrecord.h"
#include "physicalfacts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessellon {

// What a monitor device's "EDID" registry value gave.
enum class EdidStatus
{
    Decoded,       // a base block that decodes: the device has its record
    Missing,       // no "EDID" value (or no hardware key to hold one)
    Short,         // fewer bytes than one 128-byte block
    NoHeader,      // not starting with the EDID header
    WrongChecksum, // the base block's bytes don't sum to 0 modulo 256
    TooLarge,      // more bytes than the registry read takes
};

// One present monitor device as the device registry describes it. A device whose EDID can't be
// read or doesn't decode still carries its driver key: it has the empty record (valid false),
// no PnP ID and no bytes, and its `edidStatus` says why.
struct MonitorEntry
{
    // SPDRP_DRIVER, "{4d36e96e-e325-11ce-bfc1-08002be10318}\0001": what the DeviceID of the
    // monitor on an output carries after its PnP ID. "" when it can't be read.
    std::string driverKey;
    std::string pnpId;    // "SAM04EA", of the record
    MonitorRecord record; // decoded from `edid`, with the device's description
    // The "EDID" value as read, base block and extensions, at most the registry read's buffer:
    // what `record` and `physical` were decoded from, and so what tells two entries apart.
    std::vector<std::uint8_t> edid;
    // Decoded from `edid` once, when the device is walked; all zero without a record.
    PhysicalFacts physical;
    EdidStatus edidStatus = EdidStatus::Decoded;
};

// The monitors of one moment: the window system's display devices and the device registry's
// monitor devices, each walked once, to be joined by driver key (find). A value: it never
// changes, and whoever holds it decides when to take the next.
struct MonitorSnapshot
{
    std::vector<DisplayDeviceRecord> displays; // outputs and their monitors, in the system's order
    std::vector<MonitorEntry> monitors;        // every present device, in visiting order
    // False when the set of monitor devices couldn't be obtained or its list ended with an
    // error: devices may be missing from `monitors`.
    bool complete = false;
};

// Takes a snapshot. When a monitor's driver key is carried by one device of another PnP ID,
// the monitors changed between the two walks, and the snapshot is taken once more; find then
// copes with whatever the second shows.
MonitorSnapshot takeMonitorSnapshot();

// The snapshot to show: `next`, unless its collection was incomplete, when the devices that
// `previous` knew and `next` lacks are kept, so that a failed walk blanks no screen.
MonitorSnapshot mergeMonitorSnapshots(const MonitorSnapshot &previous, MonitorSnapshot next);

// How a screen's monitor is looked for among the devices.
enum class MonitorMatch
{
    PnpId,  // the model: the record of the device visited last with the output's PnP ID
    Device, // the monitor device that the output's DeviceID names by its driver key
};

// The same device with the same facts: the record is decoded from the EDID bytes and the
// description, so those and the key are compared, not the record's every field.
bool operator==(const MonitorEntry &a, const MonitorEntry &b);

struct FoundMonitor
{
    enum class By
    {
        Device, // the output's own device: every fact is this unit's
        PnpId,  // a device of the same model only: the unit's facts are cleared
    };
    MonitorEntry entry;
    By by;
};

bool operator==(const FoundMonitor &a, const FoundMonitor &b);
inline bool operator!=(const FoundMonitor &a, const FoundMonitor &b)
{
    return !(a == b);
}

// The monitor that is active on the output named exactly `outputName` ("\\.\DISPLAY1"), or
// none: no such output, no active monitor on it, or no device of its PnP ID.
//
// With MonitorMatch::Device, the device whose driver key (letter case aside) the DeviceID
// carries, when exactly one device carries it (whether or not its EDID decodes) and that
// device's record is valid and of the DeviceID's PnP ID.
// Otherwise, and always with MonitorMatch::PnpId, a device of the same PnP ID gives the
// model's facts only: its record's serial number, serial text, year and week of manufacture
// are cleared, since they belong to another unit (or to none: a monitor whose own EDID is
// missing or broken is not the one that the registry describes). Its EDID bytes and physical
// facts are kept: they are the model's.
std::optional<FoundMonitor> find(const MonitorSnapshot &snapshot, const std::string &outputName,
                                 MonitorMatch match);

// How find matches the output named `outputName`, for a person reading a log: the display
// device and the monitor device that it matched, by driver key or by model, and where it found
// no device, or only a model's, why: no display device of that name or no active monitor on
// it; no monitor device of its driver key, or one held by two devices, or one whose EDID is
// missing or broken (short, without header, wrong checksum, too large) or of another PnP ID;
// no monitor device of its model. One line, without the output's name.
std::string explainMatch(const MonitorSnapshot &snapshot, const std::string &outputName,
                         MonitorMatch match);

} // namespace tessellon
