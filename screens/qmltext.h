// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstddef>

namespace tessellon {

// The string that QML shows for a text field of a MonitorRecord. The record keeps the bytes
// of a display descriptor as the monitor sent them, padding and all; QML strings are for
// people. The text ends at the first byte that is not printable ASCII (0x20 to 0x7E): its NUL,
// or the carriage return or 0xFF padding that some monitors put where EDID wants a line feed.
// Spaces before and after it (padding without the line feed) are dropped, spaces inside stay.
// Reads at most `size` bytes of `field`.
QString qmlText(const char *field, std::size_t size);

template <std::size_t N> QString qmlText(const char (&field)[N])
{
    return qmlText(field, N);
}

} // namespace tessellon
