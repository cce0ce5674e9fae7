// SPDX-License-Identifier: MIT
#pragma once

#include "monitordatabase.h"

namespace tessellon {

// Decodes the "EDID" registry value of every present monitor device and stores each record,
// with the device's description, under its PnP ID. Returns false only when the set of monitor
// devices can't be obtained. Never clears `database`.
bool collectMonitorRecords(MonitorDatabase &database);

} // namespace tessellon
