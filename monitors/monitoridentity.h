// SPDX-License-Identifier: MIT
#pragma once

#include "monitorrecord.h"

#include <string>

namespace tessellon {

// The facts that tell one monitor from another, as version 1.2 of the module shows them.
struct MonitorIdentity
{
    std::string model;        // the joined name texts, as displayText() cleans them
    std::string manufacturer; // the maker's registered name, UTF-8
    // The serial number text, cleaned; without one the 32-bit serial number in decimal unless
    // it is 0; else "".
    std::string serialNumber;
    std::string pnpId; // "SAM04EA"
    int manufactureYear = 0;
    int manufactureWeek = 0; // 0 for a week of 0 or 255 (none, or the year is a model year)
};

// The identity of the monitor of `record`; every text empty and every number 0 for a record
// that is not valid.
MonitorIdentity monitorIdentity(const MonitorRecord &record);

// Its serialNumber and manufactureWeek alone.
std::string serialNumberOf(const MonitorRecord &record);
int manufactureWeekOf(const MonitorRecord &record);

} // namespace tessellon
