// SPDX-License-Identifier: MIT
#pragma once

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

// Reads them from the 128-byte base block at `block` into `chromaticity`: each coordinate is a
// 10-bit value over 1024, exact in a double.
void decodeChromaticity(const std::uint8_t *block, Chromaticity &chromaticity);

} // namespace tessellon
