// SPDX-License-Identifier: MIT
#include "ctaextension.h"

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

// A data block's header byte: its tag in bits 7-5, the length of what follows in bits 4-0.
constexpr int DataBlockTagShift = 5;
constexpr std::uint8_t DataBlockLengthMask = 0x1F;
// Tag 7 blocks carry an extended tag in their first byte.
constexpr std::uint8_t ExtendedTag = 7;
constexpr std::uint8_t HdrStaticMetadataTag = 6;

// The data block collection in bytes [DataBlocksOffset, end): the first HDR Static Metadata
// Data Block into `metadata`, or false.
bool findHdrStaticMetadata(const std::uint8_t *block, std::size_t end, HdrStaticMetadata &metadata)
{
    std::size_t offset = DataBlocksOffset;
    while (offset < end) {
        const std::uint8_t header = block[offset];
        const std::size_t length = header & DataBlockLengthMask;
        const std::size_t payload = offset + 1;
        if (payload + length > end)
            break; // runs past the data area: neither it nor what follows can be trusted
        if (header >> DataBlockTagShift == ExtendedTag && length > 0 &&
            block[payload] == HdrStaticMetadataTag) {
            if (decodeHdrStaticMetadata(block + payload + 1, length - 1, metadata))
                return true;
        }
        offset = payload + length;
    }
    return false;
}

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
    if (!facts.hasHdrStaticMetadata && block[CtaRevisionOffset] >= FirstRevisionWithDataBlocks)
        facts.hasHdrStaticMetadata = findHdrStaticMetadata(block, timings, facts.hdrStaticMetadata);
    if (first && facts.wantsDetailedTiming && timings + DetailedTimingSize <= ChecksumOffset)
        facts.hasDetailedTiming = decodeDetailedTiming(block + timings, facts.firstDetailedTiming);
    return true;
}

} // namespace tessellon
