// SPDX-License-Identifier: MIT
// The stand-in's model in what ships: this machine's, read afresh each time. This file holds
// these two functions and nothing else, so that a program whose testing target defines them
// first (testing/setdevicemodel.cpp) never links it.

#include "devicemodel.h"

namespace tessellon::standin {

DeviceModel deviceModel()
{
    return readSystemDeviceModel(drmSysfsRoot());
}

DeviceModel registryDeviceModel()
{
    return readDrmSysfs(drmSysfsRoot());
}

} // namespace tessellon::standin
