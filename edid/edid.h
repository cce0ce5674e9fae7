// SPDX-License-Identifier: MIT
#pragma once

#include "edidblocks.h"
#include "monitorrecord.h"

#include <cstddef>
#include <cstdint>

namespace tessellon {

// Decodes the EDID base block at the start of `bytes`; extension blocks may follow and are
// neither decoded nor checked. Returns true and fills `record` when the buffer holds at least
// one block, the base block's header is right and its own 128 bytes sum to 0 modulo 256;
// otherwise returns false and leaves `record` as it was. Reads nothing past `length`,
// allocates nothing, may run on any thread.
bool decodeEdid(const std::uint8_t *bytes, std::size_t length, MonitorRecord &record);

// decodeEdid's work once the base block at `block` has passed startsWithEdidBaseBlock: fills
// every field of `record`. For decoders that check the block once for several uses of it.
void fillMonitorRecord(const std::uint8_t *block, MonitorRecord &record);

} // namespace tessellon
