// SPDX-License-Identifier: MIT
#pragma once

#include "ctadatablocks.h"
#include "detailedtiming.h"
#include "edidblocks.h"
#include "extensionwalk.h"
#include "hdrstaticmetadata.h"
#include "physicalfacts.h"

#include <cstddef>
#include <cstdint>

namespace tessellon {

namespace ctaextension {

inline constexpr std::uint8_t CtaExtensionTag = 0x02; // byte 0
inline constexpr std::size_t CtaRevisionOffset = 1;
// Byte 2: where the detailed timing descriptors start, and so where the data block collection
// (from byte 4) ends; 0: neither is there.
inline constexpr std::size_t DetailedTimingsOffset = 2;
inline constexpr std::size_t DataBlocksOffset = 4;
inline constexpr std::size_t ChecksumOffset = 127;
inline constexpr std::size_t DetailedTimingSize = 18;
// Revisions 1 and 2 have no data block collection: bytes 4 on are reserved up to the timings.
inline constexpr std::uint8_t FirstRevisionWithDataBlocks = 3;

} // namespace ctaextension

// CTA-861, section 7.5: reads the 128-byte extension block at `block` into `walk` and `facts` when
// it is a CTA-861 extension whose checksum is right, and says whether it was one. The first such
// block gives the preferred timing if `walk` has none yet (the first of 10 MHz or more, the
// timings running up to the first with no pixel clock), and the data blocks are searched until
// an HDR Static Metadata Data Block is found. They are read only as far as each one's length
// keeps it inside the data area that byte 2 bounds: the first that would run past it ends the
// walk. Inline, as most EDIDs have one such extension and the call would cost what its checks
// do.
inline bool readCtaExtension(const std::uint8_t *block, ExtensionWalk &walk, PhysicalFacts &facts)
{
    using namespace ctaextension;
    if (block[0] != CtaExtensionTag || !blockChecksumIsZero(block))
        return false;
    const bool first = !walk.ctaExtensionSeen;
    walk.ctaExtensionSeen = true;
    const std::size_t timings = block[DetailedTimingsOffset];
    // An offset inside the header, or past the checksum, bounds nothing.
    if (timings < DataBlocksOffset || timings > ChecksumOffset)
        return true;
    if (!walk.hasHdrStaticMetadata && block[CtaRevisionOffset] >= FirstRevisionWithDataBlocks)
        walk.hasHdrStaticMetadata =
            findHdrStaticMetadata(block + DataBlocksOffset, timings - DataBlocksOffset, facts.hdr);
    if (!first || walk.hasTiming)
        return true;
    for (std::size_t offset = timings; offset + DetailedTimingSize <= ChecksumOffset;
         offset += DetailedTimingSize) {
        if (!isDetailedTiming(block + offset))
            break;
        if (decodeDetailedTiming(block + offset, facts, walk.timingImageSize)) {
            walk.hasTiming = true;
            break;
        }
    }
    return true;
}

} // namespace tessellon
