// SPDX-License-Identifier: MIT
#pragma once

// The machine that the Win32 stand-in answers for: where its device model comes from, and what
// it learns of the calls it answers. A program links the one it runs on:
// tessellon_standin_system's (systemmachine.cpp), this machine read afresh, or
// tessellon_standin_testing's (testing/setdevicemodel.h), the model a test sets, which counts
// the calls.

#include "devicemodel.h"

#include <optional>

namespace tessellon::standin {

// The calls that a machine is told of, each when it is answered: every call of
// SetupDiGetClassDevsExA, RegEnumValueA, EnumDisplayDevicesA, EnumDisplaySettingsW and
// DwmGetCompositionTimingInfo;
// a key handed out by SetupDiOpenDevRegKey; a set released by SetupDiDestroyDeviceInfoList and
// a key closed by RegCloseKey, when they succeed.
enum class Win32Call
{
    GetClassDevs,
    DestroyDeviceInfoList,
    OpenDevRegKey,
    RegCloseKey,
    RegEnumValue,
    EnumDisplayDevices,
    EnumDisplaySettings,
    CompositionTimingInfo,
};

class Machine
{
public:
    virtual ~Machine() = default;

    // The model that EnumDisplayDevicesA answers from, asked when an enumeration of outputs
    // starts, and EnumDisplaySettingsW, asked for each output's mode.
    virtual DeviceModel deviceModel() = 0;
    // The model that a device information set is taken from, asked when one is obtained. The
    // device registry holds the monitor devices only, and the X server's names are for the
    // outputs, so this never waits for an X server.
    virtual DeviceModel registryDeviceModel() = 0;
    // The compositor's answer to a call with the arguments the system accepts, when the machine
    // has one of its own; none for the stand-in's, from Qt's primary screen.
    virtual std::optional<HRESULT> compositionTiming(DWM_TIMING_INFO &) { return std::nullopt; }
    virtual void answered(Win32Call) {}
};

// The machine of this program, defined by the one target of the two that it links.
Machine &machine();

} // namespace tessellon::standin
