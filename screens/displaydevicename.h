// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class QScreen;

namespace tessellon {

// The name of the display device that shows `screen` (`\\.\DISPLAY1` on Windows, the output's
// name elsewhere), as EnumDisplayDevicesA names it; "" when no device shows it.
std::string displayDeviceName(const QScreen &screen);

} // namespace tessellon
