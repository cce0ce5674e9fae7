// SPDX-License-Identifier: MIT
#pragma once

#include "monitordatabase.h"
#include "monitorsnapshot.h"

#include <vector>

namespace tessellon {

// Decodes the "EDID" registry value of every present monitor device and stores each record,
// with the device's description, under its PnP ID. Returns false when the set of monitor
// devices can't be obtained, and when the walk through it stops with an error before its end
// (the records read up to then are stored). Never clears `database`.
bool collectMonitorRecords(MonitorDatabase &database);

// The same walk, every present device appended to `entries` in visiting order with its driver
// key (SPDRP_DRIVER; "" when that can't be read), so that monitors of one model stay apart: one
// whose EDID decodes with its record and the EDID bytes it was decoded from, any other with the
// empty record, no PnP ID and no bytes. The same result.
bool collectMonitorEntries(std::vector<MonitorEntry> &entries);

} // namespace tessellon
