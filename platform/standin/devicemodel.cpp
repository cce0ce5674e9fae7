// SPDX-License-Identifier: MIT
#include "devicemodel.h"

#include "randrnaming.h"
#include "randroutputs.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace tessellon::standin {

namespace {

std::mutex modelMutex;
std::optional<DeviceModel> modelSet; // guarded by modelMutex

} // namespace

std::string drmSysfsRoot()
{
    const char *root = std::getenv("TESSELLON_DRM_ROOT");
    return root && *root ? root : DefaultDrmSysfsRoot;
}

DeviceModel readSystemDeviceModel(const std::string &root)
{
    DeviceModel model = readDrmSysfs(root);
    const char *display = std::getenv("DISPLAY");
    if (display && *display)
        nameOutputsAfterRandr(model, readRandrOutputs(display));
    return model;
}

void setDeviceModel(DeviceModel model)
{
    const std::lock_guard lock(modelMutex);
    modelSet = std::move(model);
}

void resetDeviceModel()
{
    const std::lock_guard lock(modelMutex);
    modelSet.reset();
}

DeviceModel deviceModel()
{
    {
        const std::lock_guard lock(modelMutex);
        if (modelSet)
            return *modelSet;
    }
    return readSystemDeviceModel(drmSysfsRoot());
}

CallCounts &callCounts()
{
    static CallCounts counts;
    return counts;
}

} // namespace tessellon::standin
