// SPDX-License-Identifier: MIT
#include "detailedtiming.h"

#include <cstddef>

namespace tessellon {

namespace {

// Offsets within the descriptor. Each 12-bit pair of numbers shares a byte of high nibbles:
// the first number's in bits 7-4, the second's in bits 3-0.
constexpr std::size_t PixelClockOffset = 0; // 2 bytes, little-endian, units of 10 kHz
constexpr std::size_t HorizontalActiveOffset = 2;
constexpr std::size_t HorizontalBlankingOffset = 3;
constexpr std::size_t HorizontalHighNibbles = 4;
constexpr std::size_t VerticalActiveOffset = 5;
constexpr std::size_t VerticalBlankingOffset = 6;
constexpr std::size_t VerticalHighNibbles = 7;
constexpr std::size_t ImageWidthOffset = 12; // mm
constexpr std::size_t ImageHeightOffset = 13;
constexpr std::size_t ImageSizeHighNibbles = 14;
constexpr std::size_t VerticalBorderOffset = 16;
constexpr std::size_t FlagsOffset = 17;

constexpr std::uint8_t InterlacedFlag = 0x80;
constexpr double PixelClockUnit = 10000.0; // Hz
constexpr int MinimumPixelClock = 1000;    // 10 MHz

int first12Bits(const std::uint8_t *descriptor, std::size_t low, std::size_t highNibbles)
{
    return descriptor[low] | (descriptor[highNibbles] & 0xF0) << 4;
}

int second12Bits(const std::uint8_t *descriptor, std::size_t low, std::size_t highNibbles)
{
    return descriptor[low] | (descriptor[highNibbles] & 0x0F) << 8;
}

} // namespace

bool decodeDetailedTiming(const std::uint8_t *descriptor, DetailedTiming &timing)
{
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

    timing.interlaced = descriptor[FlagsOffset] & InterlacedFlag;
    // An interlaced descriptor gives one field's lines; its two fields share the odd line of
    // the frame, half a line each. Its rate is the one edid-decode prints: over a field of its
    // lines and a half, less its border lines above and below.
    if (timing.interlaced)
        verticalTotal += 0.5 - 2 * descriptor[VerticalBorderOffset];
    timing.activePixels = {horizontalActive,
                           timing.interlaced ? 2 * verticalActive : verticalActive};
    timing.refreshRate = horizontalTotal > 0 && verticalTotal > 0
                             ? clock * PixelClockUnit / (horizontalTotal * verticalTotal)
                             : 0;
    timing.imageSizeMm = {first12Bits(descriptor, ImageWidthOffset, ImageSizeHighNibbles),
                          second12Bits(descriptor, ImageHeightOffset, ImageSizeHighNibbles)};
    return true;
}

} // namespace tessellon
