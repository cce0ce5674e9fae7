// SPDX-License-Identifier: MIT
#pragma once

#include "monitorrecord.h"
#include "physicalfacts.h"

#include <cstddef>
#include <cstdint>

namespace tessellon {

// decodeEdid and decodePhysicalFacts on the same bytes, as a monitor device's EDID is decoded,
// with the base block's header and checksum checked once for both. Returns false, leaving
// `record` and `facts` as they were, when the base block is refused; otherwise fills both as the
// two would. Reads nothing past `length`, allocates nothing, may run on any thread.
bool decodeWholeEdid(const std::uint8_t *bytes, std::size_t length, MonitorRecord &record,
                     PhysicalFacts &facts);

} // namespace tessellon
