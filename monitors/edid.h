// SPDX-License-Identifier: MIT
#pragma once

#include "monitorrecord.h"

#include <cstddef>
#include <cstdint>

namespace tessellon {

// Size of an EDID base block, and of every extension block after it.
inline constexpr std::size_t EdidBlockSize = 128;

// Decodes the EDID base block at the start of `bytes` (extension blocks may follow and count
// in the checksum). Returns true and fills `record` when the buffer holds at least one block,
// its bytes sum to 0 modulo 256 and the header is right; otherwise returns false and leaves
// `record` as it was. Reads nothing past `length`, allocates nothing, may run on any thread.
bool decodeEdid(const std::uint8_t *bytes, std::size_t length, MonitorRecord &record);

} // namespace tessellon
