// SPDX-License-Identifier: MIT
#include "selfcheck.h"

#include "displaydevicereport.h"
#include "displaydevices.h"
#include "edidcollection.h"
#include "monitordatabase.h"
#include "monitorreport.h"

#include <string>
#include <vector>

namespace tessellon {

namespace {

// `found` picks the word and `expected` the mark, which is OK only when the two agree: an absent
// record that should be absent gives "No (OK)".
const char *verdict(bool found, bool expected)
{
    if (found)
        return expected ? "Yes (OK)" : "Yes (FAIL)";
    return expected ? "No (FAIL)" : "No (OK)";
}

} // namespace

void runSelfCheck(std::ostream &stream)
{
    runSelfCheckCountingDevices(stream);
}

std::size_t runSelfCheckCountingDevices(std::ostream &stream)
{
    const std::vector<DisplayDeviceRecord> devices = enumerateDisplayDevices();
    for (const DisplayDeviceRecord &device : devices)
        stream << device << std::endl;

    MonitorDatabase database;
    const bool loaded = collectMonitorRecords(database);
    stream << ">> Data identification loading: " << (loaded ? "OK" : "FAIL") << std::endl
           << std::endl;
    for (std::size_t i = 0; i < database.size(); ++i)
        stream << database.recordAt(i) << std::endl;

    // A look-up's verdict rests on the record's valid flag alone: a miss yields the empty
    // record, whose flag is clear.
    stream << ">> Simple testing" << std::endl;
    const std::string displayPnpId = findMonitorPnpId(R"(\\.\DISPLAY1)");
    stream << R"(\\.\DISPLAY1: )" << displayPnpId << " (Plug N Play -- "
           << verdict(database.lookup(displayPnpId).valid, true) << ')' << std::endl;
    stream << "Plug N Play #SAM04EA: " << verdict(database.lookup("SAM04EA").valid, true)
           << std::endl;
    stream << "Plug N Play #SAM05EA: " << verdict(database.lookup("SAM05EA").valid, false)
           << std::endl;
    return devices.size();
}

} // namespace tessellon
