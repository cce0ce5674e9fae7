// SPDX-License-Identifier: MIT
#pragma once

#include "edidblocks.h"
#include "extent.h"

#include <cstdint>
#include <cstdlib>

namespace tessellon {

namespace imagesize {

// How far a timing's or DisplayID's mm may lie from the base block's whole cm: 128,776 of 141,883
// public EDIDs agree within 10 mm, 795 more within 15.
inline constexpr int ToleranceMm = 15;

inline bool agrees(int sizeMm, int baseMm)
{
    return sizeMm > 0 && std::abs(sizeMm - baseMm) <= ToleranceMm;
}

inline bool agrees(Extent size, Extent base)
{
    return agrees(size.width, base.width) && agrees(size.height, base.height);
}

} // namespace imagesize

// The image size in mm that a monitor states, from the base block's size in cm (bytes 21 and
// 22 of the base block at `block`, EDID 1.4, section 3.6.2), the preferred timing's size in mm,
// which real EDIDs often get wrong, and the size of a DisplayID extension's Display Parameters:
// - the timing's size when the base block gives a size, the timing's agrees with it within
//   15 mm on each side and is not the same two numbers (cm written into the mm fields);
// - otherwise the DisplayID size when it agrees with the base block's within 15 mm;
// - otherwise the base block's size x 10;
// - the DisplayID size, or 0 x 0 (a projector), when the base block gives none, whatever the
//   timing says.
// A size of 0 (none stated) agrees with nothing; `preferredTimingSize` is null without a
// preferred timing.
inline Extent statedImageSize(const std::uint8_t *block, const Extent *preferredTimingSize,
                              Extent displayIdSize)
{
    using imagesize::agrees;
    const int widthCm = block[WidthCmOffset];
    const int heightCm = block[HeightCmOffset];
    if (widthCm == 0 || heightCm == 0)
        return displayIdSize;
    const Extent base{widthCm * 10, heightCm * 10};
    if (preferredTimingSize) {
        const Extent timing = *preferredTimingSize;
        if (agrees(timing, base) && timing != Extent{widthCm, heightCm})
            return timing;
    }
    return agrees(displayIdSize, base) ? displayIdSize : base;
}

} // namespace tessellon
