// SPDX-License-Identifier: MIT
#include "physicalfacts.h"

#include "ctaextension.h"
#include "detailedtiming.h"
#include "edidblocks.h"
#include "imagesize.h"

#include <algorithm>

namespace tessellon {

namespace {

// Byte offsets of the base block's four 18-byte descriptors; the last ends at byte 125, ahead of
// the extension count and checksum.
constexpr std::size_t DescriptorOffsets[] = {54, 72, 90, 108};

std::optional<DetailedTiming> firstBaseBlockTiming(const std::uint8_t *block)
{
    for (const std::size_t offset : DescriptorOffsets) {
        if (auto timing = decodeDetailedTiming(block + offset))
            return timing;
    }
    return std::nullopt;
}

} // namespace

std::optional<PhysicalFacts> decodePhysicalFacts(const std::uint8_t *bytes, std::size_t length)
{
    // The extension arithmetic below relies on one whole block being present: with fewer bytes, 0
    // - 1 would wrap to a huge size_t.
    if (!startsWithEdidBaseBlock(bytes, length))
        return std::nullopt;

    std::optional<DetailedTiming> preferred = firstBaseBlockTiming(bytes);
    bool ctaSeen = false;
    std::optional<HdrStaticMetadata> hdr;
    // The smaller of the declared count and the whole blocks present, so no read passes the end:
    // 300 bytes declaring 3 extensions give min(3, 300 / 128 - 1) = 1.
    const std::size_t extensions =
        std::min<std::size_t>(bytes[ExtensionCountOffset], length / EdidBlockSize - 1);
    for (std::size_t i = 1; i <= extensions; ++i) {
        const std::optional<CtaExtension> cta = readCtaExtension(bytes + i * EdidBlockSize);
        if (!cta)
            continue;
        if (!ctaSeen && !preferred)
            preferred = cta->firstDetailedTiming;
        // Set even when this block held no timing, so a later CTA block never supplies the
        // preferred one; HDR metadata comes from the first block that has it.
        ctaSeen = true;
        if (!hdr)
            hdr = cta->hdrStaticMetadata;
    }

    const DisplayParameters parameters = decodeDisplayParameters(bytes);
    PhysicalFacts facts;
    facts.monitorSize = statedImageSize(parameters.widthCm, parameters.heightCm, preferred);
    if (preferred) {
        facts.nativeResolution = preferred->activePixels;
        facts.nativeRefreshRate = preferred->refreshRate;
        facts.nativeInterlaced = preferred->interlaced;
    }
    facts.gamma = parameters.gamma;
    facts.chromaticity = decodeChromaticity(bytes);
    facts.bitsPerColor = parameters.bitsPerColor;
    facts.videoInterface = parameters.videoInterface;
    if (hdr)
        facts.hdr = *hdr;
    return facts;
}

} // namespace tessellon
