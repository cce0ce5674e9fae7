// SPDX-License-Identifier: MIT
#pragma once

// What the Linux stand-in shows beyond the Win32 calls (win32.h): which DRM sysfs tree it reads
// this machine's displays from (drmSysfsRoot), the kernel's notices that monitors came or went
// on it (DrmHotplugSocket), the machine that the calls answered above this floor
// (DwmGetCompositionTimingInfo, from Qt) tell of themselves, and how it reads a file from
// outside hands (readRegularFile). Not on Windows, where the system answers and notifies.
#ifndef _WIN32
#include "standin/drmhotplugsocket.h"
#include "standin/machine.h"
#include "standin/regularfile.h"
#endif
