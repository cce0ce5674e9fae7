// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tessellon {

struct EdidHexDump
{
    std::vector<std::uint8_t> bytes;
    // Another heading follows the dump: the text holds more dumps (xrandr --verbose on a
    // machine with several monitors, edid-decode's output of several files), of which only
    // the first was read.
    bool moreDumps = false;
};

// The bytes of an EDID written as hexadecimal text, as `edid-decode` and `xrandr --verbose`
// print it: pairs of hex digits, spaced ("00 ff ff ...") or run together ("00ffff..."), over
// one or more lines, with any indentation. When the text holds an "edid-decode (hex):" or an
// "EDID:" line, the dump is the run of hex lines (blank lines allowed) after the first such
// line, up to the next other line; otherwise every line must be hex or blank. Empty when the
// text is no such dump or holds no byte.
std::optional<EdidHexDump> parseEdidHexDump(std::string_view text);

} // namespace tessellon
