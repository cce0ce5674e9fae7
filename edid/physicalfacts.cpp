// SPDX-License-Identifier: MIT
#include "physicalfacts.h"

#include "ctaextension.h"
#include "detailedtiming.h"
#include "edidblocks.h"
#include "imagesize.h"

#include <algorithm>

namespace tessellon {

namespace {

bool decodeFirstBaseBlockTiming(const std::uint8_t *block, DetailedTiming &timing)
{
    for (const std::size_t offset : DescriptorOffsets) {
        if (isDetailedTiming(block + offset))
            return decodeDetailedTiming(block + offset, timing);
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
    const std::size_t extensions =
        std::min<std::size_t>(bytes[ExtensionCountOffset], length / EdidBlockSize - 1);
    for (std::size_t i = 1; i <= extensions; ++i) {
        readCtaExtension(bytes + i * EdidBlockSize, cta);
        // An HDR block came from a CTA-861 extension, so the first one, which settles the
        // timing, has been read: later blocks can change nothing.
        if (cta.hasHdrStaticMetadata)
            break;
    }
    const DetailedTiming *preferred = baseHasTiming           ? &baseTiming
                                      : cta.hasDetailedTiming ? &cta.firstDetailedTiming
                                                              : nullptr;

    DisplayParameters parameters;
    decodeDisplayParameters(bytes, parameters);
    facts.monitorSize = statedImageSize(parameters.widthCm, parameters.heightCm, preferred);
    facts.nativeResolution = preferred ? preferred->activePixels : Extent();
    facts.nativeRefreshRate = preferred ? preferred->refreshRate : 0;
    facts.nativeInterlaced = preferred && preferred->interlaced;
    facts.gamma = parameters.gamma;
    decodeChromaticity(bytes, facts.chromaticity);
    facts.bitsPerColor = parameters.bitsPerColor;
    facts.videoInterface = parameters.videoInterface;
    facts.hdr = cta.hasHdrStaticMetadata ? cta.hdrStaticMetadata : HdrStaticMetadata();
    return true;
}

} // namespace tessellon
