// SPDX-License-Identifier: MIT
#pragma once

// The RandR outputs of an X server with their EDID output properties, as the X server's
// drivers read them from the monitors. The X server is outside input: every reply is checked
// against its own length before anything in it is read, and the whole exchange is bounded.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// The most outputs that a server may list over all its screens; a real one has a few dozen at
// most. A server that lists more gives no answer.
inline constexpr std::size_t RandrOutputLimit = 256;

// The outputs of every screen of the X server that `display` names (as $DISPLAY gives it), in
// the server's order, each with the bytes of its "EDID" property (type INTEGER, format 8;
// empty when it has none). Empty when the server has no RandR 1.3 or later or knows no "EDID"
// atom (so no output has an EDID). Nothing, for no answer, when libxcb can't be loaded, the
// server can't be reached, a reply doesn't add up or not everything has come within
// XServerTimeLimit.
std::optional<std::vector<RandrOutput>> readRandrOutputs(const std::string &display);

// The same over `socket`, a stream socket connected to an X server (taken over and closed),
// without a cookie, until `deadline`.
std::optional<std::vector<RandrOutput>>
readRandrOutputs(int socket, std::chrono::steady_clock::time_point deadline);

} // namespace tessellon::standin
