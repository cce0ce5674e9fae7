// SPDX-License-Identifier: MIT
#pragma once

// Under X11 a screen carries the name of its RandR output, which differs from the DRM
// connector's name with common drivers (the modesetting driver's HDMI-1 is DRM's HDMI-A-1,
// amdgpu's DisplayPort-0 is DP-1, Xvfb's only output is "screen"). The EDID block is what both
// sides share: the X server reads it from the same connector.

#include "devicemodel.h"
#include "randroutputs.h"

#include <vector>

namespace tessellon::standin {

// Gives each display output of `model` whose monitor's EDID equals, byte for byte, that of
// exactly one of `randrOutputs` that output's name, in its own DeviceName and its monitor's.
// The pairing must be unambiguous: an EDID that two connectors share (identical monitors
// without a serial number) or that two RandR outputs share pairs nothing. Every other output
// keeps its name; outputs without a monitor or whose monitor has no EDID never pair.
void nameOutputsAfterRandr(DeviceModel &model, const std::vector<RandrOutput> &randrOutputs);

} // namespace tessellon::standin
