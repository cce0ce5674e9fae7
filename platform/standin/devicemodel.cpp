// SPDX-License-Identifier: MIT
#include "devicemodel.h"

#include "randranswers.h"
#include "randrnaming.h"

#include <cstdlib>

namespace tessellon::standin {

std::string drmSysfsRoot()
{
    const char *root = std::getenv("TESSELLON_DRM_ROOT");
    // getenv gives null for an unset variable, so the pointer is tested before its first
    // character.
    return root && *root ? root : DefaultDrmSysfsRoot;
}

DeviceModel readSystemDeviceModel(const std::string &root, RandrAnswers &answers)
{
    DeviceModel model = readDrmSysfs(root);
    const char *display = std::getenv("DISPLAY");
    // Renaming pairs X outputs with connectors by EDID, so the sysfs read has to come first.
    if (display && *display)
        nameOutputsAfterRandr(model, answers.outputs(display));
    return model;
}

} // namespace tessellon::standin
