// SPDX-License-Identifier: MIT
#include "monitorsnapshot.h"

#include "edidcollection.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tessellon {

namespace {

// The device registry and the window system need not agree on the letter case of a driver key's
// class GUID (Wine writes it in upper case, Windows' DeviceIDs have it in lower case).
bool sameDriverKey(const std::string &a, const std::string &b)
{
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return upper(x) == upper(y); });
}

// The one device that carries `driverKey`, or null: none does, or more than one, when the key
// tells none of them apart.
const MonitorEntry *deviceOfKey(const MonitorSnapshot &snapshot, const std::string &driverKey)
{
    if (driverKey.empty())
        return nullptr;
    const MonitorEntry *found = nullptr;
    for (const MonitorEntry &entry : snapshot.monitors) {
        if (!sameDriverKey(entry.driverKey, driverKey))
            continue;
        if (found)
            return nullptr;
        found = &entry;
    }
    return found;
}

MonitorSnapshot takeOnce()
{
    MonitorSnapshot snapshot;
    snapshot.complete = collectMonitorEntries(snapshot.monitors);
    snapshot.displays = enumerateDisplayDevices();
    return snapshot;
}

// A device that the window system shows on an output under its driver key holds a monitor of
// another model: one of the two walks saw the monitors before a change, the other after it.
bool walksDisagree(const MonitorSnapshot &snapshot)
{
    return std::any_of(snapshot.displays.begin(), snapshot.displays.end(),
                       [&](const DisplayDeviceRecord &display) {
                           const MonitorEntry *device = deviceOfKey(snapshot, display.driverKey);
                           return device && device->record.valid && device->pnpId != display.pnpId;
                       });
}

// Whether `next` has a device that stands for `entry`: the same driver key or, without one, the
// same PnP ID.
bool hasCounterpart(const MonitorSnapshot &next, const MonitorEntry &entry)
{
    return std::any_of(next.monitors.begin(), next.monitors.end(), [&](const MonitorEntry &e) {
        return entry.driverKey.empty() ? e.driverKey.empty() && e.pnpId == entry.pnpId
                                       : sameDriverKey(e.driverKey, entry.driverKey);
    });
}

void clearUnitFacts(MonitorRecord &record)
{
    record.serialNumber = 0;
    std::fill(std::begin(record.serialText), std::end(record.serialText), '\0');
    record.manufactureYear = 0;
    record.manufactureWeek = 0;
}

// What find looks at for one output, kept for its explanation too.
struct OutputMatch
{
    bool outputNamed = false;                     // a display device has the output's name
    const DisplayDeviceRecord *display = nullptr; // its active monitor
    std::size_t keyHolders = 0;                   // devices that carry the monitor's driver key
    const MonitorEntry *keyDevice = nullptr;      // the first of them
    const MonitorEntry *device = nullptr;         // the monitor's own device
    const MonitorEntry *model = nullptr;          // else the model's, the one visited last
};

OutputMatch matchOutput(const MonitorSnapshot &snapshot, const std::string &outputName,
                        MonitorMatch match)
{
    OutputMatch found;
    // A name with a NUL in it is no output's, not even the one named by what comes before.
    if (outputName.empty() || outputName.find('\0') != std::string::npos)
        return found;
    for (const DisplayDeviceRecord &record : snapshot.displays) {
        if (outputName != record.displayName)
            continue;
        found.outputNamed = true;
        if (showsActiveMonitor(record, outputName.c_str())) {
            found.display = &record;
            break;
        }
    }
    if (!found.display)
        return found;
    const DisplayDeviceRecord &display = *found.display;

    if (match == MonitorMatch::Device && display.driverKey[0]) {
        for (const MonitorEntry &entry : snapshot.monitors) {
            if (!sameDriverKey(entry.driverKey, display.driverKey))
                continue;
            if (found.keyHolders++ == 0)
                found.keyDevice = &entry;
        }
        // A key held by two tells neither apart.
        const MonitorEntry *device = found.keyHolders == 1 ? found.keyDevice : nullptr;
        if (device && device->record.valid && device->pnpId == display.pnpId) {
            found.device = device;
            return found;
        }
    }
    // The device visited last, as the monitor database keeps one record a model.
    const auto model = std::find_if(snapshot.monitors.rbegin(), snapshot.monitors.rend(),
                                    [&](const MonitorEntry &entry) {
                                        return entry.record.valid && entry.pnpId == display.pnpId;
                                    });
    if (model != snapshot.monitors.rend())
        found.model = &*model;
    return found;
}

std::string edidStatusText(EdidStatus status)
{
    switch (status) {
    case EdidStatus::Decoded:
        break;
    case EdidStatus::Missing:
        return "no EDID";
    case EdidStatus::Short:
        return "an EDID shorter than one 128-byte block";
    case EdidStatus::NoHeader:
        return "an EDID without the EDID header";
    case EdidStatus::WrongChecksum:
        return "an EDID whose base block has a wrong checksum";
    case EdidStatus::TooLarge:
        return "an EDID too large to read";
    }
    return "a valid EDID";
}

// Why a match by device found none, the driver key's device being looked for.
std::string notByDevice(const OutputMatch &found)
{
    const std::string key = found.display->driverKey;
    if (key.empty())
        return "the display device names no driver key";
    if (found.keyHolders == 0)
        return "no monitor device has its driver key " + key;
    if (found.keyHolders > 1)
        return "its driver key " + key + " is held by " + std::to_string(found.keyHolders) +
               " monitor devices";
    const MonitorEntry &device = *found.keyDevice;
    if (!device.record.valid)
        return "the monitor device of its driver key " + key + " has " +
               edidStatusText(device.edidStatus);
    return "the monitor device of its driver key " + key + " holds PnP ID " + device.pnpId;
}

// PnP ID DELA0C4 "DELL U2410"
std::string monitorText(const MonitorEntry &entry)
{
    std::string text = "PnP ID " + entry.pnpId;
    if (entry.record.modelName[0])
        text += " \"" + std::string(entry.record.modelName) + "\"";
    return text;
}

} // namespace

bool operator==(const MonitorEntry &a, const MonitorEntry &b)
{
    const auto &descriptionA = a.record.windowsDescription;
    const auto &descriptionB = b.record.windowsDescription;
    return a.driverKey == b.driverKey && a.pnpId == b.pnpId && a.edid == b.edid &&
           a.record.valid == b.record.valid &&
           std::equal(std::begin(descriptionA), std::end(descriptionA), std::begin(descriptionB));
}

bool operator==(const FoundMonitor &a, const FoundMonitor &b)
{
    return a.by == b.by && a.entry == b.entry;
}

MonitorSnapshot takeMonitorSnapshot()
{
    MonitorSnapshot snapshot = takeOnce();
    if (walksDisagree(snapshot))
        snapshot = takeOnce();
    return snapshot;
}

MonitorSnapshot mergeMonitorSnapshots(const MonitorSnapshot &previous, MonitorSnapshot next)
{
    if (next.complete)
        return next;
    std::vector<MonitorEntry> kept;
    for (const MonitorEntry &entry : previous.monitors) {
        if (!hasCounterpart(next, entry))
            kept.push_back(entry);
    }
    // In front: a model's devices are looked for from the last one visited, and a device of the
    // walk just made is fresher than one kept from before.
    next.monitors.insert(next.monitors.begin(), std::make_move_iterator(kept.begin()),
                         std::make_move_iterator(kept.end()));
    return next;
}

std::optional<FoundMonitor> find(const MonitorSnapshot &snapshot, const std::string &outputName,
                                 MonitorMatch match)
{
    const OutputMatch found = matchOutput(snapshot, outputName, match);
    if (found.device)
        return FoundMonitor{*found.device, FoundMonitor::By::Device};
    if (!found.model)
        return std::nullopt;
    FoundMonitor model{*found.model, FoundMonitor::By::PnpId};
    clearUnitFacts(model.entry.record);
    return model;
}

std::string explainMatch(const MonitorSnapshot &snapshot, const std::string &outputName,
                         MonitorMatch match)
{
    const OutputMatch found = matchOutput(snapshot, outputName, match);
    if (!found.display)
        return found.outputNamed ? "no active monitor on the display device of that name"
                                 : "no display device of that name";
    const DisplayDeviceRecord &display = *found.display;
    const std::string pnpId = display.pnpId;
    const std::string on =
        " on display device " + std::string(display.displayName) + "\\" + display.monitorName;
    if (found.device)
        return "monitor device " + std::string(display.driverKey) + ", " +
               monitorText(*found.device) + on + ", matched by its driver key";
    const std::string whyNotDevice = match == MonitorMatch::Device ? notByDevice(found) : "";
    if (found.model)
        return "a monitor device of PnP ID " + pnpId + ", " + monitorText(*found.model) + on +
               ", matched by model only" + (whyNotDevice.empty() ? "" : ": " + whyNotDevice);
    return "no monitor device for monitor " + pnpId + on + ": " +
           (whyNotDevice.empty() ? "" : whyNotDevice + ", and ") + "no monitor device of PnP ID " +
           pnpId + " has a valid EDID";
}

} // namespace tessellon
