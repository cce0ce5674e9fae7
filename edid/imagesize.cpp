// SPDX-License-Identifier: MIT
#include "imagesize.h"

#include <cstdlib>

namespace tessellon {

namespace {

// How far a timing's or DisplayID's mm may lie from the base block's whole cm: 128,776 of 141,883
// public EDIDs agree within 10 mm, 795 more within 15.
constexpr int ToleranceMm = 15;

bool agrees(int sizeMm, int baseMm)
{
    return sizeMm > 0 && std::abs(sizeMm - baseMm) <= ToleranceMm;
}

bool agrees(Extent size, Extent base)
{
    return agrees(size.width, base.width) && agrees(size.height, base.height);
}

} // namespace

Extent statedImageSize(std::uint8_t widthCm, std::uint8_t heightCm,
                       const DetailedTiming *preferredTiming, Extent displayIdSize)
{
    if (widthCm == 0 || heightCm == 0)
        return displayIdSize;
    const Extent base{widthCm * 10, heightCm * 10};
    if (preferredTiming) {
        const Extent timing = preferredTiming->imageSizeMm;
        if (agrees(timing, base) && timing != Extent{widthCm, heightCm})
            return timing;
    }
    return agrees(displayIdSize, base) ? displayIdSize : base;
}

} // namespace tessellon
