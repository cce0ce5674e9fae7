// SPDX-License-Identifier: MIT
// makeDisplayDeviceRecord over raw DISPLAY_DEVICEA contents (text fields that may fill their
// whole width without a NUL), and enumerateDisplayDevices and findMonitorPnpId over outputs
// and monitors built from the input, at capacities 0 to 14 and without one. Nothing may be
// read past a source field or written past the caller's array, and every record text must end
// within its field.

#include "devicemodelcodec.h"
#include "displaydevices.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace tessellon;
using tessellon::fuzz::terminated;

namespace {

constexpr std::size_t MaxCapacity = 14;

template <std::size_t N> std::string textOf(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// The first `limit` characters of `text`, or fewer before a NUL.
std::string boundedText(const char *text, std::size_t limit)
{
    return std::string(text, strnlen(text, limit));
}

void checkRecordTexts(const DisplayDeviceRecord &record)
{
    TESSELLON_FUZZ_CHECK(terminated(record.pnpId));
    TESSELLON_FUZZ_CHECK(terminated(record.displayName));
    TESSELLON_FUZZ_CHECK(terminated(record.monitorName));
    TESSELLON_FUZZ_CHECK(terminated(record.displayString));
    TESSELLON_FUZZ_CHECK(terminated(record.monitorString));
    TESSELLON_FUZZ_CHECK(terminated(record.driverKey));
}

void checkMadeRecord(fuzz::FuzzReader &in)
{
    DISPLAY_DEVICEA output;
    DISPLAY_DEVICEA monitor;
    in.fill(&output, sizeof output);
    in.fill(&monitor, sizeof monitor);
    const bool hasMonitor = in.flag();

    const DisplayDeviceRecord record =
        makeDisplayDeviceRecord(output, hasMonitor ? &monitor : nullptr);
    checkRecordTexts(record);
    TESSELLON_FUZZ_CHECK(textOf(record.displayName) == boundedText(output.DeviceName, 31));
    TESSELLON_FUZZ_CHECK(textOf(record.displayString) == boundedText(output.DeviceString, 31));
    TESSELLON_FUZZ_CHECK(record.displayFlags == output.StateFlags);
    if (!hasMonitor) {
        TESSELLON_FUZZ_CHECK(record.pnpId[0] == '\0' && record.monitorName[0] == '\0' &&
                             record.monitorString[0] == '\0' && record.monitorFlags == 0);
        return;
    }
    // What follows the output's name and one separator in the monitor's DeviceName.
    const std::size_t skipped = std::min<std::size_t>(strnlen(output.DeviceName, 32) + 1, 32);
    TESSELLON_FUZZ_CHECK(textOf(record.monitorName) ==
                         boundedText(monitor.DeviceName + skipped, 32 - skipped));
    TESSELLON_FUZZ_CHECK(textOf(record.monitorString) == boundedText(monitor.DeviceString, 127));
    // Positions 8 to 14 of the DeviceID; an ID of 8 characters or fewer may give none.
    const std::string pnpId = textOf(record.pnpId);
    TESSELLON_FUZZ_CHECK(pnpId == boundedText(monitor.DeviceID + 8, 7) ||
                         (pnpId.empty() && strnlen(monitor.DeviceID, 128) <= 8));
    TESSELLON_FUZZ_CHECK(record.monitorFlags == monitor.StateFlags);
}

// A text that the stand-in passes on unchanged: no NUL, and room for one in `width`.
bool plain(const std::string &text, std::size_t width)
{
    return text.size() < width && text.find('\0') == std::string::npos;
}

// Output names that tell the outputs apart as the window system would: distinct, non-empty
// and plain. Otherwise only the invariants are checked.
bool distinctOutputs(const standin::DeviceModel &model)
{
    std::set<std::string> names;
    for (const standin::DisplayOutput &output : model.outputs) {
        if (output.deviceName.empty() || !plain(output.deviceName, 32))
            return false;
        for (const standin::DisplayMonitor &monitor : output.monitors)
            if (!plain(monitor.deviceId, 128))
                return false;
        names.insert(output.deviceName);
    }
    return names.size() == model.outputs.size();
}

std::size_t recordsOf(const standin::DeviceModel &model)
{
    std::size_t records = 0;
    for (const standin::DisplayOutput &output : model.outputs)
        records += std::max<std::size_t>(1, output.monitors.size());
    return records;
}

std::string expectedPnpId(const standin::DisplayOutput &output)
{
    for (const standin::DisplayMonitor &monitor : output.monitors)
        if (monitor.stateFlags & DISPLAY_DEVICE_ACTIVE)
            return monitor.deviceId.size() > 8 ? monitor.deviceId.substr(8, 7) : std::string();
    return {};
}

void checkEnumeration(fuzz::FuzzReader &in)
{
    standin::DeviceModel model;
    fuzz::readOutputs(in, model);
    const std::size_t capacity = in.count(MaxCapacity);
    const std::string askedName = in.text();
    standin::setDeviceModel(model);

    // Exactly `capacity` records on the heap, so that a write past them is caught.
    const auto records = std::make_unique<DisplayDeviceRecord[]>(capacity);
    const std::size_t written = enumerateDisplayDevices(records.get(), capacity);
    TESSELLON_FUZZ_CHECK(written <= capacity);
    for (std::size_t i = 0; i < written; ++i)
        checkRecordTexts(records[i]);

    const std::string found = findMonitorPnpId(askedName.c_str());
    TESSELLON_FUZZ_CHECK(found.size() <= 7);

    // Without a capacity: every record, the same ones.
    const std::vector<DisplayDeviceRecord> all = enumerateDisplayDevices();
    TESSELLON_FUZZ_CHECK(written == std::min(capacity, all.size()));
    TESSELLON_FUZZ_CHECK(written == 0 ||
                         std::memcmp(all.data(), records.get(), written * sizeof records[0]) == 0);
    // The look-up's answer is the first record that shows an active monitor on that output.
    const auto shown = std::find_if(all.begin(), all.end(), [&](const DisplayDeviceRecord &r) {
        return showsActiveMonitor(r, askedName.c_str());
    });
    TESSELLON_FUZZ_CHECK(found == (shown == all.end() ? std::string() : textOf(shown->pnpId)));

    if (!distinctOutputs(model))
        return;
    TESSELLON_FUZZ_CHECK(all.size() == recordsOf(model));
    std::size_t position = 0;
    for (const standin::DisplayOutput &output : model.outputs) {
        for (std::size_t m = 0; m < std::max<std::size_t>(1, output.monitors.size()); ++m) {
            if (position < written)
                TESSELLON_FUZZ_CHECK(textOf(records[position].displayName) == output.deviceName);
            ++position;
        }
        TESSELLON_FUZZ_CHECK(findMonitorPnpId(output.deviceName.c_str()) == expectedPnpId(output));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FuzzReader in(data, size);
    if (in.flag())
        checkMadeRecord(in);
    else
        checkEnumeration(in);
    return 0;
}
