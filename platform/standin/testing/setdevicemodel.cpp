// SPDX-License-Identifier: MIT
// The testing target's definitions of deviceModel() and registryDeviceModel(), which take the
// place of systemdevicemodel.cpp's: a copy of the model set, else this machine's.

#include "setdevicemodel.h"

#include "standin/randranswers.h"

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

} // namespace tessellon::standin
