// SPDX-License-Identifier: MIT
#include "monitoridentity.h"

#include "displaytext.h"
#include "pnpid.h"
#include "registeredmanufacturers.h"

namespace tessellon {

namespace {

constexpr int ModelYearWeek = 255;

} // namespace

std::string serialNumberOf(const MonitorRecord &record)
{
    std::string serial(displayText(record.serialText));
    // Tested after cleaning, so a text of which nothing is left also falls back to the number.
    if (serial.empty() && record.serialNumber != 0)
        serial = std::to_string(record.serialNumber);
    return serial;
}

int manufactureWeekOf(const MonitorRecord &record)
{
    // Only 255 is mapped; other weeks pass through without a range check, so 60 stays 60.
    return record.manufactureWeek == ModelYearWeek ? 0 : record.manufactureWeek;
}

MonitorIdentity monitorIdentity(const MonitorRecord &record)
{
    MonitorIdentity identity;
    // serialNumberOf and manufactureWeekOf don't look at `valid` themselves, so this test alone
    // keeps the fields of a record that isn't valid out of the identity.
    if (!record.valid)
        return identity;
    identity.model = displayText(record.modelName);
    identity.manufacturer = registeredManufacturerName(record);
    identity.serialNumber = serialNumberOf(record);
    identity.pnpId = pnpIdOf(record);
    identity.manufactureYear = record.manufactureYear;
    identity.manufactureWeek = manufactureWeekOf(record);
    return identity;
}

} // namespace tessellon
