// SPDX-License-Identifier: MIT
#include "chromaticity.h"

#include <cstddef>

namespace tessellon {

namespace {

// Bytes 25 and 26 hold the two low bits of every coordinate, red and green in 25, blue and
// white in 26, each x before its y, highest bits first; bytes 27-34 their eight high bits in
// the order red x, red y, green x, ..., white y.
constexpr std::size_t LowBitsOffset = 25;
constexpr std::size_t HighBitsOffset = 27;

double coordinate(const std::uint8_t *block, int index)
{
    const int lowBits = block[LowBitsOffset + index / 4] >> (6 - 2 * (index % 4)) & 0x03;
    return (block[HighBitsOffset + index] << 2 | lowBits) / 1024.0;
}

ChromaticityPoint point(const std::uint8_t *block, int index)
{
    return {coordinate(block, 2 * index), coordinate(block, 2 * index + 1)};
}

} // namespace

Chromaticity decodeChromaticity(const std::uint8_t *block)
{
    return {point(block, 0), point(block, 1), point(block, 2), point(block, 3)};
}

} // namespace tessellon
