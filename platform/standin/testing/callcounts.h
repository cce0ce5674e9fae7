// SPDX-License-Identifier: MIT
#pragma once

// How often the Win32 stand-in has been asked, for tests that check what runs once and what is
// released (tessellon_standin_testing, which the plug-in and the programs don't link). The
// testing target's machine counts the calls it is told of (machine.h), so what ships has no
// counter.

namespace tessellon::standin {

// Assign {} to start counting afresh.
struct CallCounts
{
    int getClassDevs = 0;
    int destroyDeviceInfoList = 0; // successful releases of a set
    int openDevRegKey = 0;         // keys handed out
    int regCloseKey = 0;           // successful closes of a key
    int regEnumValue = 0;
    int enumDisplayDevices = 0;
    int enumDisplaySettings = 0;
    int compositionTimingInfo = 0;
};
CallCounts &callCounts();

} // namespace tessellon::standin
