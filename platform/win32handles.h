// SPDX-License-Identifier: MIT
#pragma once

// The Win32 handles that the walks open, each with its owner (uniquehandle.h).

#include "uniquehandle.h"
#include "win32.h"

namespace tessellon {

// A device information set of SetupDiGetClassDevsExA, released by SetupDiDestroyDeviceInfoList.
struct DeviceInfoSetTraits
{
    using Handle = HDEVINFO;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static bool isOpen(Handle set) { return set != INVALID_HANDLE_VALUE; }
    static void close(Handle set) { SetupDiDestroyDeviceInfoList(set); }
};
using DeviceInfoSet = UniqueHandle<DeviceInfoSetTraits>;

// A registry key of SetupDiOpenDevRegKey, closed by RegCloseKey. The call fails with
// INVALID_HANDLE_VALUE; a null key, which no call hands out, is not open either.
struct RegistryKeyTraits
{
    using Handle = HKEY;
    static Handle invalid() { return nullptr; }
    static bool isOpen(Handle key)
    {
        return key != nullptr && key != reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
    }
    static void close(Handle key) { RegCloseKey(key); }
};
using RegistryKey = UniqueHandle<RegistryKeyTraits>;

} // namespace tessellon
