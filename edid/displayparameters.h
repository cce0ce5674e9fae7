// SPDX-License-Identifier: MIT
#pragma once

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

// The base block's basic display parameters (bytes 18-23) that describe the panel.
struct DisplayParameters
{
    std::uint8_t widthCm = 0; // 0 with a height: an aspect ratio, not a size
    std::uint8_t heightCm = 0;
    double gamma = 0;     // 0 when byte 23 is 0xFF: the gamma is given elsewhere
    int bitsPerColor = 0; // EDID 1.4 digital inputs: 6 to 16; otherwise 0
    VideoInterface videoInterface = VideoInterface::Undefined;
};

// Reads them from the 128-byte base block at `block` into `parameters`.
void decodeDisplayParameters(const std::uint8_t *block, DisplayParameters &parameters);

} // namespace tessellon
