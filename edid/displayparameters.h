// SPDX-License-Identifier: MIT
#pragma once

#include "edidblocks.h"

#include <cstdint>

namespace tessellon {

// The interface a monitor states in its video input definition (EDID byte 20).
enum class VideoInterface
{
    Undefined, // a digital input that names none, or an EDID before 1.4
    Analog,
    Dvi,
    HdmiA,
    HdmiB,
    Mddi,
    DisplayPort,
};

// "analog", "DVI", "HDMI-a", "HDMI-b", "MDDI", "DisplayPort"; "" for Undefined.
const char *videoInterfaceName(VideoInterface videoInterface);

// The facts of the base block's basic display parameters (bytes 18-23) that describe the panel;
// a part of PhysicalFacts, which decodeDisplayParameters fills in place. Its image size in cm
// (bytes 21 and 22) is read by the image size rule (imagesize.h).
struct DisplayParameters
{
    double gamma = 0;     // 0 when byte 23 is 0xFF: the gamma is given elsewhere
    int bitsPerColor = 0; // EDID 1.4 digital inputs: 6 to 16; otherwise 0
    VideoInterface videoInterface = VideoInterface::Undefined;
};

namespace displayparameters {

// Byte 23, (gamma x 100) - 100: the gamma by its byte, 0 for 0xFF (given elsewhere). The
// division is made by the compiler, so each entry has the bits that it has at run time.
struct GammaTable
{
    double values[256] = {};
    constexpr GammaTable()
    {
        for (int i = 0; i < 255; ++i)
            values[i] = (i + 100) / 100.0;
    }
};
inline constexpr GammaTable Gammas;

// EDID 1.4 digital input: bits 6-4 the colour depth, bits 3-0 the interface.
inline constexpr int ColorDepthShift = 4;
inline constexpr std::uint8_t ColorDepthMask = 0x07;
inline constexpr std::uint8_t InterfaceMask = 0x0F;

// Bits per primary colour by bits 6-4: 0 undefined, 7 reserved.
inline constexpr int BitsPerColor[8] = {0, 6, 8, 10, 12, 14, 16, 0};

// By bits 3-0; the values from 6 on are reserved.
inline constexpr VideoInterface DigitalInterfaces[16] = {
    VideoInterface::Undefined, VideoInterface::Dvi,  VideoInterface::HdmiA,
    VideoInterface::HdmiB,     VideoInterface::Mddi, VideoInterface::DisplayPort,
};

} // namespace displayparameters

// EDID 1.4, section 3.6: reads them from the 128-byte base block at `block` into `parameters`,
// every field. Inline, as it is a few loads and the fact decode calls it for every EDID.
inline void decodeDisplayParameters(const std::uint8_t *block, DisplayParameters &parameters)
{
    using namespace displayparameters;
    parameters.gamma = Gammas.values[block[GammaOffset]];
    const std::uint8_t input = block[InputDefinitionOffset];
    const bool edid14 = block[VersionOffset] == 1 && block[RevisionOffset] >= 4;
    if (!(input & DigitalInputBit)) {
        parameters.bitsPerColor = 0;
        parameters.videoInterface = VideoInterface::Analog;
    } else if (edid14) {
        parameters.bitsPerColor = BitsPerColor[(input >> ColorDepthShift) & ColorDepthMask];
        parameters.videoInterface = DigitalInterfaces[input & InterfaceMask];
    } else {
        parameters.bitsPerColor = 0;
        parameters.videoInterface = VideoInterface::Undefined;
    }
}

} // namespace tessellon
