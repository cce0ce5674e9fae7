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

// A 10-bit coordinate over 1024: a power of two, so the product is exact, as the quotient was.
inline double coordinate(const std::uint8_t *block, unsigned lowBits, int i)
{
    const unsigned value = block[HighBitsOffset + i] << 2 | (lowBits >> (14 - 2 * i) & 0x03);
    return static_cast<int>(value) * (1.0 / 1024);
}

} // namespace chromaticity

// EDID 1.4, section 3.7: reads them from the 128-byte base block at `block` into
// `chromaticity`. Inline, as every EDID's fact decode calls it: eight loads and conversions.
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
