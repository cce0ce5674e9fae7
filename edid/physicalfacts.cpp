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

} // namespace

bool decodePhysicalFacts(const std::uint8_t *bytes, std::size_t length, PhysicalFacts &facts)
{
    if (!startsWithEdidBaseBlock(bytes, length))
        return false;
    // Nothing can fail from here on, so the caller's facts are filled in place, every field
    // once.
    DetailedTiming baseTiming;
    const bool baseHasTiming = decodeFirstBaseBlockTiming(bytes, baseTiming);
    CtaFacts cta;
    cta.wantsDetailedTiming = !baseHasTiming;
    DisplayIdFacts displayId;
    const std::size_t extensions =
        std::min<std::size_t>(bytes[ExtensionCountOffset], length / EdidBlockSize - 1);
    for (std::size_t i = 1; i <= extensions; ++i) {
        const std::uint8_t *block = bytes + i * EdidBlockSize;
        // The first HDR block in block order counts, of either kind of extension.
        cta.wantsHdrStaticMetadata = !displayId.hasHdrStaticMetadata;
        displayId.wantsHdrStaticMetadata = !cta.hasHdrStaticMetadata;
        if (!readCtaExtension(block, cta))
            readDisplayIdExtension(block, displayId);
    }
    const DetailedTiming *preferred = baseHasTiming           ? &baseTiming
                                      : cta.hasDetailedTiming ? &cta.firstDetailedTiming
                                      : displayId.hasTiming   ? &displayId.timing
                                                              : nullptr;

    DisplayParameters parameters;
    decodeDisplayParameters(bytes, parameters);
    facts.monitorSize =
        statedImageSize(parameters.widthCm, parameters.heightCm, preferred, displayId.imageSizeMm);
    facts.nativeResolution = preferred ? preferred->activePixels : Extent();
    facts.nativeRefreshRate = preferred ? preferred->refreshRate : 0;
    facts.nativeInterlaced = preferred && preferred->interlaced;
    facts.gamma = parameters.gamma;
    decodeChromaticity(bytes, facts.chromaticity);
    facts.bitsPerColor = parameters.bitsPerColor;
    facts.videoInterface = parameters.videoInterface;
    facts.hdr = cta.hasHdrStaticMetadata         ? cta.hdrStaticMetadata
                : displayId.hasHdrStaticMetadata ? displayId.hdrStaticMetadata
                                                 : HdrStaticMetadata();
    return true;
}

} // namespace tessellon
