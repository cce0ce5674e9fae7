// SPDX-License-Identifier: MIT
#pragma once

#include "monitorrecord.h"

#include <cstddef>
#include <cstdint>

namespace tessellon {

// Size of an EDID base block, and of every extension block after it.
inline constexpr std::size_t EdidBlockSize = 128;

// The eight bytes that every EDID base block starts with.
inline constexpr std::uint8_t EdidHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

// Decodes the EDID base block at the start of `bytes`; extension blocks may follow and are
// neither decoded nor checked. Returns true and fills `record` when the buffer holds at least
// one block, the base block's header is right and its own 128 bytes sum to 0 modulo 256;
// otherwise returns false and leaves `record` as it was. Reads nothing past `length`,
// allocates nothing, may run on any thread.
bool decodeEdid(const std::uint8_t *bytes, std::size_t length, MonitorRecord &record);

} // namespace tessellon
