// SPDX-License-Identifier: MIT
#include "ctaextension.h"

#include "ctadatablocks.h"
#include "edidblocks.h"

#include <cstddef>

namespace tessellon {

namespace {

constexpr std::uint8_t CtaExtensionTag = 0x02; // byte 0
constexpr std::size_t CtaRevisionOffset = 1;
// Byte 2: where the detailed timing descriptors start, and so where the data block collection
// (from byte 4) ends; 0: neither is there.
constexpr std::size_t DetailedTimingsOffset = 2;
constexpr std::size_t DataBlocksOffset = 4;
constexpr std::size_t ChecksumOffset = 127;
constexpr std::size_t DetailedTimingSize = 18;
// Revisions 1 and 2 have no data block collection: bytes 4 on are reserved up to the timings.
constexpr std::uint8_t FirstRevisionWithDataBlocks = 3;

} // namespace

bool readCtaExtension(const std::uint8_t *block, CtaFacts &facts)
{
    if (block[0] != CtaExtensionTag || !blockChecksumIsZero(block))
        return false;
    const bool first = !facts.extensionSeen;
    facts.extensionSeen = true;
    const std::size_t timings = block[DetailedTimingsOffset];
    // An offset inside the header, or past the checksum, bounds nothing.
    if (timings < DataBlocksOffset || timings > ChecksumOffset)
        return true;
    if (facts.wantsHdrStaticMetadata && !facts.hasHdrStaticMetadata &&
        block[CtaRevisionOffset] >= FirstRevisionWithDataBlocks)
        facts.hasHdrStaticMetadata = findHdrStaticMetadata(
            block + DataBlocksOffset, timings - DataBlocksOffset, facts.hdrStaticMetadata);
    if (!first || !facts.wantsDetailedTiming)
        return true;
    // The timings run up to the first with no pixel clock; one under 10 MHz is passed over.
    for (std::size_t offset = timings; offset + DetailedTimingSize <= ChecksumOffset;
         offset += DetailedTimingSize) {
        if (!isDetailedTiming(block + offset))
            break;
        if (decodeDetailedTiming(block + offset, facts.firstDetailedTiming)) {
            facts.hasDetailedTiming = true;
            break;
        }
    }
    return true;
}

} // namespace tessellon
