// SPDX-License-Identifier: MIT
#include "displayparameters.h"

#include "edidblocks.h"

#include <cstddef>

namespace tessellon {

namespace {

constexpr std::uint8_t GammaElsewhere = 0xFF;

// EDID 1.4 digital input: bits 6-4 the colour depth, bits 3-0 the interface.
constexpr int ColorDepthShift = 4;
constexpr std::uint8_t ColorDepthMask = 0x07;
constexpr std::uint8_t InterfaceMask = 0x0F;

// Bits per primary colour by bits 6-4: 0 undefined, 7 reserved.
constexpr int BitsPerColor[8] = {0, 6, 8, 10, 12, 14, 16, 0};

// By bits 3-0; the values from 6 on are reserved.
constexpr VideoInterface DigitalInterfaces[16] = {
    VideoInterface::Undefined, VideoInterface::Dvi,  VideoInterface::HdmiA,
    VideoInterface::HdmiB,     VideoInterface::Mddi, VideoInterface::DisplayPort,
};

bool isEdid14(const std::uint8_t *block)
{
    return block[VersionOffset] == 1 && block[RevisionOffset] >= 4;
}

} // namespace

const char *videoInterfaceName(VideoInterface videoInterface)
{
    switch (videoInterface) {
    case VideoInterface::Analog:
        return "analog";
    case VideoInterface::Dvi:
        return "DVI";
    case VideoInterface::HdmiA:
        return "HDMI-a";
    case VideoInterface::HdmiB:
        return "HDMI-b";
    case VideoInterface::Mddi:
        return "MDDI";
    case VideoInterface::DisplayPort:
        return "DisplayPort";
    case VideoInterface::Undefined:
        break;
    }
    return "";
}

void decodeDisplayParameters(const std::uint8_t *block, DisplayParameters &parameters)
{
    parameters = DisplayParameters();
    parameters.widthCm = block[WidthCmOffset];
    parameters.heightCm = block[HeightCmOffset];
    const std::uint8_t gamma = block[GammaOffset];
    if (gamma != GammaElsewhere)
        parameters.gamma = (gamma + 100) / 100.0;

    const std::uint8_t input = block[InputDefinitionOffset];
    if (!(input & DigitalInputBit)) {
        parameters.videoInterface = VideoInterface::Analog;
    } else if (isEdid14(block)) {
        parameters.bitsPerColor = BitsPerColor[(input >> ColorDepthShift) & ColorDepthMask];
        parameters.videoInterface = DigitalInterfaces[input & InterfaceMask];
    }
}

} // namespace tessellon
