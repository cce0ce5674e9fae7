// SPDX-License-Identifier: MIT
#pragma once

#include "monitordatabase.h"

namespace tessellon {

// Decodes the "EDID" registry value of every present monitor device and stores each record,
// with the device's description, under its PnP ID. Returns false when the set of monitor
// devices can't be obtained, and when the walk through it stops with an error before its end
// (the records read up to then are stored). Never clears `database`.
bool collectMonitorRecords(MonitorDatabase &database);

} // namespace tessellon
