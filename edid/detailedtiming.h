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

// Whether the 18-byte descriptor at `descriptor` is a detailed timing: its pixel clock (bytes 0
// and 1) is not 0, as a display descriptor's is. Inline, as the base block's four descriptors
// are mostly display descriptors.
inline bool isDetailedTiming(const std::uint8_t *descriptor)
{
    return descriptor[0] != 0 || descriptor[1] != 0;
}

// Decodes the descriptor at `descriptor` into `timing`; false, with `timing` as it was, when its
// pixel clock is under 10 MHz: 0 marks a display descriptor, and no real mode runs slower
// (monitors that fill a descriptor with 1x1 at 38.6 Hz mean no timing). Reads 18 bytes.
bool decodeDetailedTiming(const std::uint8_t *descriptor, DetailedTiming &timing);

} // namespace tessellon
