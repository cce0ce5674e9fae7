// SPDX-License-Identifier: MIT
#include "wholedecode.h"

#include "edid.h"
#include "edidblocks.h"

namespace tessellon {

// Fills the record and the facts in turn from the same bytes, behind one shared check.
bool decodeWholeEdid(const std::uint8_t *bytes, std::size_t length, MonitorRecord &record,
                     PhysicalFacts &facts)
{
    // Must come before fillPhysicalFacts, whose unsigned length / EdidBlockSize - 1 would wrap
    // around for less than one block.
    if (!startsWithEdidBaseBlock(bytes, length))
        return false;
    fillMonitorRecord(bytes, record);
    fillPhysicalFacts(bytes, length, facts);
    return true;
}

} // namespace tessellon
