// SPDX-License-Identifier: MIT
#pragma once

// The RandR outputs of an X server with their EDID output properties, as the X server's
// drivers read them from the monitors.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tessellon::standin {

// One RandR output of an X server and the bytes of its EDID output property (empty when it
// has none).
struct RandrOutput
{
    std::string name;
    std::vector<std::uint8_t> edid;
};

// How long the whole exchange with the X server may take, from the connection attempt to the
// last reply. A local server answers within milliseconds.
inline constexpr std::chrono::milliseconds XServerTimeLimit{500};

// The outputs of every screen of the X server that `display` names (as $DISPLAY gives it), in
// the server's order, each with the bytes of its "EDID" property (type INTEGER, format 8;
// empty when it has none). Empty when libxcb can't be loaded, the server can't be reached, has
// no RandR 1.3 or later, knows no "EDID" atom (so no output has an EDID), or doesn't answer
// everything within XServerTimeLimit.
std::vector<RandrOutput> readRandrOutputs(const std::string &display);

} // namespace tessellon::standin
