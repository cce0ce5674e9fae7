// SPDX-License-Identifier: MIT
#pragma once

#include "extent.h"

#include <cstdint>

namespace tessellon {

// An 18-byte detailed timing descriptor, of the base block or of a CTA-861 extension.
struct DetailedTiming
{
    Extent activePixels;    // an interlaced mode's frame: twice a field's lines
    double refreshRate = 0; // Hz; an interlaced mode's field rate
    bool interlaced = false;
    Extent imageSizeMm; // as the descriptor states it, 0 where it states none
};

// Decodes the descriptor at `descriptor` into `timing`; false, with `timing` as it was, when its
// pixel clock is 0 (a display descriptor). Reads 18 bytes.
bool decodeDetailedTiming(const std::uint8_t *descriptor, DetailedTiming &timing);

} // namespace tessellon
