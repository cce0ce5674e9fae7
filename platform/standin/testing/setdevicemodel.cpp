// SPDX-License-Identifier: MIT
// The testing target's machine: a copy of the model set, else this machine's; it counts the
// calls it is told of and gives the compositor's answer fixed.

#include "setdevicemodel.h"

#include "callcounts.h"
#include "standin/machine.h"
#include "standin/randranswers.h"

#include <memory>
#include <mutex>
#include <utility>

namespace tessellon::standin {

namespace {

class TestMachine final : public Machine
{
public:
    DeviceModel deviceModel() override
    {
        std::shared_ptr<RandrAnswers> answers;
        {
            const std::lock_guard lock(m_mutex);
            if (m_model)
                return *m_model;
            answers = m_randrAnswers;
        }
        // Not under the lock: the X server may take XServerTimeLimit to answer.
        return readSystemDeviceModel(drmSysfsRoot(), *answers);
    }

    DeviceModel registryDeviceModel() override
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_model)
                return *m_model;
        }
        return readDrmSysfs(drmSysfsRoot());
    }

    std::optional<HRESULT> compositionTiming(DWM_TIMING_INFO &info) override
    {
        const std::lock_guard lock(m_mutex);
        if (!m_compositor)
            return std::nullopt;
        if (m_compositor->fails)
            return DWM_E_COMPOSITIONDISABLED;
        info.rateRefresh = m_compositor->rate;
        return S_OK;
    }

    void answered(Win32Call call) override
    {
        const std::lock_guard lock(m_mutex);
        ++(callCounts().*counter(call));
    }

    void set(std::optional<DeviceModel> model)
    {
        const std::lock_guard lock(m_mutex);
        m_model = std::move(model);
        // A server that gave no answer in one test is asked afresh in the next.
        m_randrAnswers = std::make_shared<RandrAnswers>();
    }

    void setCompositor(std::optional<CompositorAnswer> answer)
    {
        const std::lock_guard lock(m_mutex);
        m_compositor = answer;
    }

private:
    static int CallCounts::*counter(Win32Call call)
    {
        switch (call) {
        case Win32Call::GetClassDevs:
            return &CallCounts::getClassDevs;
        case Win32Call::DestroyDeviceInfoList:
            return &CallCounts::destroyDeviceInfoList;
        case Win32Call::OpenDevRegKey:
            return &CallCounts::openDevRegKey;
        case Win32Call::RegCloseKey:
            return &CallCounts::regCloseKey;
        case Win32Call::RegEnumValue:
            return &CallCounts::regEnumValue;
        case Win32Call::EnumDisplayDevices:
            return &CallCounts::enumDisplayDevices;
        case Win32Call::EnumDisplaySettings:
            return &CallCounts::enumDisplaySettings;
        case Win32Call::CompositionTimingInfo:
            break;
        }
        return &CallCounts::compositionTimingInfo;
    }

    std::mutex m_mutex;
    std::optional<DeviceModel> m_model;           // guarded by m_mutex
    std::optional<CompositorAnswer> m_compositor; // guarded by m_mutex
    // Shared with a call that asks the X server while a test sets the next model.
    std::shared_ptr<RandrAnswers> m_randrAnswers = std::make_shared<RandrAnswers>();
};

TestMachine &testMachine()
{
    static TestMachine machine;
    return machine;
}

} // namespace

Machine &machine()
{
    return testMachine();
}

CallCounts &callCounts()
{
    static CallCounts counts;
    return counts;
}

void setDeviceModel(DeviceModel model)
{
    testMachine().set(std::move(model));
}

void resetDeviceModel()
{
    testMachine().set(std::nullopt);
}

void setCompositorAnswer(std::optional<CompositorAnswer> answer)
{
    testMachine().setCompositor(answer);
}

} // namespace tessellon::standin
