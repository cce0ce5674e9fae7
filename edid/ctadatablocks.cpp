// SPDX-License-Identifier: MIT
#include "ctadatablocks.h"

namespace tessellon {

namespace {

// CTA-861, 7.4: a data block's header byte holds its tag in bits 7-5 and the length of what
// follows in bits 4-0.
constexpr int DataBlockTagShift = 5;
constexpr std::uint8_t DataBlockLengthMask = 0x1F;
// Tag 7 blocks carry an extended tag in their first byte.
constexpr std::uint8_t ExtendedTag = 7;
// CTA-861.3, 4.2: the HDR Static Metadata Data Block.
constexpr std::uint8_t HdrStaticMetadataTag = 6;

} // namespace

bool findHdrStaticMetadata(const std::uint8_t *dataBlocks, std::size_t length,
                           HdrStaticMetadata &metadata)
{
    std::size_t offset = 0;
    while (offset < length) {
        const std::uint8_t header = dataBlocks[offset];
        const std::size_t size = header & DataBlockLengthMask;
        const std::size_t payload = offset + 1;
        if (payload + size > length)
            break; // runs past the collection: neither it nor what follows can be trusted
        if (header >> DataBlockTagShift == ExtendedTag && size > 0 &&
            dataBlocks[payload] == HdrStaticMetadataTag) {
            if (decodeHdrStaticMetadata(dataBlocks + payload + 1, size - 1, metadata))
                return true;
        }
        offset = payload + size;
    }
    return false;
}

} // namespace tessellon
