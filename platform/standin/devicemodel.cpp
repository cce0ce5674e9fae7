// SPDX-License-Identifier: MIT
#include "devicemodel.h"

#include "randranswers.h"
#include "randrnaming.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace tessellon::standin {

namespace {

std::mutex modelMutex;
std::optional<DeviceModel> modelSet; // guarded by modelMutex

std::optional<DeviceModel> modelSetNow()
{
    const std::lock_guard lock(modelMutex);
    return modelSet;
}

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
        nameOutputsAfterRandr(model, currentRandrOutputs(display));
    return model;
}

void setDeviceModel(DeviceModel model)
{
    forgetRandrAnswers();
    const std::lock_guard lock(modelMutex);
    modelSet = std::move(model);
}

void resetDeviceModel()
{
    forgetRandrAnswers();
    const std::lock_guard lock(modelMutex);
    modelSet.reset();
}

DeviceModel deviceModel()
{
    if (std::optional<DeviceModel> model = modelSetNow())
        return std::move(*model);
    return readSystemDeviceModel(drmSysfsRoot());
}

DeviceModel registryDeviceModel()
{
    if (std::optional<DeviceModel> model = modelSetNow())
        return std::move(*model);
    return readDrmSysfs(drmSysfsRoot());
}

CallCounts &callCounts()
{
    static CallCounts counts;
    return counts;
}

} // namespace tessellon::standin
