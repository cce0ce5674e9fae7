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

bool decodeFirstBaseBlockTiming(const std::uint8_t *block, DetailedTiming &timing)
{
    for (const std::size_t offset : DescriptorOffsets) {
        if (isDetailedTiming(block + offset) && decodeDetailedTiming(block + offset, timing))
            return true;
    }
    return false;
}

// The walk on from block `first`, the first DisplayID extension, to block `last`. What DisplayID
// gives is handed on in `extensions`, which then holds the facts of every extension: its timing
// where neither the base block nor CTA-861 has one, its HDR block where it came first; the
// image size is returned. Out of the common walk, as few EDIDs carry a DisplayID extension and
// its facts cost a store of some 90 bytes that every EDID would pay.
[[gnu::noinline]] Extent readDisplayIdExtensions(const std::uint8_t *bytes, std::size_t first,
                                                 std::size_t last, bool baseHasTiming,
                                                 CtaFacts &extensions)
{
    DisplayIdFacts displayId;
    for (std::size_t i = first; i <= last; ++i) {
        const std::uint8_t *block = bytes + i * EdidBlockSize;
        // The first HDR block in block order counts, of either kind of extension.
        extensions.wantsHdrStaticMetadata = !displayId.hasHdrStaticMetadata;
        displayId.wantsHdrStaticMetadata = !extensions.hasHdrStaticMetadata;
        if (!readCtaExtension(block, extensions))
            readDisplayIdExtension(block, displayId);
    }
    if (!baseHasTiming && !extensions.hasDetailedTiming && displayId.hasTiming) {
        extensions.hasDetailedTiming = true;
        extensions.firstDetailedTiming = displayId.timing;
    }
    if (displayId.hasHdrStaticMetadata) {
        extensions.hasHdrStaticMetadata = true;
        extensions.hdrStaticMetadata = displayId.hdrStaticMetadata;
    }
    return displayId.imageSizeMm;
}

} // namespace

void fillPhysicalFacts(const std::uint8_t *bytes, std::size_t length, PhysicalFacts &facts)
{
    DetailedTiming baseTiming;
    const bool baseHasTiming = decodeFirstBaseBlockTiming(bytes, baseTiming);
    CtaFacts cta;
    cta.wantsDetailedTiming = !baseHasTiming;
    const std::size_t count =
        std::min<std::size_t>(bytes[ExtensionCountOffset], length / EdidBlockSize - 1);
    Extent displayIdSize;
    for (std::size_t i = 1; i <= count; ++i) {
        const std::uint8_t *block = bytes + i * EdidBlockSize;
        if (isDisplayIdExtension(block)) {
            displayIdSize = readDisplayIdExtensions(bytes, i, count, baseHasTiming, cta);
            break;
        }
        readCtaExtension(block, cta);
    }
    const DetailedTiming *preferred = baseHasTiming           ? &baseTiming
                                      : cta.hasDetailedTiming ? &cta.firstDetailedTiming
                                                              : nullptr;

    DisplayParameters parameters;
    decodeDisplayParameters(bytes, parameters);
    facts.monitorSize =
        statedImageSize(parameters.widthCm, parameters.heightCm, preferred, displayIdSize);
    facts.nativeResolution = preferred ? preferred->activePixels : Extent();
    facts.nativeRefreshRate = preferred ? preferred->refreshRate : 0;
    facts.nativeInterlaced = preferred && preferred->interlaced;
    facts.gamma = parameters.gamma;
    decodeChromaticity(bytes, facts.chromaticity);
    facts.bitsPerColor = parameters.bitsPerColor;
    facts.videoInterface = parameters.videoInterface;
    facts.hdr = cta.hasHdrStaticMetadata ? cta.hdrStaticMetadata : HdrStaticMetadata();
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
