// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace tessellon {

// The name of the monitor maker whose EDID manufacturer ID (bytes 8-9, big-endian, all 16
// bits) is `code`, or the empty string for a maker the table doesn't know. Never null; the
// string lives as long as the program and is the start of 14 readable bytes, zero past the
// name (at most 13 characters), so that a caller may copy the field whole.
const char *findManufacturerName(std::uint16_t code);

} // namespace tessellon
