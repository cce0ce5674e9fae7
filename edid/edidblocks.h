// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tessellon {

// Size of an EDID base block, and of every extension block after it.
inline constexpr std::size_t EdidBlockSize = 128;

// The eight bytes that every EDID base block starts with.
inline constexpr std::uint8_t EdidHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

// Offsets in the base block that more than one decoder reads.
inline constexpr std::size_t VersionOffset = 18;         // EDID structure version
inline constexpr std::size_t RevisionOffset = 19;        // EDID structure revision
inline constexpr std::size_t InputDefinitionOffset = 20; // video input definition
inline constexpr std::size_t WidthCmOffset = 21;         // maximum horizontal image size, cm
inline constexpr std::size_t HeightCmOffset = 22;        // maximum vertical image size, cm
inline constexpr std::size_t GammaOffset = 23;           // (gamma x 100) - 100
inline constexpr std::size_t DescriptorOffsets[] = {54, 72, 90, 108}; // four 18-byte descriptors
// Byte 126 of the base block: how many extension blocks follow it.
inline constexpr std::size_t ExtensionCountOffset = 126;

// Byte 20, the video input definition: set for a digital input.
inline constexpr std::uint8_t DigitalInputBit = 0x80;

// EDID gives every 128-byte block a checksum of its own: its bytes sum to 0 modulo 256. A loop
// of fixed length, which the compiler turns into vector additions.
inline bool blockChecksumIsZero(const std::uint8_t *block)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < EdidBlockSize; ++i)
        sum = static_cast<std::uint8_t>(sum + block[i]);
    return sum == 0;
}

// A buffer that starts with a base block that can be decoded: at least 128 bytes, the header
// and the block's own checksum right. Whatever follows the base block is not looked at.
inline bool startsWithEdidBaseBlock(const std::uint8_t *bytes, std::size_t length)
{
    return bytes != nullptr && length >= EdidBlockSize &&
           std::memcmp(bytes, EdidHeader, sizeof EdidHeader) == 0 && blockChecksumIsZero(bytes);
}

} // namespace tessellon
