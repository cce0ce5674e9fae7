// SPDX-License-Identifier: MIT
#pragma once

#include "physicalextent.h"

#include <cstdint>
#include <optional>

namespace tessellon {

// An 18-byte detailed timing descriptor, of the base block or of a CTA-861 extension.
struct DetailedTiming
{
    Extent activePixels;    // an interlaced mode's frame: twice a field's lines
    double refreshRate = 0; // Hz; an interlaced mode's field rate
    bool interlaced = false;
    Extent imageSizeMm; // as the descriptor states it, 0 where it states none
};

// The timing of the descriptor at `descriptor`, or none when its pixel clock is 0 (a display
// descriptor). Reads 18 bytes.
std::optional<DetailedTiming> decodeDetailedTiming(const std::uint8_t *descriptor);

} // namespace tessellon
