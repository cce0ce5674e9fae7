// SPDX-License-Identifier: MIT
#pragma once

#include "detailedtiming.h"
#include "hdrstaticmetadata.h"

#include <cstdint>

namespace tessellon {

// What the CTA-861 extensions of an EDID say about the monitor as a physical object, gathered
// block by block.
struct CtaFacts
{
    // Whether the first extension's detailed timing is to be decoded: not when the base block
    // has the preferred timing already.
    bool wantsDetailedTiming = true;
    bool extensionSeen = false;
    bool hasDetailedTiming = false;
    DetailedTiming firstDetailedTiming; // the first extension's first one
    // Whether the HDR block is still to be searched for: not once an earlier DisplayID
    // extension gave it.
    bool wantsHdrStaticMetadata = true;
    bool hasHdrStaticMetadata = false;
    HdrStaticMetadata hdrStaticMetadata; // the first one found
};

// Reads the 128-byte extension block at `block` into `facts` when it is a CTA-861 extension
// whose checksum is right, and says whether it was one: the first such block gives the
// detailed timing, if wanted (the first of 10 MHz or more), and the data blocks are searched
// until an HDR Static Metadata Data Block is found. They are read only as far as each one's
// length keeps it inside the data area that byte 2 bounds: the first that would run past it
// ends the walk.
bool readCtaExtension(const std::uint8_t *block, CtaFacts &facts);

} // namespace tessellon
