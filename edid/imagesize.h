// SPDX-License-Identifier: MIT
#pragma once

#include "detailedtiming.h"
#include "extent.h"

#include <cstdint>

namespace tessellon {

// The image size in mm that a monitor states, from the base block's size in cm (bytes 21 and
// 22) and the preferred timing's size in mm, which real EDIDs often get wrong:
// - the timing's size when the base block gives a size, the timing's agrees with it within
//   15 mm on each side and is not the same two numbers (cm written into the mm fields);
// - otherwise the base block's size x 10;
// - 0 x 0 when the base block gives none (a projector), whatever the timing says.
// A timing that states no size (a 0) agrees with nothing; `preferredTiming` may be null.
Extent statedImageSize(std::uint8_t widthCm, std::uint8_t heightCm,
                       const DetailedTiming *preferredTiming);

} // namespace tessellon
