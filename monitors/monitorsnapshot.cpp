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
    // A name with a NUL in it is no output's, not even the one named by what comes before.
    if (outputName.find('\0') != std::string::npos)
        return std::nullopt;
    const auto display = std::find_if(snapshot.displays.begin(), snapshot.displays.end(),
                                      [&](const DisplayDeviceRecord &record) {
                                          return showsActiveMonitor(record, outputName.c_str());
                                      });
    if (display == snapshot.displays.end())
        return std::nullopt;

    if (match == MonitorMatch::Device) {
        const MonitorEntry *device = deviceOfKey(snapshot, display->driverKey);
        if (device && device->record.valid && device->pnpId == display->pnpId)
            return FoundMonitor{*device, FoundMonitor::By::Device};
    }
    // The device visited last, as the monitor database keeps one record a model.
    const auto model = std::find_if(snapshot.monitors.rbegin(), snapshot.monitors.rend(),
                                    [&](const MonitorEntry &entry) {
                                        return entry.record.valid && entry.pnpId == display->pnpId;
                                    });
    if (model == snapshot.monitors.rend())
        return std::nullopt;
    FoundMonitor found{*model, FoundMonitor::By::PnpId};
    clearUnitFacts(found.entry.record);
    return found;
}

} // namespace tessellon
