// SPDX-License-Identifier: MIT
#pragma once

// A device model that a test sets in place of this machine's (tessellon_standin_testing, which
// the plug-in and the programs don't link).

#include "standin/devicemodel.h"

namespace tessellon::standin {

// The stand-in answers from `model` until resetDeviceModel().
void setDeviceModel(DeviceModel model);
// Back to this machine: the tree at $TESSELLON_DRM_ROOT, else /sys/class/drm, read afresh as
// in what ships.
void resetDeviceModel();

} // namespace tessellon::standin
