// SPDX-License-Identifier: MIT
#pragma once

#include "monitorrecord.h"
#include "physicalfacts.h"

#include <string>
#include <string_view>

namespace tessellon {

// One JSON Lines object (without its line end) for the EDID file `file`: "file", then the
// monitor's facts under the QML property names of version 1.2 (model, manufacturer,
// serialNumber, pnpId, manufactureYear, manufactureWeek) and 1.3 (monitorSize as stated,
// nativeResolution, nativeRefreshRate, gamma, the primaries and white point, bitsPerColor,
// videoInterface, hdrTransferFunctions and the three luminances). Sizes and points are [a, b]
// arrays; numbers have every digit a double needs.
std::string edidJson(std::string_view file, const MonitorRecord &record,
                     const PhysicalFacts &facts);

// The object for a file that gives no facts: {"file": ..., "error": ...}.
std::string edidJsonError(std::string_view file, std::string_view error);

} // namespace tessellon
