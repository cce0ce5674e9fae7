// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessellon {

// A point of the CIE 1931 xy chromaticity diagram.
struct ChromaticityPoint
{
    double x = 0;
    double y = 0;
};

// The panel's primaries and white point as the base block states them (bytes 25-34).
struct Chromaticity
{
    ChromaticityPoint red;
    ChromaticityPoint green;
    ChromaticityPoint blue;
    ChromaticityPoint white;
};

namespace chromaticity {

// Bytes 25 and 26 hold the two low bits of every coordinate, red and green in 25, blue and
// white in 26, each x before its y, highest bits first; bytes 27-34 their eight high bits in
// the order red x, red y, green x, ..., white y.
inline constexpr std::size_t LowBitsOffset = 25;
inline constexpr std::size_t HighBitsOffset = 27;

// A coordinate's eight high bits over 256 and its two low bits over 1024, by their value:
// exact, as is their sum, the 10-bit value over 1024. Two loads and an addition, where the
// value's conversion to a double costs more and waits longer.
struct CoordinateTables
{
    double high[256] = {};
    double low[4] = {};
    constexpr CoordinateTables()
    {
        for (int i = 0; i < 256; ++i)
            high[i] = i / 256.0;
        for (int i = 0; i < 4; ++i)
            low[i] = i / 1024.0;
    }
};
inline constexpr CoordinateTables Coordinates;

inline double coordinate(const std::uint8_t *block, unsigned lowBits, int i)
{
    return Coordinates.high[block[HighBitsOffset + i]] +
           Coordinates.low[lowBits >> (14 - 2 * i) & 0x03];
}

} // namespace chromaticity

// EDID 1.4, section 3.7: reads them from the 128-byte base block at `block` into
// `chromaticity`. Inline, as every EDID's fact decode calls it.
inline void decodeChromaticity(const std::uint8_t *block, Chromaticity &chromaticity)
{
    using chromaticity::coordinate;
    using chromaticity::LowBitsOffset;
    const unsigned lowBits = block[LowBitsOffset] << 8 | block[LowBitsOffset + 1];
    chromaticity.red = {coordinate(block, lowBits, 0), coordinate(block, lowBits, 1)};
    chromaticity.green = {coordinate(block, lowBits, 2), coordinate(block, lowBits, 3)};
    chromaticity.blue = {coordinate(block, lowBits, 4), coordinate(block, lowBits, 5)};
    chromaticity.white = {coordinate(block, lowBits, 6), coordinate(block, lowBits, 7)};
}

} // namespace tessellon
