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
bool decodeFirstBaseBlockTiming(const std::uint8_t *block, NativeMode &mode, Extent &imageSizeMm)
{
    for (const std::size_t offset : DescriptorOffsets) {
        if (isDetailedTiming(block + offset) &&
            decodeDetailedTiming(block + offset, mode, imageSizeMm))
            return true;
    }
    return false;
}

// The walk on from block `first`, the first DisplayID extension, to block `last`, the CTA-861
// extensions among them read as before. The DisplayID timing becomes the native mode where
// neither the base block nor CTA-861 has one; the image size is returned. Out of the common
// walk, as few EDIDs carry a DisplayID extension and its facts cost a store that every EDID
// would pay.
[[gnu::noinline]] Extent readDisplayIdExtensions(const std::uint8_t *bytes, std::size_t first,
                                                 std::size_t last, ExtensionWalk &walk,
                                                 PhysicalFacts &facts)
{
    DisplayIdFacts displayId;
    for (std::size_t i = first; i <= last; ++i) {
        const std::uint8_t *block = bytes + i * EdidBlockSize;
        if (!readCtaExtension(block, walk, facts))
            readDisplayIdExtension(block, displayId, walk, facts.hdr);
    }
    if (!walk.hasTiming && displayId.hasTiming) {
        walk.hasTiming = true;
        static_cast<NativeMode &>(facts) = displayId.timing;
    }
    return displayId.imageSizeMm;
}

} // namespace

void fillPhysicalFacts(const std::uint8_t *bytes, std::size_t length, PhysicalFacts &facts)
{
    // Each region writes its part of `facts` itself; the walk keeps what decides between them.
    ExtensionWalk walk;
    walk.hasTiming = decodeFirstBaseBlockTiming(bytes, facts, walk.timingImageSize);
    facts.hdr = HdrStaticMetadata();
    const std::size_t count =
        std::min<std::size_t>(bytes[ExtensionCountOffset], length / EdidBlockSize - 1);
    Extent displayIdSize;
    for (std::size_t i = 1; i <= count; ++i) {
        const std::uint8_t *block = bytes + i * EdidBlockSize;
        if (isDisplayIdExtension(block)) {
            displayIdSize = readDisplayIdExtensions(bytes, i, count, walk, facts);
            break;
        }
        // Once settled, the blocks after are looked at only for a DisplayID tag.
        if (!walk.ctaSettled())
            readCtaExtension(block, walk, facts);
    }
    if (!walk.hasTiming)
        static_cast<NativeMode &>(facts) = NativeMode();

    decodeDisplayParameters(bytes, facts);
    decodeChromaticity(bytes, facts.chromaticity);
    facts.monitorSize =
        statedImageSize(bytes, walk.hasTiming ? &walk.timingImageSize : nullptr, displayIdSize);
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
