// SPDX-License-Identifier: MIT
#pragma once

// A device model that a test sets in place of this machine's (tessellon_standin_testing, which
// the plug-in and the programs don't link).

#include "standin/devicemodel.h"

#include <optional>

namespace tessellon::standin {

// The stand-in answers from `model` until resetDeviceModel().
void setDeviceModel(DeviceModel model);
// Back to this machine: the tree at $TESSELLON_DRM_ROOT, else /sys/class/drm, read afresh as
// in what ships, its X server asked afresh.
void resetDeviceModel();

// The compositor's answer that a test fixes (compositoranswer.h of the screens' testing
// target): a failure, or a rate; none for the stand-in's own.
struct CompositorAnswer
{
    bool fails = false;
    UNSIGNED_RATIO rate = {0, 0};
};
void setCompositorAnswer(std::optional<CompositorAnswer> answer);

} // namespace tessellon::standin
