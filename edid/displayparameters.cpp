// SPDX-License-Identifier: MIT
#include "displayparameters.h"

namespace tessellon {

// Turns an interface into a string literal, which the caller can keep and must not free.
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
    // Also catches values outside the enumerators, so the result is never null.
    return "";
}

} // namespace tessellon
