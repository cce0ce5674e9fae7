// SPDX-License-Identifier: MIT
// The stand-in's machine in what ships (tessellon_standin_system): this one, read afresh each
// time.

#include "machine.h"
#include "randranswers.h"

namespace tessellon::standin {

namespace {

class SystemMachine final : public Machine
{
public:
    DeviceModel deviceModel() override
    {
        return readSystemDeviceModel(drmSysfsRoot(), m_randrAnswers);
    }
    DeviceModel registryDeviceModel() override { return readDrmSysfs(drmSysfsRoot()); }

private:
    RandrAnswers m_randrAnswers;
};

} // namespace

Machine &machine()
{
    // The machine lives as long as the program: the stand-in's calls may come at any time.
    static SystemMachine system;
    return system;
}

} // namespace tessellon::standin
