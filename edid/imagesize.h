// SPDX-License-Identifier: MIT
#pragma once

#include "detailedtiming.h"
#include "extent.h"

#include <cstdint>

namespace tessellon {

// The image size in mm that a monitor states, from the base block's size in cm (bytes 21 and
// 22), the preferred timing's size in mm, which real EDIDs often get wrong, and the size of a
// DisplayID extension's Display Parameters:
// - the timing's size when the base block gives a size, the timing's agrees with it within
//   15 mm on each side and is not the same two numbers (cm written into the mm fields);
// - otherwise the DisplayID size when it agrees with the base block's within 15 mm;
// - otherwise the base block's size x 10;
// - the DisplayID size, or 0 x 0 (a projector), when the base block gives none, whatever the
//   timing says.
// A size of 0 (none stated) agrees with nothing; `preferredTiming` may be null.
Extent statedImageSize(std::uint8_t widthCm, std::uint8_t heightCm,
                       const DetailedTiming *preferredTiming, Extent displayIdSize);

} // namespace tessellon
