// SPDX-License-Identifier: MIT
#pragma once

#include "displaydevices.h"

#include <ostream>

namespace tessellon {

// Writes the twenty-line report of one display output and its monitor: names, PnP ID,
// descriptions and a "Yes"/"No" line per reported state flag. Leaves the stream's formatting
// state as it was and returns the stream.
std::ostream &operator<<(std::ostream &stream, const DisplayDeviceRecord &record);

} // namespace tessellon
