// SPDX-License-Identifier: MIT
#pragma once

#include "extent.h"

#include <cstddef>
#include <cstdint>

namespace tessellon {

// The mode that a detailed timing describes; the preferred timing's is the monitor's native
// mode, and so a part of PhysicalFacts that its decoder fills in place.
struct NativeMode
{
    Extent nativeResolution;      // px, 0 x 0 without a timing; an interlaced mode's frame: twice a
                                  // field's lines
    double nativeRefreshRate = 0; // Hz; an interlaced mode's field rate
    bool nativeInterlaced = false;
};

namespace detailedtiming {

// Offsets within the descriptor. Each 12-bit pair of numbers shares a byte of high nibbles:
// the first number's in bits 7-4, the second's in bits 3-0.
inline constexpr std::size_t PixelClockOffset = 0; // 2 bytes, little-endian, units of 10 kHz
inline constexpr std::size_t HorizontalActiveOffset = 2;
inline constexpr std::size_t HorizontalBlankingOffset = 3;
inline constexpr std::size_t HorizontalHighNibbles = 4;
inline constexpr std::size_t VerticalActiveOffset = 5;
inline constexpr std::size_t VerticalBlankingOffset = 6;
inline constexpr std::size_t VerticalHighNibbles = 7;
inline constexpr std::size_t ImageWidthOffset = 12; // mm
inline constexpr std::size_t ImageHeightOffset = 13;
inline constexpr std::size_t ImageSizeHighNibbles = 14;
inline constexpr std::size_t VerticalBorderOffset = 16;
inline constexpr std::size_t FlagsOffset = 17;

inline constexpr std::uint8_t InterlacedFlag = 0x80;
inline constexpr double PixelClockUnit = 10000.0; // Hz
inline constexpr int MinimumPixelClock = 1000;    // 10 MHz

inline int first12Bits(const std::uint8_t *descriptor, std::size_t low, std::size_t highNibbles)
{
    return descriptor[low] | (descriptor[highNibbles] & 0xF0) << 4;
}

inline int second12Bits(const std::uint8_t *descriptor, std::size_t low, std::size_t highNibbles)
{
    return descriptor[low] | (descriptor[highNibbles] & 0x0F) << 8;
}

} // namespace detailedtiming

// Whether the 18-byte descriptor at `descriptor` is a detailed timing: its pixel clock (bytes 0
// and 1) is not 0, as a display descriptor's is.
inline bool isDetailedTiming(const std::uint8_t *descriptor)
{
    return descriptor[0] != 0 || descriptor[1] != 0;
}

// EDID 1.4, section 3.10.2, and CTA-861, section 7.2.2 (the same descriptor): decodes the
// descriptor at `descriptor` into `mode` and the image size it states, in mm (0 where it states
// none), into `imageSizeMm`; false, with both as they were, when its pixel clock is under 10 MHz:
// 0 marks a display descriptor, and no real mode runs slower (monitors that fill a descriptor
// with 1x1 at 38.6 Hz mean no timing). Reads 18 bytes. Inline, as every EDID's fact decode
// calls it.
inline bool decodeDetailedTiming(const std::uint8_t *descriptor, NativeMode &mode,
                                 Extent &imageSizeMm)
{
    using namespace detailedtiming;
    const int clock = descriptor[PixelClockOffset] | descriptor[PixelClockOffset + 1] << 8;
    if (clock < MinimumPixelClock)
        return false;

    const int horizontalActive =
        first12Bits(descriptor, HorizontalActiveOffset, HorizontalHighNibbles);
    const int horizontalTotal =
        horizontalActive +
        second12Bits(descriptor, HorizontalBlankingOffset, HorizontalHighNibbles);
    const int verticalActive = first12Bits(descriptor, VerticalActiveOffset, VerticalHighNibbles);
    double verticalTotal =
        verticalActive + second12Bits(descriptor, VerticalBlankingOffset, VerticalHighNibbles);

    const bool interlaced = descriptor[FlagsOffset] & InterlacedFlag;
    // An interlaced descriptor gives one field's lines; its two fields share the odd line of
    // the frame, half a line each. Its rate is the one edid-decode prints: over a field of its
    // lines and a half, less its border lines above and below.
    if (interlaced)
        verticalTotal += 0.5 - 2 * descriptor[VerticalBorderOffset];
    mode.nativeInterlaced = interlaced;
    mode.nativeResolution = {horizontalActive, interlaced ? 2 * verticalActive : verticalActive};
    imageSizeMm = {first12Bits(descriptor, ImageWidthOffset, ImageSizeHighNibbles),
                   second12Bits(descriptor, ImageHeightOffset, ImageSizeHighNibbles)};
    mode.nativeRefreshRate = horizontalTotal > 0 && verticalTotal > 0
                                 ? clock * PixelClockUnit / (horizontalTotal * verticalTotal)
                                 : 0;
    return true;
}

} // namespace tessellon
