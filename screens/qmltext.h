// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstddef>

namespace tessellon {

// The string that QML shows for a text field of a MonitorRecord: its displayText() (the bytes
// up to the first one that is not printable ASCII, without the spaces around them). Reads at
// most `size` bytes of `field`.
QString qmlText(const char *field, std::size_t size);

template <std::size_t N> QString qmlText(const char (&field)[N])
{
    return qmlText(field, N);
}

} // namespace tessellon
