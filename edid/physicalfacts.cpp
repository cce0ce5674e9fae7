// SPDX-License-Identifier: MIT
#include "physicalfacts.h"

#include "ctaextension.h"
#include "detailedtiming.h"
#include "displayidextension.h"
#include "edidblocks.h"
#include "imagesize.h"

#include <algorithm>

namespace tessellon {

namespace {

// EDID 1.4, section 3.10: the base block's first detailed timing of 10 MHz or more.
bool decodeFirstBaseBlockTiming(const std::uint8_t *block, DetailedTiming &timing)
{
    for (const std::size_t offset : DescriptorOffsets) {
        if (isDetailedTiming(block + offset) && decodeDetailedTiming(block + offset, timing))
            return true;
    }
    return false;
}

// The walk on from block `first`, the first DisplayID extension, to block `last`, the CTA-861
// extensions among them read into `walk` as before. The DisplayID timing becomes the preferred
// one where neither the base block nor CTA-861 has one; the image size is returned. Out of the
// common walk, as few EDIDs carry a DisplayID extension and its facts cost a store that every
// EDID would pay.
[[gnu::noinline]] Extent readDisplayIdExtensions(const std::uint8_t *bytes, std::size_t first,
                                                 std::size_t last, ExtensionWalk &walk,
                                                 HdrStaticMetadata &hdr)
{
    DisplayIdFacts displayId;
    for (std::size_t i = first; i <= last; ++i) {
        const std::uint8_t *block = bytes + i * EdidBlockSize;
        if (!readCtaExtension(block, walk, hdr))
            readDisplayIdExtension(block, displayId, walk, hdr);
    }
    if (!walk.hasTiming && displayId.hasTiming) {
        walk.hasTiming = true;
        walk.timing = displayId.timing;
    }
    return displayId.imageSizeMm;
}

} // namespace

void fillPhysicalFacts(const std::uint8_t *bytes, std::size_t length, PhysicalFacts &facts)
{
    ExtensionWalk walk;
    walk.hasTiming = decodeFirstBaseBlockTiming(bytes, walk.timing);
    facts.hdr = HdrStaticMetadata();
    const std::size_t count =
        std::min<std::size_t>(bytes[ExtensionCountOffset], length / EdidBlockSize - 1);
    Extent displayIdSize;
    for (std::size_t i = 1; i <= count; ++i) {
        const std::uint8_t *block = bytes + i * EdidBlockSize;
        if (isDisplayIdExtension(block)) {
            displayIdSize = readDisplayIdExtensions(bytes, i, count, walk, facts.hdr);
            break;
        }
        // Once settled, the blocks after are looked at only for a DisplayID tag.
        if (!walk.ctaSettled())
            readCtaExtension(block, walk, facts.hdr);
    }
    const DetailedTiming *preferred = walk.hasTiming ? &walk.timing : nullptr;

    decodeDisplayParameters(bytes, facts);
    decodeChromaticity(bytes, facts.chromaticity);
    facts.monitorSize = statedImageSize(bytes, preferred, displayIdSize);
    facts.nativeResolution = preferred ? preferred->activePixels : Extent();
    facts.nativeRefreshRate = preferred ? preferred->refreshRate : 0;
    facts.nativeInterlaced = preferred && preferred->interlaced;
}

bool decodePhysicalFacts(const std::uint8_t *bytes, std::size_t length, PhysicalFacts &facts)
{
    if (!startsWithEdidBaseBlock(bytes, length))
        return false;
    // Nothing can fail from here on, so the caller's facts are filled in place, every field
    // once.
    fillPhysicalFacts(bytes, length, facts);
    return true;
}

} // namespace tessellon
