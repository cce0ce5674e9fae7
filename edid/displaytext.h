// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace tessellon {

// The text that people are shown for a text field of a MonitorRecord. The record keeps the
// bytes of a display descriptor as the monitor sent them, padding and all. The text ends at
// the first byte that is not printable ASCII (0x20 to 0x7E): its NUL, or the carriage return
// or 0xFF padding that some monitors put where EDID wants a line feed. Spaces before and after
// it (padding without the line feed) are dropped, spaces inside stay. Reads at most `size`
// bytes of `field`; the view is into `field`.
std::string_view displayText(const char *field, std::size_t size);

template <std::size_t N> std::string_view displayText(const char (&field)[N])
{
    return displayText(field, N);
}

} // namespace tessellon
