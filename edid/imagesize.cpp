// SPDX-License-Identifier: MIT
#include "imagesize.h"

#include <cstdlib>

namespace tessellon {

namespace {

// How far a timing's mm may lie from the base block's whole cm: 128,776 of 141,883 public
// EDIDs agree within 10 mm, 795 more within 15.
constexpr int ToleranceMm = 15;

bool agrees(int timingMm, int baseMm)
{
    return timingMm > 0 && std::abs(timingMm - baseMm) <= ToleranceMm;
}

} // namespace

Extent statedImageSize(std::uint8_t widthCm, std::uint8_t heightCm,
                       const DetailedTiming *preferredTiming)
{
    if (widthCm == 0 || heightCm == 0)
        return {};
    const Extent base{widthCm * 10, heightCm * 10};
    if (!preferredTiming)
        return base;
    const Extent timing = preferredTiming->imageSizeMm;
    const bool cmInMmFields = timing == Extent{widthCm, heightCm};
    if (agrees(timing.width, base.width) && agrees(timing.height, base.height) && !cmInMmFields)
        return timing;
    return base;
}

} // namespace tessellon
