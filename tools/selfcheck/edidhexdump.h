// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tessellon {

// The bytes of an EDID written as hexadecimal text, as `edid-decode` and `xrandr --verbose`
// print it: pairs of hex digits, spaced ("00 ff ff ...") or run together ("00ffff..."), over
// one or more lines, with any indentation. When the text holds an "edid-decode (hex):" or an
// "EDID:" line, the dump is the run of hex lines (blank lines allowed) after the first such
// line, up to the next other line; otherwise every line must be hex or blank. Empty when the
// text is no such dump or holds no byte.
std::optional<std::vector<std::uint8_t>> parseEdidHexDump(std::string_view text);

} // namespace tessellon
