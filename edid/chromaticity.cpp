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

} // namespace

void decodeChromaticity(const std::uint8_t *block, Chromaticity &chromaticity)
{
    // One loop of the same steps for all eight, which the compiler turns into vector code.
    const unsigned lowBits = block[LowBitsOffset] << 8 | block[LowBitsOffset + 1];
    double coordinates[8];
    for (int i = 0; i < 8; ++i) {
        const unsigned value = block[HighBitsOffset + i] << 2 | (lowBits >> (14 - 2 * i) & 0x03);
        coordinates[i] = value / 1024.0;
    }
    ChromaticityPoint *points[4] = {&chromaticity.red, &chromaticity.green, &chromaticity.blue,
                                    &chromaticity.white};
    for (int i = 0; i < 4; ++i) {
        points[i]->x = coordinates[2 * i];
        points[i]->y = coordinates[2 * i + 1];
    }
}

} // namespace tessellon
